/*
 * Turns the JSON files of a pack into objects, starting from one name and following references to
 * further files. Stage registers a record for the file, parses it, lets Create build the objects
 * and then lets Fill read their fields. Fill resolves references through FileReferences, which
 * calls Stage again for other files, so loading recurses along the references and staged_ is what
 * ends cycles. Problems are collected in issues_ instead of stopping the work, so one run reports
 * as many as it can. A caller loads its names, takes the issues, and takes the loaded entries when
 * there were none.
 */
#include "platform/content/pack_loader.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/content/content_checks.hpp"
#include "platform/content/field_reader.hpp"
#include "platform/content/layer_names.hpp"
#include "platform/core/type_registry.hpp"

namespace Platform {

namespace {

// Valid layers are 0 to 31. The count itself doubles as the out-of-range value that oversized
// numbers are clamped to in BuildObject.
constexpr int kLayerCount = 32;

// "Levels/Level 01" gives "Level 01"; a name without '/' comes back whole.
std::string StemOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// `out` is written only on success. Binary mode keeps the bytes as they are on disk, without
// line-end translation.
bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // Inserting an empty buffer sets the fail bit of `text`, not of `in`. The check below looks at
    // `in`, so an empty file counts as read and reaches the parser as "".
    text << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}

}  // namespace

// The working state of one file. Only `entry` outlives the load; the component records and ids
// serve Create and Fill and are dropped at the end of Stage.
struct PackLoader::Staged {
    struct ComponentRecord {
        Component* component;
        // Points into Staged::json, so a record must not be used after that document is reset.
        const JsonValue* json;
        std::string pointer;
    };
    std::string name;
    std::string file;
    PackEntry entry;
    JsonValue json;
    bool usable = false;  // its objects exist; references may point at them
    std::vector<ComponentRecord> components;
    // The "$id" strings, kept per object: two objects may use the same id, one object may not use
    // it twice.
    std::unordered_map<const SceneObject*, std::vector<std::pair<std::string, Component*>>> ids;
};

// Resolves the references met while filling one file.
class PackLoader::FileReferences final : public ReferenceSource {
  public:
    FileReferences(PackLoader& loader, Staged& file) : loader_(loader), file_(file) {}

    // Looks first among the files the store already holds, then in the staging set, where a file
    // not met before is loaded on the spot. The result points at the object inside its entry,
    // which keeps its address when the entry is later moved to the store.
    Result FindAsset(std::string_view name, const FieldType& type) override {
        if (std::string problem = PackFolder::NameProblem(name); !problem.empty()) return {nullptr, problem};
        const PackEntry* entry = nullptr;
        if (auto it = loader_.loaded_.find(name); it != loader_.loaded_.end()) {
            entry = &it->second;
        } else {
            // This can re-enter Stage while file_ is still being filled. If A references B and B
            // references A, the inner call finds A already staged and returns its existing
            // objects, though their fields may not all be read yet.
            Staged* s = loader_.Stage(name);
            if (!s) {
                // A null from Stage covers both a refused file and an absent one, so the folder is
                // asked again to give the right message.
                const PackFolder::Lookup found = loader_.folder_.FindFile(name);
                if (found.status == PackFolder::Status::Rejected) return {nullptr, found.problem};
                return {nullptr, "asset '" + std::string(name) + "' not found"};
            }
            // The file was found but its objects could not be made. That was reported when it was
            // staged, so no second message is given here.
            if (!s->usable) return {nullptr, {}, true};
            entry = &s->entry;
        }
        switch (entry->kind) {
            case PackFileKind::Asset:
                return {entry->asset.get()};
            case PackFileKind::Scene:
                return {nullptr, "'" + std::string(name) + "' is a scene; scenes cannot be referenced"};
            case PackFileKind::Template:
                break;
        }
        // A usable template has exactly one root, because Create adds it before it looks at the
        // body.
        SceneObject& root = *entry->roots.front();
        if (type.referenceToAsset || !type.resolveOn) return {&root};  // the type check reports it
        // A field that wants a component gets it from the template's root; children of the root
        // are not searched here.
        if (Object* target = type.resolveOn(root)) return {target};
        return {nullptr, "template '" + std::string(name) + "' has no " + type.typeName + " on its root"};
    }

    // Resolves "Body/Gun#BoxCollider": object names from the top of the file, then an optional
    // selector after '#'. It relies on Create having finished, so the target may stand later in
    // the file than the reference.
    Result FindInFile(std::string_view path, const FieldType& type) override {
        const std::string quoted = "'" + std::string(path) + "'";
        if (type.referenceToAsset)
            return {nullptr, "a reference to the data asset type " + std::string(type.typeName) +
                                 " is written {\"$asset\": name}"};
        const auto& roots = file_.entry.roots;
        if (roots.empty())
            return {nullptr, "dangling reference " + quoted + ": a data asset holds no objects"};
        // The first '#' splits the text. Without one, substr(0, npos) keeps the whole path and the
        // selector stays empty.
        const std::size_t hash = path.find('#');
        std::string_view objectPath = path.substr(0, hash);
        const std::string_view selector =
            hash == std::string_view::npos ? std::string_view{} : path.substr(hash + 1);

        SceneObject* current = nullptr;
        std::string walked;
        // Each pass resolves one name. For "Body/Gun" the first takes "Body" from the roots and
        // leaves "Gun"; the second looks among Body's children, finds no further '/' and stops. An
        // empty part, as in "Body//Gun", is looked up as an empty name.
        while (true) {
            const std::size_t slash = objectPath.find('/');
            const std::string_view part = objectPath.substr(0, slash);
            SceneObject* next = nullptr;
            // Matches are counted past the first one, because siblings may share a name as long as
            // no reference has to choose between them.
            int matches = 0;
            auto consider = [&](SceneObject* o) {
                if (o->name() != part) return;
                if (!next) next = o;
                ++matches;
            };
            if (!current) {
                for (const auto& r : roots) consider(r.get());
            } else {
                for (int i = 0; i < current->childCount(); ++i) consider(current->child(i));
            }
            const std::string where = walked.empty() ? "at the top of the file" : "under '" + walked + "'";
            if (!next)
                return {nullptr,
                        "dangling reference " + quoted + ": no object '" + std::string(part) + "' " + where};
            if (matches > 1)
                return {nullptr, "ambiguous reference " + quoted + ": " + std::to_string(matches) +
                                     " objects named '" + std::string(part) + "' " + where};
            current = next;
            if (!walked.empty()) walked += '/';
            walked += part;
            if (slash == std::string_view::npos) break;
            objectPath.remove_prefix(slash + 1);
        }

        // "Gun" and "Gun#" both land here: the field's own type decides what is taken from the
        // object.
        if (selector.empty()) {
            if (Object* target = type.resolveOn(*current)) return {target};
            return {nullptr, "dangling reference " + quoted + ": '" + walked + "' has no " + type.typeName};
        }
        // "Gun#$left" looks for the id "left". The ids were collected while the objects were
        // built, so the order of components in the file does not matter.
        if (selector.front() == '$') {
            const auto it = file_.ids.find(current);
            if (it != file_.ids.end())
                for (const auto& [id, component] : it->second)
                    if (id == selector.substr(1)) return {component};
            return {nullptr, "dangling reference " + quoted + ": '" + walked +
                                 "' has no component with $id '" + std::string(selector.substr(1)) + "'"};
        }
        // The first component with that type name wins. To reach a second one of the same type,
        // give it a "$id" and select by that.
        for (const auto& c : current->components())
            if (c->TypeName() == selector) return {c.get()};
        return {nullptr,
                "dangling reference " + quoted + ": '" + walked + "' has no " + std::string(selector)};
    }

  private:
    PackLoader& loader_;
    // Stays valid while nested loads add to staged_, since each Staged has its own heap
    // allocation.
    Staged& file_;
};

// Both arguments are kept by reference and must outlive the loader.
PackLoader::PackLoader(const PackFolder& folder, const PackEntries& loaded)
    : folder_(folder), loaded_(loaded) {}

// Defined here because destroying staged_ needs the complete Staged type, which the header only
// declares.
PackLoader::~PackLoader() = default;

// Adding an issue is what marks the whole load as failed; nothing is thrown and the caller carries
// on.
void PackLoader::Report(const Staged& s, std::string pointer, std::string message) {
    issues_.push_back({s.file, std::move(pointer), std::move(message)});
}

// A null from Stage is ignored, so a name without a file adds no issue. Callers check that the
// file exists first.
void PackLoader::Load(std::string_view name) {
    if (loaded_.find(name) != loaded_.end()) return;
    Stage(name);
}

// The staged file of `name`, reading and building it on first use; null when there is no such file.
PackLoader::Staged* PackLoader::Stage(std::string_view name) {
    // Also returns files that failed and files still being filled. A broken file is therefore read
    // and reported once, however many references lead to it.
    if (auto it = staged_.find(name); it != staged_.end()) return it->second.get();
    const PackFolder::Lookup found = folder_.FindFile(name);
    if (found.status != PackFolder::Status::Found) return nullptr;

    auto owned = std::make_unique<Staged>();
    Staged& s = *owned;
    s.name.assign(name);
    s.file = PackFolder::FileOf(name);
    // Registered before parsing and filling, so that a reference back to this file finds it
    // instead of loading it again without end. The move hands over the pointer only, and `s` stays
    // valid.
    staged_.emplace(s.name, std::move(owned));

    std::string text;
    if (!ReadText(found.path, text)) {
        Report(s, "", "cannot read the file");
        return &s;
    }
    try {
        s.json = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        Report(s, e.pointer(), e.Brief());
        return &s;
    }
    Create(s);
    // `usable` does not mean free of problems: a file with a bad layer, say, is still filled so
    // that its field errors show up in the same run.
    if (s.usable) Fill(s);
    // The records point into the JSON, so they go before it. Other files reach this one through
    // its asset or its template root, which need neither ids nor JSON.
    s.components.clear();
    s.ids.clear();
    s.json = JsonValue();
    return &s;
}

// Picks the kind of file from its top-level keys, "$type" first, and makes the objects without
// reading component or asset fields. Each early return leaves `usable` false, which keeps Fill and
// references away from the file.
void PackLoader::Create(Staged& s) {
    const JsonValue& j = s.json;
    static constexpr std::string_view kKinds =
        "expected a data asset {\"$type\": ...}, a template {\"$template\": ...} or a scene {\"$scene\": "
        "...}";
    if (!j.is_object()) return Report(s, "", std::string(kKinds) + ", got " + DescribeValue(j));

    if (const auto type = j.find("$type"); type != j.end()) {
        if (!type->is_string())
            return Report(s, "/$type", "expected a type name, got " + DescribeValue(*type));
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) return Report(s, "/$type", "unknown type '" + typeName + "'");
        if (!info->isAsset) return Report(s, "/$type", "'" + typeName + "' is not a data asset type");
        if (!info->create)
            return Report(s, "/$type", "'" + typeName + "' cannot be created (it is abstract)");
        std::unique_ptr<Object> created = info->create();
        s.entry.kind = PackFileKind::Asset;
        // The cast relies on the isAsset test above. Ownership passes from the Object pointer to
        // the entry.
        s.entry.asset.reset(static_cast<Asset*>(created.release()));
        s.entry.asset->SetName(StemOf(s.name));
        s.usable = true;
        return;
    }

    // With both keys present "$template" wins, and the loop below reports "$scene" as an unknown
    // key.
    const bool isTemplate = j.contains("$template");
    const char* key = isTemplate ? "$template" : "$scene";
    if (!isTemplate && !j.contains("$scene")) return Report(s, "", std::string(kKinds));
    for (const auto& [k, v] : j.items())
        if (k != key) Report(s, "/" + PointerToken(k), "unknown key '" + k + "' beside '" + key + "'");
    const JsonValue& body = j.at(key);
    const std::string pointer = std::string("/") + key;

    if (isTemplate) {
        s.entry.kind = PackFileKind::Template;
        // The root is added before the body is checked, so FindAsset may take roots.front() of a
        // usable template even when its body was wrong.
        s.entry.roots.push_back(SceneObject::CreateTemplate(StemOf(s.name)));
        BuildObject(s, *s.entry.roots.back(), body, pointer, 1);
    } else {
        s.entry.kind = PackFileKind::Scene;
        if (!body.is_object())
            return Report(s, pointer, "expected {\"objects\": [...]}, got " + DescribeValue(body));
        for (const auto& [k, v] : body.items())
            if (k != "objects")
                Report(s, pointer + "/" + PointerToken(k), "unknown key '" + k + "' in a scene");
        const auto objects = body.find("objects");
        if (objects == body.end()) return Report(s, pointer, "a scene needs \"objects\": [...]");
        if (!objects->is_array())
            return Report(s, pointer + "/objects",
                          "expected a list of objects, got " + DescribeValue(*objects));
        for (std::size_t i = 0; i < objects->size(); ++i) {
            // Scene roots are stored as templates too; Resources::LoadScene clones them when the
            // scene is opened. "Object" is the name until a "name" key replaces it.
            s.entry.roots.push_back(SceneObject::CreateTemplate("Object"));
            BuildObject(s, *s.entry.roots.back(), (*objects)[i], pointer + "/objects/" + std::to_string(i),
                        1);
        }
    }
    s.usable = true;
}

// Applies the object's own settings at once and adds its components, but leaves their fields for
// Fill, since those may reference objects that do not exist yet. A wrong value is reported and the
// remaining keys are still read.
void PackLoader::BuildObject(Staged& s, SceneObject& object, const JsonValue& json,
                             const std::string& pointer, int depth) {
    if (!json.is_object()) return Report(s, pointer, "expected an object, got " + DescribeValue(json));
    // A root has depth 1, so level 100 is still built. An object at level 101 is reported and its
    // children are not visited, which bounds the recursion.
    if (depth > kMaxObjectDepth)
        return Report(s, pointer,
                      "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels of children");
    FileReferences references(*this, s);
    FieldReadContext context{s.file, references, issues_};
    auto at = [&](const std::string& key) { return pointer + "/" + PointerToken(key); };

    for (const auto& [key, value] : json.items()) {
        if (key == "name" || key == "tag") {
            std::string text;
            ReadValue(value, &text, FieldTypeOf<std::string>(), at(key), "object " + key, context);
            // ReadValue reports a value of the wrong type; the is_string test then keeps the
            // current name or tag from being overwritten.
            if (key == "name" && value.is_string()) object.SetName(text);
            if (key == "tag" && value.is_string()) object.SetTag(text);
        } else if (key == "active") {
            bool active = true;
            ReadValue(value, &active, FieldTypeOf<bool>(), at(key), "object active", context);
            object.SetActive(active);
        } else if (key == "layer") {
            if (value.is_number_integer()) {
                // A huge unsigned number would turn negative or wrap in a cast, so it is first cut
                // to 32: 18446744073709551615 becomes 32 and fails the range test. Negative
                // numbers are not unsigned and keep their value. The message prints the number as
                // written.
                const std::int64_t layer = value.is_number_unsigned()
                                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     value.get<std::uint64_t>(), kLayerCount))
                                               : value.get<std::int64_t>();
                if (layer < 0 || layer >= kLayerCount)
                    Report(s, at(key), "layer " + value.dump() + " is out of range (0..31)");
                else
                    object.SetLayer(static_cast<int>(layer));
            } else if (value.is_string()) {
                const std::string& name = value.get_ref<const std::string&>();
                const int layer = LookUpLayerName(name);
                // The looked-up number gets the same range test as a literal one; a result outside
                // 0..31 is reported as an unknown name.
                if (layer >= 0 && layer < kLayerCount)
                    object.SetLayer(layer);
                else
                    Report(s, at(key),
                           HasLayerNameLookup()
                               ? "unknown layer '" + name + "'"
                               : "unknown layer '" + name + "' (no layer names are set; use a number)");
            } else {
                Report(s, at(key), "expected a layer name or number, got " + DescribeValue(value));
            }
        } else if (key == "position" || key == "scale") {
            // The starting value matters when the read fails: a scale begins at one, not at zero,
            // which would flatten the object.
            Vector3 v = key == "scale" ? Vector3::one() : Vector3::zero();
            ReadValue(value, &v, FieldTypeOf<Vector3>(), at(key), "object " + key, context);
            if (key == "position")
                object.transform().SetLocalPosition(v);
            else
                object.transform().SetLocalScale(v);
        } else if (key == "rotation") {
            Quaternion q;
            ReadValue(value, &q, FieldTypeOf<Quaternion>(), at(key), "object rotation", context);
            object.transform().SetLocalRotation(q);
        } else if (key == "components") {
            if (!value.is_array()) {
                Report(s, at(key), "expected a list of components, got " + DescribeValue(value));
                continue;
            }
            // A bad entry is skipped, not the list, so the later ones are still checked, and `i`
            // keeps matching the position in the file.
            for (std::size_t i = 0; i < value.size(); ++i) {
                const JsonValue& c = value[i];
                const std::string cp = at(key) + "/" + std::to_string(i);
                if (!c.is_object()) {
                    Report(s, cp, "expected a component {\"$type\": ...}, got " + DescribeValue(c));
                    continue;
                }
                const auto type = c.find("$type");
                if (type == c.end() || !type->is_string()) {
                    Report(s, cp, "a component needs \"$type\": a type name");
                    continue;
                }
                const std::string& typeName = type->get_ref<const std::string&>();
                const TypeInfo* info = TypeRegistry::Find(typeName);
                if (!info) {
                    Report(s, cp + "/$type", "unknown type '" + typeName + "'");
                    continue;
                }
                // Tested before the general component check so that the message can point to the
                // keys that set the transform.
                if (info->type == std::type_index(typeid(Transform))) {
                    Report(s, cp + "/$type",
                           "every object has its Transform; set position, rotation and scale");
                    continue;
                }
                if (!info->isComponent || !info->create) {
                    Report(s, cp + "/$type",
                           "'" + typeName + "' is not a component type that can be created");
                    continue;
                }
                Component* component = object.AddComponent(*info);
                // A repeated "$id" is reported and the first component keeps it.
                if (const auto id = c.find("$id"); id != c.end()) {
                    if (!id->is_string()) {
                        Report(s, cp + "/$id", "expected an id string, got " + DescribeValue(*id));
                    } else {
                        auto& ids = s.ids[&object];
                        const std::string& text = id->get_ref<const std::string&>();
                        if (std::any_of(ids.begin(), ids.end(),
                                        [&](const auto& p) { return p.first == text; }))
                            Report(s, cp + "/$id",
                                   "$id '" + text + "' is used twice on '" + object.name() + "'");
                        else
                            ids.emplace_back(text, component);
                    }
                }
                if (const auto enabled = c.find("$enabled"); enabled != c.end()) {
                    bool on = true;
                    ReadValue(*enabled, &on, FieldTypeOf<bool>(), cp + "/$enabled", typeName + ".$enabled",
                              context);
                    component->SetEnabled(on);
                }
                // `c` lives in s.json, which is not changed until Stage has finished with the
                // file.
                s.components.push_back({component, &c, cp});
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                Report(s, at(key), "expected a list of objects, got " + DescribeValue(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                // The child is attached to its parent on creation, so the raw pointer is not owned
                // here.
                SceneObject* child = SceneObject::Create("Object", &object);
                BuildObject(s, *child, value[i], at(key) + "/" + std::to_string(i), depth + 1);
            }
        } else {
            Report(s, at(key),
                   "unknown key '" + key +
                       "' for an object (expected name, tag, layer, active, position, rotation, scale, "
                       "components, children)");
        }
    }
}

namespace {

// Reports a check's problems at the fields of the object read at `pointer`.
class ObjectProblems final : public FieldProblems {
  public:
    ObjectProblems(FieldReadContext& context, const std::string& pointer, std::string_view type)
        : context_(context), pointer_(pointer), type_(type) {}
    // Turns the field path into a readable label but keeps the path itself for the issue's
    // pointer. For type LevelData the path "Levels/2/prefab" is labelled
    // "LevelData.Levels[2].prefab", and "/Levels/2/prefab" is added to the object's pointer.
    void Fail(std::string_view field, std::string_view message) override {
        std::string label(type_);
        label += '.';
        // "Levels/2/prefab" reads "Levels[2].prefab" in the message.
        std::size_t start = 0;
        bool first = true;
        // `<=` gives an empty field or a trailing '/' its one empty part. The last part ends at
        // field.size(), so `start` becomes size + 1 and the loop ends.
        while (start <= field.size()) {
            const std::size_t slash = std::min(field.find('/', start), field.size());
            const std::string_view part = field.substr(start, slash - start);
            const bool index =
                !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
            if (index) {
                label.append("[").append(part).append("]");
            } else {
                if (!first) label += '.';
                label.append(part);
            }
            first = false;
            start = slash + 1;
        }
        context_.Report(pointer_ + "/" + std::string(field), label + ": " + std::string(message));
    }

  private:
    FieldReadContext& context_;
    const std::string& pointer_;
    std::string_view type_;
};

// Reads an object's fields, then checks them when they read cleanly (a check of a field that
// failed to read, or of a reference to a file that failed, would only repeat the problem). Files
// that the fields reference load meanwhile; their own problems do not hold this object's checks
// back.
void ReadAndCheck(Object& object, const JsonValue& json, const std::string& pointer,
                  FieldReadContext& context, std::initializer_list<std::string_view> reserved) {
    // The context is shared by the components of a file, so the count is compared with its earlier
    // value, not with zero: failures in one component do not suppress the checks of the next.
    const std::size_t before = context.failedReads;
    ReadFields(object, json, pointer, context, reserved);
    if (context.failedReads != before) return;
    ObjectProblems problems(context, pointer, object.TypeName());
    ContentChecks::CheckObject(object, problems);
}

}  // namespace

// Runs after Create has built the whole file. The keys passed along with each object were already
// handled there or in BuildObject and are not fields.
void PackLoader::Fill(Staged& s) {
    FileReferences references(*this, s);
    FieldReadContext context{s.file, references, issues_};
    if (s.entry.kind == PackFileKind::Asset) {
        // An asset is the top of its document, hence the empty pointer; its issues read "/field".
        ReadAndCheck(*s.entry.asset, s.json, "", context, {"$type"});
        return;
    }
    for (const Staged::ComponentRecord& c : s.components)
        ReadAndCheck(*c.component, *c.json, c.pointer, context, {"$type", "$id", "$enabled"});
    // A separate loop, so that OnLoaded can count on the fields of its whole file having been
    // read. With files that reference each other, the other file may still be half filled at this
    // point. It also runs when some fields had errors.
    for (const Staged::ComponentRecord& c : s.components) c.component->OnLoaded();
}

// Clears the list, so failed() is false afterwards and the caller must judge by the result. Nested
// loads mix the issues of several files; the stable sort groups them by file without changing the
// order inside one.
std::vector<ContentIssue> PackLoader::TakeIssues() {
    std::vector<ContentIssue> out = std::move(issues_);
    issues_.clear();
    std::stable_sort(out.begin(), out.end(),
                     [](const ContentIssue& a, const ContentIssue& b) { return a.file < b.file; });
    return out;
}

// Moving an entry moves its owning pointers, not the objects, so references already filled in
// between files stay valid. Besides the requested names, the result holds the files they
// referenced.
PackEntries PackLoader::TakeLoaded() {
    PackEntries out;
    for (auto& [name, s] : staged_)
        if (s->usable) out.emplace(name, std::move(s->entry));
    staged_.clear();
    return out;
}

}  // namespace Platform
