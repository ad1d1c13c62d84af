/*
 * Supplies the assets and components that the pack tests read from JSON, plus helpers to register
 * them and to locate fixture packs. Each type passes its fields to a visitor under the key used in
 * the JSON, so those strings must match the pack files and the expected error texts. RegisterTypes
 * has to run before a pack that uses these types is loaded.
 */
#pragma once
// Small component and asset types for the content-pack tests, registered under names of their own.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "support/temp_pack.hpp"

namespace packtest {

enum class Kind { Normal, Bonus, Tutorial };

}  // namespace packtest

// Specialized at global scope because packtest does not enclose Platform, where the primary
// template lives.
template <>
struct Platform::EnumNames<packtest::Kind> {
    static constexpr const char* typeName = "Kind";
    // Must stay in enumerator order: the tests expect 2 to read as Tutorial and 3 to be rejected
    // as outside 0..2.
    static constexpr std::array names = std::to_array<std::string_view>({"Normal", "Bonus", "Tutorial"});
};

namespace packtest {

using namespace Platform;

// A plain record without a type name of its own; inside a list its errors are located by index, as
// in PackData.waves[1].
struct Wave {
    int count = 0;
    float delay = 0.5f;
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("delay", delay);
    }
};

class PackData : public Asset {
  public:
    Kind kind = Kind::Normal;
    // The default differs from zero so that a test can tell an absent key from a field that was
    // cleared.
    int coins = 10;
    float ratio = 0.25f;
    double precise = 0.0;
    bool flag = false;
    std::string title;
    Vector2 range{0.4f, 1.0f};
    Vector3 offset;
    Vector4 extra;
    Quaternion turn;
    Color tint = Color::white();
    std::vector<int> numbers;
    std::vector<Wave> waves;
    Ref<SceneObject> prefab;
    Ref<PackData> next;
    std::vector<Ref<PackData>> list;
    void Reflect(FieldVisitor& v) override {
        v("kind", kind);
        v("coins", coins);
        v("ratio", ratio);
        v("precise", precise);
        v("flag", flag);
        v("title", title);
        v("range", range);
        v("offset", offset);
        v("extra", extra);
        v("turn", turn);
        v("tint", tint);
        v("numbers", numbers);
        v("waves", waves);
        v("prefab", prefab);
        v("next", next);
        v("list", list);
    }
};

class PackOther : public Asset {
  public:
    int value = 0;
    void Reflect(FieldVisitor& v) override { v("value", value); }
};

class PackMover : public Component {
  public:
    float speed = 1.0f;
    std::string label;
    Ref<PackMover> partner;
    void Reflect(FieldVisitor& v) override {
        v("speed", speed);
        v("label", label);
        v("partner", partner);
    }
};

// Records, when it is created, what its references already see.
class PackLinker : public Component {
  public:
    std::string label;
    Ref<PackMover> target;
    Ref<Transform> anchor;
    Ref<SceneObject> object;
    Ref<PackData> data;
    // Shared by all instances; null turns recording off. The vector belongs to the test, which
    // must reset this before the vector dies.
    static std::vector<std::string>* trace;
    void Reflect(FieldVisitor& v) override {
        v("label", label);
        v("target", target);
        v("anchor", anchor);
        v("object", object);
        v("data", data);
    }
    void Awake() override {
        // With label "brain" and a target labelled "rat" this records "brain->rat"; without a
        // target, the label alone.
        if (trace) trace->push_back(label + (target ? "->" + target->label : std::string()));
    }
};
// Inline so that several test sources can include this header without duplicate definitions.
inline std::vector<std::string>* PackLinker::trace = nullptr;

inline void RegisterTypes() {
    TypeRegistry::Register<PackData>("PackData");
    TypeRegistry::Register<PackOther>("PackOther");
    TypeRegistry::Register<PackMover>("PackMover");
    TypeRegistry::Register<PackLinker>("PackLinker");
}

// Does not check that the folder exists; tests use the name "missing" to get a path to nothing.
inline std::filesystem::path FixturePack(const std::string& name) {
    return std::filesystem::path(RATSHOT_SOURCE_DIR) / "tests/data/packs" / name;
}

using TestSupport::TempPack;

}  // namespace packtest
