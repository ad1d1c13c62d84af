#pragma once
// Checks of what the code relies on beyond what a field's type says: bounds, references that must
// be set, lists that must not be empty, unique names, files that must exist. The game registers
// them beside its types:
//
//     void CheckGun(const GunData& gun, Platform::FieldProblems& p) {
//         p.RequireRange("magazineSize", gun.magazineSize, 1, 1000);
//     }
//     Platform::ContentChecks::ForType<GunData>(&CheckGun);
//     Platform::ContentChecks::ForPack(&CheckRequiredFiles);
//
// The loader runs the per-type checks on every data asset and component it reads, so a broken
// value fails loading (at boot as in `validate`) with the file, the field and the rule; pack checks
// look across files and run once a whole pack has loaded (`validate`, autoplay's boot).
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"

namespace Platform {

// Where a per-type check reports; every problem names a field of the object being checked.
class FieldProblems {
  public:
    virtual ~FieldProblems() = default;
    // `field` as the file spells it, list positions after '/': "prefab", "Levels/2".
    virtual void Fail(std::string_view field, std::string_view message) = 0;
    // Files every message of a type's own check function under `field`.
    void FailAll(std::string_view field, const std::vector<std::string>& messages) {
        for (const std::string& m : messages) Fail(field, m);
    }

    template <class T>
    void RequireSet(std::string_view field, const Ref<T>& ref) {
        if (!ref) Fail(field, "must be set; the game uses it");
    }
    template <class List>
    void RequireNotEmpty(std::string_view field, const List& list) {
        if (list.empty()) Fail(field, "must not be empty; the game takes its entries");
    }
    // Every entry of a list of references is set.
    template <class T>
    void RequireEntriesSet(std::string_view field, const std::vector<Ref<T>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) Fail(Entry(field, i), "must be set; the game uses every entry");
    }
    void RequireRange(std::string_view field, std::int64_t value, std::int64_t min, std::int64_t max);
    void RequireRange(std::string_view field, double value, double min, double max);
    // No two entries of `names` are equal; `names[i]` belongs to `Entry(list, i)/nameField`. Empty
    // names are left to the caller (an unset entry has none).
    void RequireUnique(std::string_view list, std::string_view nameField,
                       const std::vector<std::string>& names);

    // "Levels/2"
    static std::string Entry(std::string_view list, std::size_t index);
};

// Where a pack check reports; every problem names a file of the pack.
class PackProblems {
  public:
    PackProblems(Resources& store, std::vector<ContentIssue>& issues) : store_(store), issues_(issues) {}
    Resources& store() { return store_; }

    // A problem in the file of the asset `name` ("Level Settings"), at `pointer` inside it.
    void Fail(std::string_view name, std::string pointer, std::string message);

    // The data asset `name`, reported when it is missing or of another type.
    template <class T>
    T* RequireAsset(std::string_view name) {
        Object* found = store_.LoadObject(name);
        T* asset = dynamic_cast<T*>(found);
        if (!asset) ReportMissing(name, TypeRegistry::Of<T>().name, found);
        return asset;
    }
    // The scene `name`; reported when there is none.
    bool RequireScene(std::string_view name);

    // Every data asset of type T under `folder` (as Resources::LoadAll) with its name.
    template <class T>
    std::vector<std::pair<std::string, T*>> AssetsUnder(std::string_view folder) {
        std::vector<std::pair<std::string, T*>> out;
        for (const std::string& name : store_.loadedNames())
            if (name.starts_with(folder))
                if (T* asset = dynamic_cast<T*>(store_.LoadObject(name))) out.emplace_back(name, asset);
        return out;
    }

    // Every component T of the pack's templates and scenes, with the name of its file.
    template <class T>
    std::vector<std::pair<std::string, T*>> ComponentsEverywhere() {
        std::vector<std::pair<std::string, T*>> out;
        auto collect = [&](const std::string& name, SceneObject& root) {
            for (T* c : root.GetComponentsInChildren<T>(true)) out.emplace_back(name, c);
        };
        for (const std::string& name : store_.loadedNames()) {
            if (auto* root = dynamic_cast<SceneObject*>(store_.LoadObject(name)))
                collect(name, *root);
            else
                for (SceneObject* sceneRoot : store_.SceneRoots(name)) collect(name, *sceneRoot);
        }
        return out;
    }

  private:
    void ReportMissing(std::string_view name, std::string_view type, Object* found);
    Resources& store_;
    std::vector<ContentIssue>& issues_;
};

class ContentChecks {
  public:
    template <class T>
    using TypeCheck = void (*)(const T&, FieldProblems&);
    using PackCheck = void (*)(PackProblems&);

    // Registers a check for every object that is a T (derived types included). Registering the
    // same function again changes nothing.
    template <class T>
    static void ForType(TypeCheck<T> check) {
        AddTypeCheck(std::type_index(typeid(T)), reinterpret_cast<void (*)()>(check), &Run<T>);
    }
    static void ForPack(PackCheck check);

  private:
    using Runner = void (*)(const Object&, FieldProblems&, void (*)());
    struct TypeEntry {
        std::type_index type;
        void (*check)();
        Runner run;
    };

  public:
    // Every check registered at one moment. Restore puts them back and drops whatever was
    // registered since, so that a process running many independent sessions (a test runner)
    // keeps each session's registrations to that session.
    class Registered {
      private:
        friend class ContentChecks;
        std::vector<TypeEntry> types;
        std::vector<PackCheck> packs;
    };
    static Registered Save();
    static void Restore(Registered registered);

    // Replaces the registered pack checks while it lives (for tests of packs that are not the
    // game's).
    class ScopedPackChecks {
      public:
        explicit ScopedPackChecks(std::vector<PackCheck> checks);
        ~ScopedPackChecks();
        ScopedPackChecks(const ScopedPackChecks&) = delete;
        ScopedPackChecks& operator=(const ScopedPackChecks&) = delete;

      private:
        std::vector<PackCheck> saved_;
    };

    // Leaves no check of either kind registered while it lives (for tests of types read outside
    // the game's rules); what was registered comes back when it ends.
    class ScopedNoChecks {
      public:
        ScopedNoChecks();
        ~ScopedNoChecks();
        ScopedNoChecks(const ScopedNoChecks&) = delete;
        ScopedNoChecks& operator=(const ScopedNoChecks&) = delete;

      private:
        Registered saved_;
    };

    // Runs every per-type check that applies to `object`.
    static void CheckObject(const Object& object, FieldProblems& problems);
    // Runs every pack check on a loaded pack; the problems found, sorted by file.
    static std::vector<ContentIssue> CheckPack(Resources& store);

  private:
    template <class T>
    static void Run(const Object& object, FieldProblems& problems, void (*check)()) {
        if (const T* t = dynamic_cast<const T*>(&object)) reinterpret_cast<TypeCheck<T>>(check)(*t, problems);
    }
    static void AddTypeCheck(std::type_index type, void (*check)(), Runner run);
    static std::vector<TypeEntry>& TypeChecks();
};

}  // namespace Platform
