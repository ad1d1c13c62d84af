/*
 * Walks a JSON value and a described field side by side, converting one into the other and
 * reporting what does not fit. An object's reflection calls the visitor once per declared field;
 * the visitor looks up the key and hands its value to a switch on the field's kind, which recurses
 * for lists and records. Problems go to the shared context and reading carries on, so one pass can
 * yield many issues. Keys are checked for unknown names last, because the known ones are learnt
 * from the visits.
 */
#include "platform/content/field_reader.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform {

std::string DescribeValue(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            // The limit of 40 counts the raw bytes, before quotes and escapes are added; longer
            // text would swamp the message.
            return s.size() <= 40 ? value.dump() : "a string";
        }
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::array:
            // The length matters where a fixed number of entries is expected: "expected [x, y, z],
            // got an array of 2".
            return "an array of " + std::to_string(value.size());
        default:
            return value.dump();  // numbers as written, true, false, null
    }
}

namespace {

std::string EnumChoices(const EnumInfo& info) {
    std::string out;
    for (std::size_t i = 0; i < info.count; ++i) {
        if (i) out += ", ";
        out += info.names[i];
    }
    return out;
}

// Reads the fields of one JSON object. Each nested record gets a reader of its own, so its field
// names do not mix with those of the enclosing object.
class JsonFieldReader final : public FieldVisitor {
  public:
    JsonFieldReader(FieldReadContext& context, const JsonValue& json, const std::string& pointer,
                    std::string owner)
        : context_(context), json_(json), pointer_(pointer), owner_(std::move(owner)) {}

    void Visit(const char* name, void* field, const FieldType& type) override {
        // Noted whether or not the value reads well, so a field with a bad value is not also
        // reported as unknown.
        visited_.emplace_back(name);
        const auto it = json_.find(name);
        if (it == json_.end()) return;
        // The pointer locates the value in the file and the label names it for people:
        // "/components/2" and "Rat" become "/components/2/speed" and "Rat.speed".
        Read(*it, field, type, pointer_ + "/" + PointerToken(name), owner_ + "." + name);
    }

    // Call this after reflection has visited the fields. Before that `visited_` is empty and every
    // key outside `reserved` would be reported.
    void ReportUnknown(std::initializer_list<std::string_view> reserved) {
        for (const auto& [key, value] : json_.items()) {
            bool known = false;
            for (std::string_view r : reserved) known = known || key == r;
            for (const std::string& v : visited_) known = known || key == v;
            if (!known)
                context_.Report(pointer_ + "/" + PointerToken(key),
                                "unknown field '" + key + "' for " + owner_);
        }
    }

  private:
    void Fail(const std::string& pointer, const std::string& label, const std::string& message) {
        context_.Report(pointer, label + ": " + message);
    }
    void Expected(const std::string& pointer, const std::string& label, const std::string& what,
                  const JsonValue& v) {
        Fail(pointer, label, "expected " + what + ", got " + DescribeValue(v));
    }

    bool Number(const JsonValue& v, double& out) {
        // Accepts integers as well, so an author may write 5 for 5.0.
        if (!v.is_number()) return false;
        out = v.get<double>();
        return true;
    }

    bool Float(const JsonValue& v, const std::string& pointer, const std::string& label, float& out) {
        double d = 0;
        if (!Number(v, d)) {
            Expected(pointer, label, "a number", v);
            return false;
        }
        // Tested before the cast, because converting a double beyond float's range is undefined.
        // 1e39 is a valid double but too large for a float.
        if (!RoundsToFiniteFloat(d)) {
            Fail(pointer, label, "number " + v.dump() + " is out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    // An array of exactly one of the `sizes` numbers.
    bool Floats(const JsonValue& v, const std::string& pointer, const std::string& label, float* out,
                std::size_t minSize, std::size_t maxSize, const std::string& what, std::size_t& count) {
        if (!v.is_array() || v.size() < minSize || v.size() > maxSize) {
            Expected(pointer, label, what, v);
            return false;
        }
        // Tells a caller that allows two lengths which one it got: colours take 3 or 4 numbers,
        // and so do rotations.
        count = v.size();
        bool ok = true;
        for (std::size_t i = 0; i < count; ++i) {
            // Does not stop at the first bad entry, so each gets its own message. `out` may then
            // be partly written, which is why callers read into a local array and copy it only on
            // success.
            if (!Float(v[i], pointer + "/" + std::to_string(i), label, out[i])) ok = false;
        }
        return ok;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool HexColor(const std::string& s, Color& out) {
        // Seven characters are '#' and three pairs of digits, nine are '#' and four pairs.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // Each pass turns one pair into a channel. "#FF8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0; the fourth channel keeps its preset 1, so the colour is opaque.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    void ReadReference(const JsonValue& v, void* field, const FieldType& type, const std::string& pointer,
                       const std::string& label) {
        if (v.is_null()) {
            type.setRef(field, nullptr);
            return;
        }
        // The object must hold exactly one key. With both "$asset" and "$ref", or with an extra
        // key, neither lookup is made and the value is refused as a whole.
        const bool single = v.is_object() && v.size() == 1;
        const auto asset = single ? v.find("$asset") : v.end();
        const auto ref = single ? v.find("$ref") : v.end();
        ReferenceSource::Result found;
        if (asset != v.end() && asset->is_string()) {
            found = context_.references.FindAsset(asset->get_ref<const std::string&>(), type);
        } else if (ref != v.end() && ref->is_string()) {
            found = context_.references.FindInFile(ref->get_ref<const std::string&>(), type);
        } else {
            Expected(pointer, label,
                     "a reference to " + std::string(type.typeName) +
                         " (null, {\"$asset\": name} or {\"$ref\": path})",
                     v);
            return;
        }
        if (!found.target) {
            // The cause already has its own issue, so a second message would be noise. The count
            // still rises, so the caller can tell that this read failed.
            if (found.reported)
                ++context_.failedReads;
            else
                Fail(pointer, label, found.problem);
            return;
        }
        // The target exists, but `setRef` turns it down when it does not suit the field's type;
        // the message then names what was found.
        if (!type.setRef(field, found.target))
            Fail(pointer, label,
                 "expected a reference to " + std::string(type.typeName) + ", got " +
                     std::string(found.target->TypeName()) + " '" + found.target->name() + "'");
    }

  public:
    void Read(const JsonValue& v, void* field, const FieldType& type, const std::string& pointer,
              const std::string& label) {
        // A bad value returns before the assignment, so a bool, number or string field keeps its
        // earlier value. Lists and records keep the parts that did read.
        switch (type.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return Expected(pointer, label, "true or false", v);
                *static_cast<bool*>(field) = v.get<bool>();
                return;
            case FieldKind::Int: {
                // A number written as 3.0 is stored as floating point and is refused here, even
                // though its value is whole.
                if (!v.is_number_integer()) return Expected(pointer, label, "an integer", v);
                // The parser stores non-negative integers as unsigned and negative ones as signed,
                // so each is compared in its own type. 3000000000 fits 64 bits but exceeds int's
                // 2147483647 and is reported instead of wrapping.
                const bool fits = v.is_number_unsigned()
                                      ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                      : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                            v.get<std::int64_t>() <= std::numeric_limits<int>::max();
                if (!fits) return Fail(pointer, label, "integer " + v.dump() + " is out of range");
                *static_cast<int*>(field) = static_cast<int>(v.get<std::int64_t>());
                return;
            }
            case FieldKind::Float:
                Float(v, pointer, label, *static_cast<float*>(field));
                return;
            case FieldKind::Double: {
                double d = 0;
                if (!Number(v, d)) return Expected(pointer, label, "a number", v);
                *static_cast<double*>(field) = d;
                return;
            }
            case FieldKind::String:
                if (!v.is_string()) return Expected(pointer, label, "a string", v);
                *static_cast<std::string*>(field) = v.get<std::string>();
                return;
            case FieldKind::Enum: {
                const EnumInfo& info = *type.enumInfo;
                if (v.is_string()) {
                    const auto& s = v.get_ref<const std::string&>();
                    // The position in `names` is what gets passed to `set`, so the third name and
                    // the number 2 mean the same value.
                    for (std::size_t i = 0; i < info.count; ++i)
                        if (info.names[i] == s) return info.set(field, static_cast<int>(i));
                    return Fail(pointer, label,
                                "unknown enumeration value '" + s + "' for " + info.typeName +
                                    " (expected one of " + EnumChoices(info) + ")");
                }
                if (v.is_number_integer()) {
                    // Unsigned values above INT64_MAX are clamped to it, so the cast cannot turn
                    // them negative and the range test sees them as too large.
                    const std::int64_t n = v.is_number_unsigned()
                                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     v.get<std::uint64_t>(), INT64_MAX))
                                               : v.get<std::int64_t>();
                    // With four names the valid numbers are 0 to 3.
                    if (n < 0 || n >= static_cast<std::int64_t>(info.count))
                        return Fail(pointer, label,
                                    "enumeration value " + v.dump() + " is out of range for " +
                                        info.typeName + " (0.." + std::to_string(info.count - 1) + ")");
                    return info.set(field, static_cast<int>(n));
                }
                return Expected(pointer, label, "one of " + EnumChoices(info), v);
            }
            case FieldKind::Vector2: {
                float f[2];
                std::size_t n = 0;
                if (Floats(v, pointer, label, f, 2, 2, "[x, y]", n))
                    *static_cast<Vector2*>(field) = {f[0], f[1]};
                return;
            }
            case FieldKind::Vector3: {
                float f[3];
                std::size_t n = 0;
                if (Floats(v, pointer, label, f, 3, 3, "[x, y, z]", n))
                    *static_cast<Vector3*>(field) = {f[0], f[1], f[2]};
                return;
            }
            case FieldKind::Vector4: {
                float f[4];
                std::size_t n = 0;
                if (Floats(v, pointer, label, f, 4, 4, "[x, y, z, w]", n))
                    *static_cast<Vector4*>(field) = {f[0], f[1], f[2], f[3]};
                return;
            }
            case FieldKind::Quaternion:
                ReadRotation(v, pointer, label, *static_cast<Quaternion*>(field));
                return;
            case FieldKind::Color: {
                if (v.is_string()) {
                    Color c;
                    if (!HexColor(v.get_ref<const std::string&>(), c))
                        return Expected(pointer, label, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
                    *static_cast<Color*>(field) = c;
                    return;
                }
                // Alpha is preset to 1 and stays so when only [r, g, b] is given.
                float f[4] = {0, 0, 0, 1};
                std::size_t n = 0;
                if (Floats(v, pointer, label, f, 3, 4, "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"",
                           n))
                    *static_cast<Color*>(field) = {f[0], f[1], f[2], f[3]};
                return;
            }
            case FieldKind::Reference:
                ReadReference(v, field, type, pointer, label);
                return;
            case FieldKind::List: {
                if (!v.is_array()) return Expected(pointer, label, "a list", v);
                // Sized once, before any entry is read, because entries are then filled in place
                // through `at`. An entry that fails still holds its position, so later indices
                // match the file.
                type.resize(field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    Read(v[i], type.at(field, i), *type.element, pointer + "/" + std::to_string(i),
                         label + "[" + std::to_string(i) + "]");
                return;
            }
            case FieldKind::Record: {
                if (!v.is_object())
                    return Expected(pointer, label, "an object (" + std::string(type.typeName) + ")", v);
                // Reflection drives the nested reader through `Visit`, one call per field of the
                // record, and only then can its leftover keys be judged. Nothing is reserved
                // inside a record.
                JsonFieldReader inner(context_, v, pointer, label);
                type.reflect(field, inner);
                inner.ReportUnknown({});
                return;
            }
        }
    }

  private:
    // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
    bool ReadRotation(const JsonValue& v, const std::string& pointer, const std::string& label,
                      Quaternion& out) {
        float f[4];
        std::size_t n = 0;
        if (!Floats(v, pointer, label, f, 3, 4,
                    "a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]", n))
            return false;
        // The length alone decides the meaning: three numbers are Euler degrees, four are
        // quaternion components.
        if (n == 3) {
            out = Quaternion::Euler(f[0], f[1], f[2]);
            return true;
        }
        const Quaternion q{f[0], f[1], f[2], f[3]};
        // The dot product is the squared length, so this refuses lengths below about 0.000001,
        // where dividing by the length gives no usable direction. Longer ones are scaled: [0, 0,
        // 0, 2] has a squared length of 4 and becomes [0, 0, 0, 1].
        if (Quaternion::Dot(q, q) < 1e-12f) {
            Fail(pointer, label, "a rotation quaternion cannot be zero");
            return false;
        }
        out = q.normalized();
        return true;
    }

    FieldReadContext& context_;
    const JsonValue& json_;
    // Held by reference, so the string must outlive the reader. `Visit` passes a temporary that
    // lasts until `Read` returns, and a nested reader is gone by then.
    const std::string& pointer_;
    std::string owner_;
    std::vector<std::string> visited_;
};

}  // namespace

void ReadFields(Object& object, const JsonValue& json, const std::string& pointer, FieldReadContext& context,
                std::initializer_list<std::string_view> reserved) {
    JsonFieldReader reader(context, json, pointer, std::string(object.TypeName()));
    object.Reflect(reader);
    reader.ReportUnknown(reserved);
}

void ReadValue(const JsonValue& value, void* field, const FieldType& type, const std::string& pointer,
               const std::string& label, FieldReadContext& context) {
    // The constructor wants an object to look keys up in, but `Read` works on the value it is
    // given and does not use it. Being static, the placeholder is built once.
    static const JsonValue kEmpty = JsonValue::object();
    JsonFieldReader reader(context, kEmpty, pointer, label);
    reader.Read(value, field, type, pointer, label);
}

}  // namespace Platform
