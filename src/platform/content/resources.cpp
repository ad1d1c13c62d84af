/*
 * Keeps the loaded files of one pack folder in a map by name and fills it on demand. Lookups by
 * name go through Impl::Find, which answers from the map or loads the file together with what it
 * references. New files are built apart from the map and merged in after the whole batch
 * succeeded, so a throw leaves the map as it was. Callers get plain pointers into entries the map
 * owns; they stay valid until Unload, which mounting a different folder also runs.
 */
#include "platform/content/resources.hpp"

#include <optional>

#include "platform/content/pack_folder.hpp"
#include "platform/content/pack_loader.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"

namespace Platform {

namespace {

// Loads `names` (with what they reference) in one all-or-nothing step; the new files come back.
PackEntries LoadFiles(const PackFolder& folder, const PackEntries& loaded,
                      const std::vector<std::string>& names, std::vector<ContentIssue> issues) {
    PackLoader loader(folder, loaded);
    for (const std::string& name : names) loader.Load(name);
    std::vector<ContentIssue> found = loader.TakeIssues();
    // Issues the caller already had, such as those from listing the folder, come first and fail
    // the batch even when every file loads.
    issues.insert(issues.end(), found.begin(), found.end());
    if (!issues.empty()) throw ContentError(std::move(issues));
    return loader.TakeLoaded();
}

}  // namespace

struct Resources::Impl {
    std::optional<PackFolder> folder;
    std::filesystem::path none;
    PackEntries entries;

    void LoadAll(const std::vector<std::string>& names, std::vector<ContentIssue> issues = {}) {
        // LoadFiles throws before merge starts. Merging moves map nodes without relocating
        // existing ones, so entry pointers handed out earlier stay valid.
        if (folder) entries.merge(LoadFiles(*folder, entries, names, std::move(issues)));
    }

    // The entry of `name`, loading it on first use; null when there is no such file.
    const PackEntry* Find(std::string_view name) {
        if (auto it = entries.find(name); it != entries.end()) return &it->second;
        if (!folder) return nullptr;
        const PackFolder::Lookup found = folder->FindFile(name);
        if (found.status == PackFolder::Status::Rejected)
            throw ContentError({{PackFolder::FileOf(name), "", found.problem}});
        if (found.status == PackFolder::Status::Absent) return nullptr;
        LoadAll({std::string(name)});
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : &it->second;
    }
};

Resources::Resources() : impl_(std::make_unique<Impl>()) {}

Resources::~Resources() = default;

Resources& Resources::Current() {
    return CurrentService(&EngineServices::resources, "Resources");
}

void Resources::Mount(const std::filesystem::path& dir) {
    PackFolder folder(dir);
    // Mounting the same canonical folder again keeps what is loaded.
    if (impl_->folder && impl_->folder->root() == folder.root()) return;
    Unload();
    impl_->folder.emplace(std::move(folder));
}

void Resources::LoadPack(const std::filesystem::path& dir) {
    PackFolder folder(dir);
    const bool same = impl_->folder && impl_->folder->root() == folder.root();
    const PackEntries none;
    std::vector<ContentIssue> issues;
    const std::vector<std::string> names = folder.ListNames("", issues);
    // Files already loaded are reused only for the same folder; otherwise an equal name from the
    // old pack would stand in for the new pack's file. The old pack is still untouched here, so a
    // failure keeps it mounted.
    PackEntries loaded = LoadFiles(folder, same ? impl_->entries : none, names, std::move(issues));
    if (!same) {
        Unload();
        impl_->folder.emplace(std::move(folder));
    }
    impl_->entries.merge(loaded);
}

bool Resources::mounted() const {
    return impl_->folder.has_value();
}

const std::filesystem::path& Resources::root() const {
    return impl_->folder ? impl_->folder->root() : impl_->none;
}

Object* Resources::LoadObject(std::string_view name) {
    const PackEntry* e = impl_->Find(name);
    if (!e) return nullptr;
    switch (e->kind) {
        case PackFileKind::Asset:
            return e->asset.get();
        case PackFileKind::Template:
            return e->roots.front().get();
        // A scene may have several roots, so no single object can stand for it.
        case PackFileKind::Scene:
            return nullptr;
    }
    return nullptr;
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view folder) {
    std::vector<Object*> out;
    if (!impl_->folder) return out;
    std::vector<ContentIssue> issues;
    const std::vector<std::string> names = impl_->folder->ListNames(folder, issues);
    std::vector<std::string> missing;
    for (const std::string& n : names)
        if (impl_->entries.find(n) == impl_->entries.end()) missing.push_back(n);
    // Runs even with nothing missing when listing found issues, so that they are thrown instead of
    // dropped. Loading all missing names in one batch reports their errors together.
    if (!missing.empty() || !issues.empty()) impl_->LoadAll(missing, std::move(issues));
    for (const std::string& n : names)
        if (Object* o = LoadObject(n)) out.push_back(o);
    return out;
}

SceneObject* Resources::LoadTemplate(std::string_view name) {
    const PackEntry* e = impl_->Find(name);
    return e && e->kind == PackFileKind::Template ? e->roots.front().get() : nullptr;
}

bool Resources::PrepareScene(std::string_view name) {
    const PackEntry* e = impl_->Find(name);
    return e && e->kind == PackFileKind::Scene;
}

std::vector<SceneObject*> Resources::SceneRoots(std::string_view name) {
    std::vector<SceneObject*> roots;
    if (const PackEntry* e = impl_->Find(name); e && e->kind == PackFileKind::Scene)
        for (const auto& root : e->roots) roots.push_back(root.get());
    return roots;
}

Scene* Resources::LoadScene(std::string_view name, Engine& engine) {
    const PackEntry* e = impl_->Find(name);
    if (!e || e->kind != PackFileKind::Scene) return nullptr;
    const std::size_t slash = name.rfind('/');
    // "Levels/Level 01" has its last slash at 6, so the scene is named "Level 01"; a name without
    // a slash is used whole.
    Scene& scene =
        engine.CreateScene(std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
    // Objects that creation callbacks make without a parent belong to the new scene.
    engine.SetActiveScene(scene);

    // One map across all roots, so that references between roots point into the new scene.
    Lifecycle::CloneMap map;
    // Three passes in a fixed order: clone every root to complete the map, then remap and attach
    // each clone, then activate. Remapping earlier would miss targets in roots not yet cloned.
    std::vector<std::unique_ptr<SceneObject>> clones;
    clones.reserve(e->roots.size());
    for (const auto& root : e->roots) clones.push_back(Lifecycle::CloneTree(*root, map));
    std::vector<Ref<SceneObject>> attached;
    attached.reserve(clones.size());
    for (auto& clone : clones) {
        Lifecycle::RemapReferences(*clone, map);
        attached.emplace_back(Lifecycle::Attach(std::move(clone), &scene, nullptr));
    }
    // A callback may destroy an object later in the list, so each is held by Ref and skipped once
    // it reads as none.
    for (const Ref<SceneObject>& o : attached)
        if (SceneObject* live = o.get()) Lifecycle::ActivateIfNeeded(*live);
    return &scene;
}

std::vector<std::string> Resources::loadedNames() const {
    std::vector<std::string> out;
    out.reserve(impl_->entries.size());
    for (const auto& [name, entry] : impl_->entries) out.push_back(name);
    return out;
}

void Resources::Unload() {
    // The folder stays mounted, so the next lookup reads its file again.
    impl_->entries.clear();
}

}  // namespace Platform
