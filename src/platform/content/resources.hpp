#pragma once
// The resource store: data assets, templates and scenes of one content pack, by name.
//
//     Resources store;
//     store.LoadPack("content/default");      // or Mount() and let files load on first use
//     Engine engine({.resources = &store});
//     auto* settings = Resources::Current().Load<GlobalSettings>("Global Settings");
//     auto sounds = Resources::Current().LoadAll<SoundData>("Sounds/SoundDatas/");
//
// A name is the file's path inside the pack without ".json"; an asset's own name() is the file's
// stem. Data assets are created once and shared read-only; templates are detached object trees
// owned by the store. Loading is all or nothing: a pack, or one asset with every file it
// references, either loads completely or throws ContentError listing every error found, and the
// store is left as it was. The file format is described in pack_loader.hpp and field_reader.hpp.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {

class Engine;
class Scene;

class Resources {
  public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The store installed in the current engine; throws ServiceMissingError when none is.
    static Resources& Current();

    // Uses `dir` as the pack; files load on first use. Mounting another folder unloads everything.
    // Throws ContentError when the folder does not exist.
    void Mount(const std::filesystem::path& dir);
    // Mounts `dir` and loads every file in it.
    void LoadPack(const std::filesystem::path& dir);
    bool mounted() const;
    // The canonical pack folder; empty when nothing is mounted.
    const std::filesystem::path& root() const;

    // The asset `name` when it exists and is a T; null otherwise. T may also be SceneObject (a
    // template's root) or a component type (that component on a template's root).
    template <class T>
    T* Load(std::string_view name);
    // Every T under `folder` (subfolders included), sorted by name.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder);

    // The root of the template `name`, or null. The store owns it; Instantiate clones it.
    SceneObject* LoadTemplate(std::string_view name);
    // Instantiates the scene `name` into a new scene of `engine` named after the file's stem, and
    // makes it the active scene. Every object exists before any creation callback runs; the
    // callbacks then run object by object in file order. Null when there is no such scene.
    Scene* LoadScene(std::string_view name, Engine& engine);
    // Loads the scene file `name` without instantiating it; false when there is no such scene.
    bool PrepareScene(std::string_view name);
    // The root objects of the scene file `name` as loaded, never instantiated (for checks that
    // read a scene's content); empty when there is no such scene.
    std::vector<SceneObject*> SceneRoots(std::string_view name);

    // The data asset or template root `name`, loaded on first use; null when absent.
    Object* LoadObject(std::string_view name);
    std::vector<Object*> LoadAllObjects(std::string_view folder);

    // Names of the files loaded so far, sorted.
    std::vector<std::string> loadedNames() const;
    // Frees every loaded file. References to its objects read as none.
    void Unload();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

template <class T>
T* Resources::Load(std::string_view name) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return LoadTemplate(name);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        SceneObject* root = LoadTemplate(name);
        return root ? root->GetComponent<T>() : nullptr;
    } else {
        static_assert(std::is_base_of_v<Asset, T>,
                      "Load<T> takes a data asset, SceneObject or component type");
        return dynamic_cast<T*>(LoadObject(name));
    }
}

template <class T>
std::vector<T*> Resources::LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAllObjects(folder)) {
        if constexpr (std::is_same_v<T, SceneObject> || std::is_base_of_v<Asset, T>) {
            if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
        } else {
            static_assert(std::is_base_of_v<Component, T>,
                          "LoadAll<T> takes a data asset, SceneObject or component type");
            if (auto* root = dynamic_cast<SceneObject*>(o))
                if (T* t = root->GetComponent<T>()) out.push_back(t);
        }
    }
    return out;
}

}  // namespace Platform
