/*
 * Reads a pack's table of sprite names and the simple shapes drawn for them, and checks it
 * strictly. LoadPack finds the file and hands its text to Parse, which builds a SpriteShape per
 * entry and throws a ViewError at the first thing it does not accept, so a table is returned whole
 * or not at all. Find then looks a sprite up in it.
 */
#include "view/sprite_shapes.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/serial/json_text.hpp"
#include "view/picture.hpp"

namespace View {

namespace {

using Platform::JsonValue;

// Parse searches this list for the shape's name and also builds its error text from it, so a name
// added here is both accepted and listed.
constexpr std::array<std::pair<std::string_view, ShapeKind>, 5> kKinds{{{"disc", ShapeKind::Disc},
                                                                        {"button", ShapeKind::Button},
                                                                        {"panel", ShapeKind::Panel},
                                                                        {"chest", ShapeKind::Chest},
                                                                        {"meter bar", ShapeKind::MeterBar}}};

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& why) {
    throw ViewError(source + ": " + field + ": " + why);
}

// Three channels leave the alpha at 1: [1, 0.8, 0.2] becomes (1, 0.8, 0.2, 1).
Platform::Color ColorOf(const JsonValue& v, const std::string& source, const std::string& field) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Fail(source, field, "expected [r, g, b] or [r, g, b, a], got " + Platform::DescribeJsonValue(v));
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || v[i].get<double>() < 0.0 || v[i].get<double>() > 1.0)
            Fail(source, field,
                 "each channel is a number from 0 to 1, got " + Platform::DescribeJsonValue(v[i]));
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

SpriteShapes SpriteShapes::Parse(std::string_view text, const std::string& source) {
    JsonValue doc;
    try {
        doc = Platform::ParseJsonText(text, source);
    } catch (const Platform::JsonTextError& e) {
        // Callers then have one exception type to catch, whether the JSON or the table's content
        // is wrong.
        throw ViewError(e.what());
    }
    if (!doc.is_object()) Fail(source, "the top level", "expected an object of sprite names");
    SpriteShapes table;
    for (const auto& [sprite, entry] : doc.items()) {
        const std::string field = "\"" + sprite + "\"";
        if (!entry.is_object()) Fail(source, field, "expected an object with \"shape\"");
        SpriteShape shape;
        const auto kind = entry.find("shape");
        if (kind == entry.end() || !kind->is_string())
            Fail(source, field + ".shape", "missing or not a string");
        bool known = false;
        for (const auto& [name, k] : kKinds)
            if (name == kind->get<std::string>()) shape.kind = k, known = true;
        if (!known) {
            std::string names;
            for (const auto& [name, k] : kKinds) names += (names.empty() ? "" : ", ") + std::string(name);
            Fail(source, field + ".shape",
                 "unknown shape \"" + kind->get<std::string>() + "\" (one of " + names + ")");
        }
        // Any other key is an error, so a misspelt "colour" is reported instead of quietly leaving
        // the shape white.
        for (const auto& [key, value] : entry.items()) {
            if (key == "shape") continue;
            if (key == "color")
                shape.color = ColorOf(value, source, field + ".color");
            else if (key == "rim")
                shape.rim = ColorOf(value, source, field + ".rim");
            else
                Fail(source, field + "." + key, "unknown field (shape, color, rim)");
        }
        table.shapes_[sprite] = shape;
    }
    return table;
}

SpriteShapes SpriteShapes::LoadPack(const std::filesystem::path& contentDir) {
    const std::filesystem::path file = contentDir / std::filesystem::path(std::string(kFile));
    std::error_code ec;
    // A failed check gives false too, so a path that cannot be examined counts as a pack without a
    // table; a file that exists but does not open is an error.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ViewError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The pointer is into the table: it lasts no longer than the table does.
const SpriteShape* SpriteShapes::Find(const std::string& sprite) const {
    const auto it = shapes_.find(sprite);
    return it == shapes_.end() ? nullptr : &it->second;
}

}  // namespace View
