#pragma once
// Run-time type information for objects that can be created by name (from content) or cloned.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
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
    std::string name;
    std::type_index type;
    std::unique_ptr<Object> (*create)() = nullptr;  // null for abstract types
    std::uint8_t callbacks = 0;
    bool isComponent = false;
    bool isAsset = false;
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
std::unique_ptr<TypeInfo> TypeRegistry::Make() {
    auto info =
        std::make_unique<TypeInfo>(TypeInfo{detail::DemangledName(typeid(T)), std::type_index(typeid(T))});
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    }
    info->callbacks = CallbackFlagsOf<T>();
    info->isComponent = std::is_base_of_v<Component, T>;
    info->isAsset = std::is_base_of_v<Asset, T>;
    return info;
}

}  // namespace Platform
