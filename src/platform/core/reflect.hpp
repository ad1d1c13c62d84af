#pragma once
// Field declarations. A type lists its authored fields once in `Reflect(FieldVisitor&)`:
//     void Reflect(FieldVisitor& v) override { Base::Reflect(v); v("speed", speed); v("target", target); }
// Each field is handed to the visitor with a `FieldType` that describes it completely, so that any
// visitor (content loading, cloning with remapped references, dumps) can work on any type.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace Platform {

class SceneObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Reference,  // Ref<T>: an asset, a template, or an object or component of the same tree
    List,       // std::vector<T>
    Record,     // a plain struct with its own `template <class V> void Reflect(V&)` or Reflect(FieldVisitor&)
};

struct EnumInfo {
    const char* typeName;
    const std::string_view* names;  // indexed by value; values run from 0
    std::size_t count;
    int (*get)(const void* field);
    void (*set)(void* field, int value);
};

// Enumerations that appear in authored data name their values once:
//     template <> struct Platform::EnumNames<LevelType> { static constexpr std::array<std::string_view, 3>
//     names{...}; };
// or with PLATFORM_ENUM_NAMES(LevelType, "Normal", "Bonus", "Tutorial") at namespace scope.
template <class E>
struct EnumNames;

struct FieldType {
    FieldKind kind;
    const char* typeName;
    void (*copy)(void* dst, const void* src);  // plain assignment
    // Enum
    const EnumInfo* enumInfo = nullptr;
    // Reference
    bool referenceToAsset = false;                          // the target type derives from Asset
    Object* (*getRef)(const void* field) = nullptr;         // live target or null
    bool (*setRef)(void* field, Object* target) = nullptr;  // false when the target has the wrong type
    // The object on `holder` that a reference of this type would point to: the scene object itself,
    // its transform, or its first component of the type; null when there is none.
    Object* (*resolveOn)(SceneObject& holder) = nullptr;
    // List
    const FieldType* element = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*at)(void* list, std::size_t i) = nullptr;
    // Record
    void (*reflect)(void* record, FieldVisitor& v) = nullptr;
};

template <class T>
const FieldType& FieldTypeOf();

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldType& type) = 0;
    template <class T>
    void operator()(const char* name, T& field) {
        Visit(name, &field, FieldTypeOf<T>());
    }
};

// ---- implementation of FieldTypeOf ----

namespace detail {

template <class T>
void CopyAssign(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T, class = void>
struct HasEnumNames : std::false_type {};
template <class T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::names)>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T, class = void>
struct HasTemplateReflect : std::false_type {};
template <class T>
struct HasTemplateReflect<T, std::void_t<decltype(std::declval<T&>().template Reflect<FieldVisitor>(
                                 std::declval<FieldVisitor&>()))>> : std::true_type {};

// Resolving a reference target on a scene object needs the scene object's component lookup.
Object* ResolveSceneObject(SceneObject& holder);
// The first component of `holder` for which `cast` gives non-null.
Object* ResolveComponent(SceneObject& holder, Object* (*cast)(Object*));

const char* DemangledName(const std::type_info& type);
template <class T>
const char* TypeNameOf() {
    static const char* name = DemangledName(typeid(T));
    return name;
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    using detail::CopyAssign;
    if constexpr (std::is_same_v<T, bool>) {
        static const FieldType t{FieldKind::Bool, "bool", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, int>) {
        static const FieldType t{FieldKind::Int, "int", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, float>) {
        static const FieldType t{FieldKind::Float, "float", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, double>) {
        static const FieldType t{FieldKind::Double, "double", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const FieldType t{FieldKind::String, "string", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const FieldType t{FieldKind::Vector2, "Vector2", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const FieldType t{FieldKind::Vector3, "Vector3", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static const FieldType t{FieldKind::Vector4, "Vector4", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static const FieldType t{FieldKind::Quaternion, "Quaternion", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_same_v<T, Color>) {
        static const FieldType t{FieldKind::Color, "Color", &CopyAssign<T>};
        return t;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::HasEnumNames<T>::value, "enumerations in authored fields need EnumNames<E>");
        static const EnumInfo info{EnumNames<T>::typeName, EnumNames<T>::names.data(),
                                   EnumNames<T>::names.size(),
                                   [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); },
                                   [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); }};
        static const FieldType t{FieldKind::Enum, EnumNames<T>::typeName, &CopyAssign<T>, &info};
        return t;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static const FieldType t = [] {
            FieldType f{FieldKind::Reference, detail::TypeNameOf<Target>(), &CopyAssign<T>};
            f.referenceToAsset = std::is_base_of_v<Asset, Target>;
            f.getRef = [](const void* field) -> Object* {
                return static_cast<Object*>(static_cast<const T*>(field)->get());
            };
            f.setRef = [](void* field, Object* target) -> bool {
                if (!target) {
                    *static_cast<T*>(field) = nullptr;
                    return true;
                }
                auto* typed = dynamic_cast<Target*>(target);
                if (!typed) return false;
                *static_cast<T*>(field) = typed;
                return true;
            };
            if constexpr (std::is_same_v<Target, SceneObject>) {
                f.resolveOn = &detail::ResolveSceneObject;
            } else if constexpr (!std::is_base_of_v<Asset, Target>) {
                f.resolveOn = [](SceneObject& holder) -> Object* {
                    return detail::ResolveComponent(
                        holder, [](Object* o) -> Object* { return dynamic_cast<Target*>(o); });
                };
            }
            return f;
        }();
        return t;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        static const FieldType t = [] {
            FieldType f{FieldKind::List, "list", &CopyAssign<T>};
            f.element = &FieldTypeOf<E>();
            f.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
            f.resize = [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); };
            f.at = [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            return f;
        }();
        return t;
    } else if constexpr (std::is_class_v<T>) {
        static const FieldType t = [] {
            FieldType f{FieldKind::Record, detail::TypeNameOf<T>(), &CopyAssign<T>};
            f.reflect = [](void* r, FieldVisitor& v) {
                if constexpr (detail::HasTemplateReflect<T>::value) {
                    static_cast<T*>(r)->template Reflect<FieldVisitor>(v);
                } else {
                    static_cast<T*>(r)->Reflect(v);
                }
            };
            return f;
        }();
        return t;
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

}  // namespace Platform

#define PLATFORM_ENUM_NAMES(Type, ...)                                                      \
    template <>                                                                             \
    struct Platform::EnumNames<Type> {                                                      \
        static constexpr const char* typeName = #Type;                                      \
        static constexpr std::array names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }
