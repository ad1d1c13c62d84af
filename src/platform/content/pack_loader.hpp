#pragma once
// Internal: builds the objects of content files. Used by the resource store.
//
// A file holds one of
//     a data asset  {"$type": "LevelData", "field": value, ...}
//     a template    {"$template": object}
//     a scene       {"$scene": {"objects": [object, ...]}}
// where an object is
//     {"name": "Gun", "tag": "Untagged", "layer": "Rat" or 8, "active": true,
//      "position": [x, y, z], "rotation": [ex, ey, ez] or [x, y, z, w], "scale": [x, y, z],
//      "components": [{"$type": "BoxCollider", "$id": "optional", "$enabled": true, field: value, ...}],
//      "children": [object, ...]}
//
// Loading runs in two passes per file: every object and component is created first, then fields
// are filled, so that references may point anywhere in the file (and files may reference each
// other). Files load into a staging set; the store takes them only when no file had an error.
//
// Objects nest at most kMaxObjectDepth levels: building, cloning and destroying a tree recurse
// once a level, and the bound keeps that far from the stack's limit (sanitizer builds included)
// while staying well above any real scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/content/pack_folder.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/serial/json_text.hpp"

namespace Platform {

inline constexpr int kMaxObjectDepth = 100;

enum class PackFileKind { Asset, Template, Scene };

struct PackEntry {
    PackFileKind kind = PackFileKind::Asset;
    std::unique_ptr<Asset> asset;
    std::vector<std::unique_ptr<SceneObject>> roots;  // a template's root, or a scene's roots in order
};

using PackEntries = std::map<std::string, PackEntry, std::less<>>;

class PackLoader {
  public:
    // Files already in `loaded` are used as they are and never read again.
    PackLoader(const PackFolder& folder, const PackEntries& loaded);
    ~PackLoader();
    PackLoader(const PackLoader&) = delete;
    PackLoader& operator=(const PackLoader&) = delete;

    // Loads the file of `name` (known to exist) and every file it references.
    void Load(std::string_view name);

    bool failed() const { return !issues_.empty(); }
    // Every issue so far, sorted by file (in the order found within a file).
    std::vector<ContentIssue> TakeIssues();
    // The files loaded by this loader; call only when nothing failed.
    PackEntries TakeLoaded();

  private:
    struct Staged;
    class FileReferences;

    Staged* Stage(std::string_view name);
    void Create(Staged& s);
    void Fill(Staged& s);
    // `depth` is 1 for a root object.
    void BuildObject(Staged& s, SceneObject& object, const JsonValue& json, const std::string& pointer,
                     int depth);
    void Report(const Staged& s, std::string pointer, std::string message);

    const PackFolder& folder_;
    const PackEntries& loaded_;
    std::map<std::string, std::unique_ptr<Staged>, std::less<>> staged_;
    std::vector<ContentIssue> issues_;
};

}  // namespace Platform
