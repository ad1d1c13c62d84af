#pragma once
// Plain records to compact JSON text and back.
//
// A record lists its members once, in order:
//
//     struct Price {
//         std::string name;
//         int coins = 0;
//         template <class V> void Reflect(V& v) { v("name", name); v("coins", coins); }
//     };
//
// Members may be bool, integers, floating point, std::string, enumerations (written as their
// integer value), nested records and std::vector of any of these.
//
// ToJson writes every member in declaration order without whitespace. FromJson reads an object:
// absent members keep the record's current values, unknown members are ignored, and malformed
// text or a member of the wrong type throws Platform::Error naming the member
// ("member 'items[2].coins': expected an integer, got string"). On an error the record is left as
// it was.
//
// Every finite float and double reads back exactly as written (floats through their shortest
// decimal form, so FLT_MAX is "3.4028235e+38"). Infinity and NaN have no JSON number: ToJson
// refuses them, naming the member, rather than writing a text that a reader would either reject
// or have to take as a string where a number belongs; a number read into a float must round to a
// finite float.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/serial/json_text.hpp"

namespace Platform {

namespace RecordJsonDetail {

// Accepts any member; used only to ask whether a type has a Reflect function.
struct Probe {
    template <class M>
    void operator()(std::string_view, M&) {}
};

}  // namespace RecordJsonDetail

template <class T>
concept ReflectedRecord = requires(T& record, RecordJsonDetail::Probe& probe) {
    record.Reflect(probe);
};

namespace RecordJsonDetail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

[[noreturn]] inline void ThrowMember(const std::string& path, const std::string& problem) {
    throw Error("member '" + path + "': " + problem);
}

[[noreturn]] inline void ThrowType(const std::string& path, const char* expected, const JsonValue& got) {
    ThrowMember(path, std::string("expected ") + expected + ", got " + DescribeJsonValue(got));
}

// ---- writing ----

template <class M>
JsonValue WriteValue(const M& member, const std::string& path);

struct Writer {
    JsonValue* object;
    const std::string* prefix;

    template <class M>
    void operator()(std::string_view name, const M& member) {
        const std::string path = *prefix + std::string(name);
        if (object->contains(std::string(name))) ThrowMember(path, "declared twice");
        (*object)[std::string(name)] = WriteValue(member, path);
    }
};

template <class M>
JsonValue WriteValue(const M& member, const std::string& path) {
    if constexpr (std::is_same_v<M, bool>) {
        return member;
    } else if constexpr (std::is_enum_v<M>) {
        return WriteValue(static_cast<std::underlying_type_t<M>>(member), path);
    } else if constexpr (kIsInteger<M>) {
        if constexpr (std::is_signed_v<M>) {
            return static_cast<std::int64_t>(member);
        } else {
            return static_cast<std::uint64_t>(member);
        }
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!std::isfinite(member)) ThrowMember(path, "a JSON number must be finite");
        if constexpr (std::is_same_v<M, float>) {
            // Widen through the shortest decimal form so that 0.1f is written "0.1", not
            // "0.10000000149011612", and reads back as the same float.
            char buffer[32];
            const char* end = std::to_chars(buffer, buffer + sizeof buffer, member).ptr;
            double widened = 0.0;
            std::from_chars(buffer, end, widened);
            return widened;
        } else {
            return static_cast<double>(member);
        }
    } else if constexpr (std::is_same_v<M, std::string>) {
        return member;
    } else if constexpr (IsVector<M>::value) {
        JsonValue array = JsonValue::array();
        for (std::size_t i = 0; i < member.size(); ++i) {
            array.push_back(WriteValue(member[i], path + "[" + std::to_string(i) + "]"));
        }
        return array;
    } else if constexpr (ReflectedRecord<M>) {
        JsonValue object = JsonValue::object();
        const std::string prefix = path.empty() ? std::string() : path + ".";
        Writer writer{&object, &prefix};
        // Reflect is written once for reading and writing; the writer only reads the members.
        const_cast<M&>(member).Reflect(writer);
        return object;
    } else {
        static_assert(!sizeof(M), "record member of a type the JSON serialiser does not handle");
    }
}

// ---- reading ----

template <class M>
void ReadValue(const JsonValue& value, M& member, const std::string& path);

struct Reader {
    const JsonValue* object;
    const std::string* prefix;

    template <class M>
    void operator()(std::string_view name, M& member) {
        const auto it = object->find(std::string(name));
        if (it == object->end()) return;
        ReadValue(*it, member, *prefix + std::string(name));
    }
};

template <class M>
void ReadInteger(const JsonValue& value, M& member, const std::string& path) {
    if (!value.is_number_integer()) ThrowType(path, "an integer", value);
    bool fits;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        fits = v <= static_cast<std::uint64_t>(std::numeric_limits<M>::max());
    } else {
        const auto v = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<M>) {
            fits = v >= static_cast<std::int64_t>(std::numeric_limits<M>::min()) &&
                   v <= static_cast<std::int64_t>(std::numeric_limits<M>::max());
        } else {
            fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<M>::max();
        }
    }
    if (!fits) ThrowMember(path, value.dump() + " is out of range");
    member = value.get<M>();
}

template <class M>
void ReadValue(const JsonValue& value, M& member, const std::string& path) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!value.is_boolean()) ThrowType(path, "true or false", value);
        member = value.get<bool>();
    } else if constexpr (std::is_enum_v<M>) {
        std::underlying_type_t<M> raw{};
        ReadInteger(value, raw, path);
        member = static_cast<M>(raw);
    } else if constexpr (kIsInteger<M>) {
        ReadInteger(value, member, path);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!value.is_number()) ThrowType(path, "a number", value);
        const double v = value.get<double>();
        if constexpr (std::is_same_v<M, float>) {
            if (!RoundsToFiniteFloat(v)) ThrowMember(path, value.dump() + " is out of range");
        }
        member = static_cast<M>(v);
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!value.is_string()) ThrowType(path, "a string", value);
        member = value.get<std::string>();
    } else if constexpr (IsVector<M>::value) {
        if (!value.is_array()) ThrowType(path, "an array", value);
        M items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename M::value_type item{};
            ReadValue(value[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        member = std::move(items);
    } else if constexpr (ReflectedRecord<M>) {
        if (!value.is_object()) ThrowType(path, "an object", value);
        const std::string prefix = path + ".";
        Reader reader{&value, &prefix};
        member.Reflect(reader);
    } else {
        static_assert(!sizeof(M), "record member of a type the JSON serialiser does not handle");
    }
}

}  // namespace RecordJsonDetail

// The record as a JSON object (for callers that embed it in a larger document).
template <ReflectedRecord T>
JsonValue ToJsonValue(const T& record) {
    return RecordJsonDetail::WriteValue(record, std::string());
}

// Compact JSON text: members in declaration order, no whitespace.
template <ReflectedRecord T>
std::string ToJson(const T& record) {
    try {
        return ToJsonValue(record).dump();
    } catch (const JsonValue::type_error&) {
        throw Error("record text is not valid UTF-8");
    }
}

// Applies a JSON object to `record`: present members are replaced, absent ones kept.
template <ReflectedRecord T>
void FromJsonValue(const JsonValue& value, T& record) {
    if (!value.is_object()) throw Error("expected a JSON object, got " + DescribeJsonValue(value));
    T updated = record;
    const std::string prefix;
    RecordJsonDetail::Reader reader{&value, &prefix};
    updated.Reflect(reader);
    record = std::move(updated);
}

template <ReflectedRecord T>
void FromJson(std::string_view text, T& record) {
    FromJsonValue(ParseJsonText(text), record);
}

// A new record: its defaults, overwritten by the members present in `text`.
template <ReflectedRecord T>
T FromJson(std::string_view text) {
    T record{};
    FromJson(text, record);
    return record;
}

}  // namespace Platform
