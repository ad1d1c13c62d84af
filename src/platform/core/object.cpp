/*
 * Gives each engine object a slot in one table, which its id names by index and generation.
 * Destruction bumps the slot's generation before the slot is reused, so an id kept from the former
 * object stops matching.
 */
#include "platform/core/object.hpp"

#include <vector>

#include "platform/core/type_registry.hpp"

namespace Platform {
namespace {

using Slot = detail::ObjectSlot;

struct Slots {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that a zero id never resolves
    std::vector<std::uint32_t> free;
};

Slots& Table() {
    static Slots* table = new Slots;  // outlives every static object that holds a slot
    return *table;
}

}  // namespace

Object::Object() {
    Slots& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may have moved the array, and the inline liveness check reads through this
        // pointer.
        detail::objectSlots = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
    }
    Slot& s = t.slots[index];
    s.object = this;
    id_ = {index, s.generation};
}

Object::~Object() {
    Slots& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // Generation 0 means none, so a wrapped counter skips to 1.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id_.index);
}

std::string_view Object::TypeName() const {
    return TypeRegistry::NameOf(*this);
}

}  // namespace Platform
