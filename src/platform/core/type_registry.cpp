/*
 * Holds the process-wide table of types, looked up by C++ type or by name, and the per-type bit
 * sets that remember which types are which. Add gives each type its id and room for its answers,
 * Remember stores the result of a run-time check, and Rename moves a type to the name content
 * uses.
 */
#include "platform/core/type_registry.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace Platform {
namespace {

// infos owns the entries and is indexed by id; the maps hold plain pointers, which stay valid as
// the vector grows because each entry is allocated on its own.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> infos;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

namespace detail {

const char* DemangledName(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string>* cache =
        new std::unordered_map<std::type_index, std::string>;
    auto it = cache->find(type);
    if (it != cache->end()) return it->second.c_str();
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    std::free(raw);
    // Keep the class name only: namespaces are noise in logs and content.
    std::size_t depth = 0, cut = 0;
    // Colons inside template arguments do not count: A::B<C::D> is cut to B<C::D>.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return cache->emplace(type, name.substr(cut)).first->second.c_str();
}

}  // namespace detail

// Id 70 lands in word 1, bit 6. known_ tells a remembered no from a pair not yet checked.
void TypeInfo::Remember(const TypeInfo& target, bool is) const {
    const std::size_t word = target.id / 64;
    const std::uint64_t bit = std::uint64_t{1} << (target.id % 64);
    if (word >= known_.size()) Cover(target.id + 1);
    known_[word] |= bit;
    if (is) is_[word] |= bit;
}

void TypeInfo::Cover(std::size_t types) const {
    const std::size_t words = (types + 63) / 64;
    if (known_.size() >= words) return;
    known_.resize(words, 0);
    is_.resize(words, 0);
}

TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = Reg();
    TypeInfo* p = info.get();
    p->id = static_cast<std::uint32_t>(r.infos.size());
    r.infos.push_back(std::move(info));
    // Every type's answers have room for every registered type, so that the first check between
    // two types during play only sets bits.
    const std::size_t count = r.infos.size();
    // A new word is needed at counts 1, 65, 129 and so on, and then every type grows; between
    // these only the new type lacks room.
    if (count % 64 == 1)
        for (auto& i : r.infos) i->Cover(count);
    else
        p->Cover(count);
    r.byType[p->type] = p;
    // An earlier type keeps a name that is already taken.
    r.byName.emplace(p->name, p);
    return p;
}

void TypeRegistry::Rename(TypeInfo& info, std::string_view name) {
    Registry& r = Reg();
    auto it = r.byName.find(info.name);
    // The name may belong to another type, whose entry must stay.
    if (it != r.byName.end() && it->second == &info) r.byName.erase(it);
    info.name.assign(name);
    r.byName[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    Registry& r = Reg();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::string_view TypeRegistry::NameOf(const Object& object) {
    if (const TypeInfo* info = Find(typeid(object))) return info->name;
    return detail::DemangledName(typeid(object));
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& i : Reg().infos) out.push_back(i.get());
    return out;
}

}  // namespace Platform
