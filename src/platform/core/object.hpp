#pragma once
// Every engine object (scene objects, components, data assets) carries an id made of a slot index
// and a generation. `Ref<T>` keeps the id beside the pointer, so a destroyed object reads as none.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/errors.hpp"

namespace Platform {

class FieldVisitor;
class Object;

namespace detail {
// A slot of the table of live objects; its generation grows each time its object goes.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Where the table's slots are now: object.cpp keeps it current as the table grows, so that a
// liveness check is two loads and a compare, inline.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    std::uint32_t size = 0;
};
inline ObjectSlots objectSlots;
}  // namespace detail

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means none
    constexpr bool IsValid() const { return generation != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Components share their scene object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string_view name) { name_.assign(name); }

    // Lists the authored fields once; loading, cloning and dumps are all driven by it.
    virtual void Reflect(FieldVisitor&) {}
    // The registered type name ("Rat", "LevelData"); the demangled C++ name when unregistered.
    std::string_view TypeName() const;

    // True while the object is alive and not yet destroyed by the engine.
    static bool IsAlive(ObjectId id) {
        const detail::ObjectSlots& t = detail::objectSlots;
        return id.generation != 0 && id.index < t.size && t.data[id.index].generation == id.generation &&
               t.data[id.index].object != nullptr;
    }
    static Object* Find(ObjectId id) {
        return IsAlive(id) ? detail::objectSlots.data[id.index].object : nullptr;
    }

  private:
    ObjectId id_;
    std::string name_;
};

// A liveness-checked handle. Reads as none once its object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return Object::IsAlive(id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // Using a none reference is an error, as dereferencing null is in managed code.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    ObjectId id() const { return id_; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* Checked() const {
        T* p = get();
        if (!p) throw NullReferenceError("Object reference not set to an instance of an object");
        return p;
    }
    T* ptr_ = nullptr;
    ObjectId id_{};
};

// Data assets: loaded once from the content pack and shared read-only.
class Asset : public Object {};

}  // namespace Platform
