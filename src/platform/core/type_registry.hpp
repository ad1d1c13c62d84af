#pragma once
// Run-time type information for objects that can be created by name (from content) or cloned.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"

namespace Platform {

class Component;

// Which per-frame callbacks a component type overrides; types that override none cost nothing
// per frame.
enum CallbackFlags : std::uint8_t {
    kCallsUpdate = 1 << 0,
    kCallsFixedUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
    kCallsPostRender = 1 << 3,
};

struct TypeInfo {
    TypeInfo(std::string n, std::type_index t) : name(std::move(n)), type(t) {}

    std::string name;
    std::type_index type;
    std::unique_ptr<Object> (*create)() = nullptr;  // null for abstract types
    std::uint8_t callbacks = 0;
    bool isComponent = false;
    bool isAsset = false;
    // Dense, from 0, in the order types are first seen.
    std::uint32_t id = 0;

    // Whether an object of exactly this type is a `target` (the type itself, a base, an interface
    // it implements): answered once by the language's run-time check on an object of this type
    // and remembered, so that a component lookup is a bit test and not a walk over type names.
    enum class Answer : std::uint8_t { Unknown, No, Yes };
    Answer Is(const TypeInfo& target) const {
        if (&target == this) return Answer::Yes;
        const std::size_t word = target.id / 64;
        const std::uint64_t bit = std::uint64_t{1} << (target.id % 64);
        if (word >= known_.size() || !(known_[word] & bit)) return Answer::Unknown;
        return (is_[word] & bit) ? Answer::Yes : Answer::No;
    }
    void Remember(const TypeInfo& target, bool is) const;

  private:
    friend class TypeRegistry;
    // Makes room in the answers for type ids below `types`.
    void Cover(std::size_t types) const;

    mutable std::vector<std::uint64_t> known_, is_;
};

template <class T>
std::uint8_t CallbackFlagsOf();

class TypeRegistry {
  public:
    // Registers T under `name` (the name content files use in "$type"). Registering again renames.
    template <class T>
    static const TypeInfo& Register(std::string_view name) {
        TypeInfo& info = Mutable<T>();
        Rename(info, name);
        return info;
    }
    // The info of T, registered under its C++ name on first use.
    template <class T>
    static const TypeInfo& Of() {
        return Mutable<T>();
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static std::string_view NameOf(const Object& object);
    static std::vector<const TypeInfo*> All();

  private:
    template <class T>
    static TypeInfo& Mutable() {
        static TypeInfo* info = Add(Make<T>());
        return *info;
    }
    template <class T>
    static std::unique_ptr<TypeInfo> Make();
    static TypeInfo* Add(std::unique_ptr<TypeInfo> info);
    static void Rename(TypeInfo& info, std::string_view name);
};

namespace detail {
const char* DemangledName(const std::type_info& type);
}

// `c` as a T (a component type, a base of some, or an interface components implement), or null.
// The type test is an integer one (TypeInfo::Is); the language's cast runs only the first time a
// pair of types meets, and for interfaces, to find the interface within a component that is one.
template <class T>
T* ComponentAs(Component* c);
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace Platform

#include "platform/core/component.hpp"

namespace Platform {

template <class T>
std::uint8_t CallbackFlagsOf() {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return 0;
    } else {
        std::uint8_t f = 0;
        // A member pointer's class is the class that last declared the function.
        if (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) f |= kCallsUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            f |= kCallsFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            f |= kCallsLateUpdate;
        if (!std::is_same_v<decltype(&T::OnPostRender), decltype(&Component::OnPostRender)>)
            f |= kCallsPostRender;
        return f;
    }
}

template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    constexpr bool downcast = std::is_base_of_v<Component, T> && requires(Component * p) {
        static_cast<T*>(p);
    };
    const TypeInfo* type = c->typeInfo();
    if constexpr (downcast && std::is_final_v<T>) {
        // Nothing derives from T: the object is a T exactly when its type is T's.
        if (type) return type == &TypeRegistry::Of<T>() ? static_cast<T*>(c) : nullptr;
    }
    if (!type) return dynamic_cast<T*>(c);
    const TypeInfo& target = TypeRegistry::Of<T>();
    switch (type->Is(target)) {
        case TypeInfo::Answer::No:
            return nullptr;
        case TypeInfo::Answer::Yes:
            if constexpr (downcast)
                return static_cast<T*>(c);
            else
                return dynamic_cast<T*>(c);
        case TypeInfo::Answer::Unknown:
            break;
    }
    T* t = dynamic_cast<T*>(c);
    type->Remember(target, t != nullptr);
    return t;
}

template <class T>
std::unique_ptr<TypeInfo> TypeRegistry::Make() {
    auto info = std::make_unique<TypeInfo>(detail::DemangledName(typeid(T)), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    }
    info->callbacks = CallbackFlagsOf<T>();
    info->isComponent = std::is_base_of_v<Component, T>;
    info->isAsset = std::is_base_of_v<Asset, T>;
    return info;
}

}  // namespace Platform
