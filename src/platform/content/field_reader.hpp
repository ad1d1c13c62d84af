#pragma once
// Reads authored fields from JSON, driven by each type's Reflect declaration: one visitor serves
// every component, data asset and record, so no type needs loading code of its own.
//
// Values by field kind: numbers; booleans; strings; enumerations by name (or by number); vectors
// as arrays; colours as [r,g,b], [r,g,b,a] or "#RRGGBB(AA)"; rotations as Euler degrees [x,y,z] or
// a quaternion [x,y,z,w]; lists as arrays; records as objects; references as null,
// {"$asset": "name"} or {"$ref": "path/in/file#Component"}. Absent fields keep their defaults;
// unknown fields are errors, since they are nearly always typos.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/core/reflect.hpp"
#include "platform/serial/json_text.hpp"

namespace Platform {

// Finds the targets of references for the file being read.
class ReferenceSource {
  public:
    struct Result {
        Object* target = nullptr;
        std::string problem;    // why there is no target
        bool reported = false;  // no target, and the cause has been reported elsewhere already
    };
    virtual ~ReferenceSource() = default;
    virtual Result FindAsset(std::string_view name, const FieldType& type) = 0;
    virtual Result FindInFile(std::string_view path, const FieldType& type) = 0;
};

struct FieldReadContext {
    std::string file;  // for issues
    ReferenceSource& references;
    std::vector<ContentIssue>& issues;
    // Fields that could not be read, including references to files whose own errors are reported
    // there.
    std::size_t failedReads = 0;
    void Report(std::string pointer, std::string message) {
        ++failedReads;
        issues.push_back({file, std::move(pointer), std::move(message)});
    }
};

// Reads `object`'s fields from the JSON object `json` found at `pointer`; keys in `reserved` are
// not fields and are skipped.
void ReadFields(Object& object, const JsonValue& json, const std::string& pointer, FieldReadContext& context,
                std::initializer_list<std::string_view> reserved);

// Reads one value into `field`; `label` names it in messages ("Rat.speed").
void ReadValue(const JsonValue& value, void* field, const FieldType& type, const std::string& pointer,
               const std::string& label, FieldReadContext& context);

// A value as an author would recognise it in a message: short strings quoted, numbers as written.
std::string DescribeValue(const JsonValue& value);

}  // namespace Platform
