/*
 * Loads packs of JSON files into a content store and compares the assets, templates and scenes
 * that come out, or the errors reported, with expected values. Sound input comes from the fixture
 * folder "valid" and from small temporary packs; faulty input comes from temporary packs and the
 * fixture folder "broken". LoadPack reads a whole folder at once, while Mount leaves files unread
 * until a load call asks for them by name. One of the two has to run before names are looked up,
 * and the types must be registered before either. Faults arrive as a ContentError whose issues
 * hold a file, a JSON pointer and a message.
 */
#include "platform/content/resources.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "platform/content/content_checks.hpp"
#include "platform/content/layer_names.hpp"
#include "platform/content/pack_loader.hpp"
#include "platform/content/pack_test_types.hpp"
#include "platform/content/validate.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace Platform;
using namespace packtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// GoogleTest builds a new fixture object for each test, so assets loaded by one test are not seen
// by the next. The layer lookup is set through a free function and outlives the fixture, which is
// why SetUp clears it.
struct ResourcesTest : ::testing::Test {
    // These packs are not the game's: its pack-wide rules do not apply.
    ContentChecks::ScopedPackChecks noGameChecks{{}};
    // Declared after noGameChecks, so the checks are replaced before the store is built, and the
    // replacement ends after the store is gone, since members are destroyed in reverse order.
    Resources store;
    void SetUp() override {
        // Must come before a pack is read, because "$type" names are resolved against the
        // registered types. When several tests share a process this runs once per test, so
        // registering has to tolerate repetition.
        RegisterTypes();
        SetLayerNameLookup(nullptr);  // nor its layer names, unless a test sets a table
    }
};

// Reduces assets to their titles in the order given, so a matcher can check content and order
// together and print readable text when it fails. The pointers are followed unchecked, so the list
// must hold no null.
std::vector<std::string> TitlesOf(const std::vector<PackData*>& assets) {
    std::vector<std::string> out;
    for (const PackData* a : assets) out.push_back(a->title);
    return out;
}

// ---------------------------------------------------------------- a valid pack

TEST_F(ResourcesTest, DataAssetReadsEveryKindOfField) {
    store.LoadPack(FixturePack("valid"));
    // An asset's name is its path inside the pack without ".json", spaces included; the title is
    // an ordinary field with its own value.
    PackData* s = store.Load<PackData>("Global Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Global Settings");
    EXPECT_EQ(s->kind, Kind::Bonus);
    EXPECT_EQ(s->coins, 250);
    EXPECT_FLOAT_EQ(s->ratio, 0.5f);
    EXPECT_DOUBLE_EQ(s->precise, 0.125);
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->title, "Rat cellar");
    EXPECT_EQ(s->range, (Vector2{0.2f, 0.8f}));
    EXPECT_EQ(s->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(s->extra, (Vector4{1, 2, 3, 4}));
    // Compared by the angle between the rotations, because q and -q describe the same rotation and
    // building one from Euler angles rounds. Comparing components would be too strict.
    EXPECT_NEAR(Quaternion::Angle(s->turn, Quaternion::Euler(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->tint.r, 1.0f);
    // An eight-bit channel is divided by 255, not 256: 128 becomes about 0.502 and 64 about 0.251.
    EXPECT_FLOAT_EQ(s->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(s->tint.b, 0.0f);
    EXPECT_FLOAT_EQ(s->tint.a, 64.0f / 255.0f);
    EXPECT_THAT(s->numbers, ElementsAre(3, 1, 2));
    // ASSERT ends the test on a wrong size, since indexing past the end of the vector below would
    // be undefined behaviour.
    ASSERT_EQ(s->waves.size(), 2u);
    EXPECT_EQ(s->waves[0].count, 4);
    EXPECT_FLOAT_EQ(s->waves[0].delay, 0.5f);  // absent: the default stays
    EXPECT_FLOAT_EQ(s->waves[1].delay, 1.5f);

    // References to other files: a template root and data assets, shared rather than copied.
    PackData* first = store.Load<PackData>("Levels/Level 01");
    PackData* second = store.Load<PackData>("Levels/Level 02");
    EXPECT_EQ(s->prefab.get(), store.LoadTemplate("Prefabs/Crate"));
    EXPECT_EQ(s->next.get(), first);
    ASSERT_EQ(s->list.size(), 3u);
    EXPECT_EQ(s->list[0].get(), second);
    // An empty reference keeps its place in the list, so the one after it stays at index 2 and
    // does not move up.
    EXPECT_EQ(s->list[1].get(), nullptr);
    EXPECT_EQ(s->list[2].get(), first);

    // Enumerations by number, three-part colours and quaternions.
    EXPECT_EQ(first->kind, Kind::Tutorial);
    // The missing fourth component is filled in as an alpha of 1.
    EXPECT_EQ(first->tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_NEAR(Quaternion::Angle(second->turn, Quaternion::Euler(0, 0, 90)), 0.0f, 1e-3f);
    // Untouched fields keep their defaults.
    EXPECT_EQ(first->coins, 10);
}

TEST_F(ResourcesTest, AbsentOrMistypedAssetsReadAsNone) {
    store.LoadPack(FixturePack("valid"));
    EXPECT_EQ(store.Load<PackData>("Nope"), nullptr);
    // The asset exists but is a PackData, so asking for another type gives null and does not
    // throw. The same holds below for a template asked for as data and for a scene asked for as a
    // template.
    EXPECT_EQ(store.Load<PackOther>("Global Settings"), nullptr);
    EXPECT_EQ(store.Load<SceneObject>("Global Settings"), nullptr);
    EXPECT_EQ(store.Load<PackData>("Prefabs/Crate"), nullptr);
    EXPECT_EQ(store.LoadTemplate("SampleScene"), nullptr);
    // Loading twice gives the same object, which is what lets other tests check sharing by
    // comparing pointers.
    EXPECT_EQ(store.Load<PackData>("Global Settings"), store.Load<PackData>("Global Settings"));
}

TEST_F(ResourcesTest, AssetsMayReferenceEachOther) {
    store.Mount(FixturePack("valid"));
    PackData* first = store.Load<PackData>("Levels/Level 01");
    ASSERT_NE(first, nullptr);
    // Tests whether the reference is set at all before the next lines follow it.
    ASSERT_TRUE(first->next);
    EXPECT_EQ(first->next->title, "second");
    // Level 01 names Level 02 as next, and Level 02 names Level 01. The loader has to get through
    // this cycle without endless recursion, and the second hop must end at the very object that
    // was first returned, not at another copy.
    EXPECT_EQ(first->next->next.get(), first);
}

TEST_F(ResourcesTest, MountedPackLoadsOnlyWhatIsAskedForAndItsDependencies) {
    store.Mount(FixturePack("valid"));
    // Mounting alone puts nothing in the store.
    EXPECT_TRUE(store.loadedNames().empty());
    ASSERT_NE(store.Load<PackData>("Levels/Level 01"), nullptr);
    // Level 02 was not asked for; it came along because Level 01 refers to it.
    EXPECT_THAT(store.loadedNames(), ElementsAre("Levels/Level 01", "Levels/Level 02"));
    ASSERT_NE(store.Load<PackData>("Global Settings"), nullptr);
    // The request adds Global Settings and the crate it refers to, while the two levels were
    // already there. ElementsAre checks order as well: the names come back sorted, not in the
    // order of loading, so Global Settings is first although it was loaded last.
    EXPECT_THAT(store.loadedNames(),
                ElementsAre("Global Settings", "Levels/Level 01", "Levels/Level 02", "Prefabs/Crate"));
}

TEST_F(ResourcesTest, LoadAllIsTypedRecursiveAndSortedByName) {
    store.Mount(FixturePack("valid"));
    // The order follows asset names, not titles: Extra/Smoke sorts before GunImpact, so "smoke"
    // precedes "impact". Subfolders are included, and the closing slash may be left out, as in the
    // next call.
    EXPECT_THAT(TitlesOf(store.LoadAll<PackData>("PoolObject/Datas/")),
                ElementsAre("blood", "smoke", "impact"));  // Blood, Extra/Smoke, GunImpact
    // The same folder holds assets of two types. Those of the other type are passed over silently,
    // so each call returns its own share.
    const auto others = store.LoadAll<PackOther>("PoolObject/Datas");
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]->value, 7);
    // A folder with no matching asset gives an empty list, not an error. A folder name that leaves
    // the pack is treated differently and throws.
    EXPECT_TRUE(store.LoadAll<PackData>("Sounds/SoundDatas/").empty());
    EXPECT_EQ(store.LoadAll<SceneObject>("Prefabs").size(), 1u);
}

TEST_F(ResourcesTest, TemplateResolvesReferencesInsideItsFile) {
    store.LoadPack(FixturePack("valid"));
    SceneObject* crate = store.LoadTemplate("Prefabs/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isTemplate());
    EXPECT_EQ(crate->name(), "Crate");  // a template root is named after its file
    EXPECT_EQ(crate->tag(), "Barrel");
    EXPECT_EQ(crate->layer(), 8);
    SceneObject* lid = crate->FindChild("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->transform().localPosition(), (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(lid->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(Quaternion::Angle(lid->transform().localRotation(), Quaternion::Euler(90, 0, 0)), 0.0f,
                1e-3f);
    EXPECT_FALSE(lid->FindChild("Hinge")->activeSelf());

    std::vector<PackMover*> movers;
    lid->GetComponents(movers);
    // Needed before movers[0] and movers[1] are used; the order of the list is the order of the
    // components on the object.
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_TRUE(movers[0]->enabled());
    EXPECT_FALSE(movers[1]->enabled());
    EXPECT_EQ(movers[0]->partner.get(), movers[1]);  // "#$id" picks the second of two movers

    auto* linker = crate->GetComponent<PackLinker>();
    ASSERT_NE(linker, nullptr);
    // The field's type decides what a reference yields: target gets a component, anchor a
    // transform and object the scene object itself, although all three lead to Lid or its child.
    EXPECT_EQ(linker->target.get(), movers[1]);
    EXPECT_EQ(linker->anchor.get(), &lid->transform());
    EXPECT_EQ(linker->object.get(), lid->FindChild("Hinge"));
    EXPECT_EQ(linker->data.get(), store.Load<PackData>("Levels/Level 01"));

    // Load<Component> finds the component on a template's root.
    EXPECT_EQ(store.Load<PackLinker>("Prefabs/Crate"), linker);
    // The movers sit on Lid, and the search covers the root alone, so the answer is null.
    EXPECT_EQ(store.Load<PackMover>("Prefabs/Crate"), nullptr);

    // Instances point into themselves; shared assets stay shared.
    Engine engine;
    SceneObject* copy = Instantiate(*crate);
    auto* copied = copy->GetComponent<PackLinker>();
    SceneObject* copiedLid = copy->FindChild("Lid");
    EXPECT_EQ(copied->anchor.get(), &copiedLid->transform());
    // The copied target belongs to an object whose parent is the copy, which shows that the
    // reference was redirected from the template's lid to the new one. Had it been copied as it
    // stood, changing an instance would change the template.
    EXPECT_EQ(copied->target->gameObject().parent(), copy);
    EXPECT_EQ(copied->data.get(), linker->data.get());
}

TEST_F(ResourcesTest, LayerNamesGoThroughTheLookup) {
    TempPack pack(TempPack::Files{{"Rat.json", R"({"$template": {"layer": "Rat"}})"}});
    // Answers 9 for "Rat" and -1 for other names. It has to be set before the template is read,
    // because the name is turned into a number while the file is loaded.
    SetLayerNameLookup([](std::string_view name) { return name == "Rat" ? 9 : -1; });
    store.Mount(pack.dir());
    SceneObject* rat = store.LoadTemplate("Rat");
    // The lookup is shared by the whole process, so it is cleared before the first assertion that
    // can leave the test early.
    SetLayerNameLookup(nullptr);
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->layer(), 9);
}

TEST_F(ResourcesTest, SceneExistsWholeBeforeCreationCallbacksRunInFileOrder) {
    std::vector<std::string> trace;
    // A static pointer to a local vector, into which the linkers write as they are created. It is
    // set back to null once the scene is loaded, so that later callbacks cannot write to a vector
    // that no longer exists.
    PackLinker::trace = &trace;
    store.LoadPack(FixturePack("valid"));
    Engine engine;
    // Gives the engine another scene first, so the checks below can tell that the loaded scene
    // takes over as the active one.
    Scene& boot = engine.CreateScene("Boot");
    Scene* scene = store.LoadScene("SampleScene", engine);
    PackLinker::trace = nullptr;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "SampleScene");
    EXPECT_EQ(&engine.activeScene(), scene);
    // No root of the loaded file may end up in the scene that was there before.
    EXPECT_EQ(boot.rootCount(), 0);
    // The brain (first root) already sees the rat of the second root when it is created.
    EXPECT_THAT(trace, ElementsAre("brain->rat", "ratlink->rat"));

    auto* brain = scene->FindObject("Brain")->GetComponent<PackLinker>();
    SceneObject* rat = scene->FindObject("World/Rat");
    ASSERT_NE(rat, nullptr);
    // Unlike the roots of "$template" files, objects read from a scene file are live ones, active
    // in the hierarchy and visible to searches.
    EXPECT_FALSE(rat->isTemplate());
    EXPECT_TRUE(rat->activeInHierarchy());
    EXPECT_EQ(brain->target.get(), rat->GetComponent<PackMover>());
    // The crate template was loaded as well and has two movers on its lid, but the search finds
    // the one in the scene: templates do not take part.
    EXPECT_EQ(FindObjectOfType<PackMover>(), rat->GetComponent<PackMover>());
    // The name exists but is a data asset, so the result is null, as with the other mistyped
    // requests.
    EXPECT_EQ(store.LoadScene("Global Settings", engine), nullptr);
}

// ---------------------------------------------------------------- broken packs

struct BrokenCase {
    // Shown by SCOPED_TRACE when a check fails, so it should identify the case by itself.
    const char* what;
    // Maps a path inside the pack to the text written there.
    std::map<std::string, std::string> files;
    std::string file;
    // Compared exactly. It is empty where the fault concerns the file as a whole, such as a
    // missing "$type" or a syntax error.
    std::string pointer;
    std::string message;  // a part of the message
};

// Give each entry a single fault, because the test asserts exactly one issue. List positions in a
// pointer count from 0, so "/waves/1/cuont" is in the second wave. A bad reference is reported at
// its field, not at the "$ref" or "$asset" inside it. Parser messages count lines and columns from
// 1 and give the end of the offending text: in the second line of the "precise" case, 1e999 fills
// columns 13 to 17, hence column 17; for the duplicate "coins", column 8 is the closing quote of
// the repeated key.
const BrokenCase kBrokenCases[] = {
    {"wrong type",
     {{"Rat.json", R"({"$template": {"components": [{"$type": "PackMover", "speed": "fast"}]}})"}},
     "Rat.json",
     "/$template/components/0/speed",
     "PackMover.speed: expected a number, got \"fast\""},
    {"unknown enumeration name",
     {{"Levels/Level 01.json", R"({"$type": "PackData", "kind": "Bonsu"})"}},
     "Levels/Level 01.json",
     "/kind",
     "PackData.kind: unknown enumeration value 'Bonsu' for Kind (expected one of Normal, Bonus, Tutorial)"},
    {"enumeration number out of range",
     {{"A.json", R"({"$type": "PackData", "kind": 3})"}},
     "A.json",
     "/kind",
     "out of range for Kind (0..2)"},
    {"dangling reference",
     {{"Rat.json",
       R"({"$template": {"name": "Rat", "children": [{"name": "Head"}],
           "components": [{"$type": "PackLinker", "target": {"$ref": "Rat/Haed#PackMover"}}]}})"}},
     "Rat.json",
     "/$template/components/0/target",
     "PackLinker.target: dangling reference 'Rat/Haed#PackMover': no object 'Haed' under 'Rat'"},
    {"reference to an object without the component",
     {{"Rat.json",
       R"({"$template": {"name": "Rat", "children": [{"name": "Head"}],
           "components": [{"$type": "PackLinker", "target": {"$ref": "Rat/Head"}}]}})"}},
     "Rat.json",
     "/$template/components/0/target",
     "dangling reference 'Rat/Head': 'Rat/Head' has no PackMover"},
    {"ambiguous reference",
     {{"Rat.json",
       R"({"$template": {"name": "Rat", "children": [{"name": "Leg"}, {"name": "Leg"}],
           "components": [{"$type": "PackLinker", "object": {"$ref": "Rat/Leg"}}]}})"}},
     "Rat.json",
     "/$template/components/0/object",
     "ambiguous reference 'Rat/Leg': 2 objects named 'Leg' under 'Rat'"},
    {"reference of the wrong type",
     {{"Rat.json",
       R"({"$template": {"name": "Rat", "components": [{"$type": "PackLinker", "target": {"$ref": "Rat#PackLinker"}}]}})"}},
     "Rat.json",
     "/$template/components/0/target",
     "expected a reference to PackMover, got PackLinker 'Rat'"},
    {"unknown component type",
     {{"Rat.json", R"({"$template": {"components": [{"$type": "Rta"}]}})"}},
     "Rat.json",
     "/$template/components/0/$type",
     "unknown type 'Rta'"},
    {"unknown asset type",
     {{"A.json", R"({"$type": "PackDat"})"}},
     "A.json",
     "/$type",
     "unknown type 'PackDat'"},
    {"unknown field",
     {{"Rat.json", R"({"$template": {"components": [{"$type": "PackMover", "sped": 2}]}})"}},
     "Rat.json",
     "/$template/components/0/sped",
     "unknown field 'sped' for PackMover"},
    {"unknown field in a record inside a list",
     {{"A.json", R"({"$type": "PackData", "waves": [{"count": 1}, {"cuont": 2}]})"}},
     "A.json",
     "/waves/1/cuont",
     "unknown field 'cuont' for PackData.waves[1]"},
    {"wrong type in a list",
     {{"A.json", R"({"$type": "PackData", "numbers": [1, 2.5]})"}},
     "A.json",
     "/numbers/1",
     "PackData.numbers[1]: expected an integer, got 2.5"},
    {"vector of the wrong size",
     {{"Rat.json", R"({"$template": {"position": [1, 2]}})"}},
     "Rat.json",
     "/$template/position",
     "expected [x, y, z], got an array of 2"},
    {"bad colour",
     {{"A.json", R"({"$type": "PackData", "tint": "#12345"})"}},
     "A.json",
     "/tint",
     "expected a colour"},
    {"unknown object key",
     {{"Rat.json", R"({"$template": {"childs": []}})"}},
     "Rat.json",
     "/$template/childs",
     "unknown key 'childs' for an object"},
    {"asset not found",
     {{"A.json", R"({"$type": "PackData", "next": {"$asset": "Levels/Nope"}})"}},
     "A.json",
     "/next",
     "PackData.next: asset 'Levels/Nope' not found"},
    {"name escaping the pack",
     {{"A.json", R"({"$type": "PackData", "next": {"$asset": "../Outside"}})"}},
     "A.json",
     "/next",
     "name '../Outside' escapes the pack"},
    {"absolute name",
     {{"A.json", R"({"$type": "PackData", "next": {"$asset": "/etc/passwd"}})"}},
     "A.json",
     "/next",
     "escapes the pack"},
    {"in-file reference from a data asset",
     {{"A.json", R"({"$type": "PackData", "prefab": {"$ref": "Rat"}})"}},
     "A.json",
     "/prefab",
     "a data asset holds no objects"},
    {"scene referenced as an asset",
     {{"A.json", R"({"$type": "PackData", "prefab": {"$asset": "Main"}})"},
      {"Main.json", R"({"$scene": {"objects": []}})"}},
     "A.json",
     "/prefab",
     "'Main' is a scene"},
    {"layer name without a layer table",
     {{"Rat.json", R"({"$template": {"layer": "Rat"}})"}},
     "Rat.json",
     "/$template/layer",
     "unknown layer 'Rat'"},
    {"not a content file", {{"A.json", R"({"title": "x"})"}}, "A.json", "", "expected a data asset"},
    {"invalid JSON",
     {{"A.json", "{\n  \"$type\": \"PackData\",\n  \"coins\": 3,\n}\n"}},
     "A.json",
     "",
     "malformed JSON at line 4, column 1"},
    {"number too large for a double",
     {{"A.json", "{\"$type\": \"PackData\",\n \"precise\": 1e999}"}},
     "A.json",
     "/precise",
     "malformed JSON at line 2, column 17: number overflow parsing '1e999'"},
    {"number too large for a double inside a vector",
     {{"Rat.json", R"({"$template": {"children": [{"position": [0, -1e999, 0]}]}})"}},
     "Rat.json",
     "/$template/children/0/position/1",
     "number overflow parsing '-1e999'"},
    {"vector component too large for a float",
     {{"Rat.json", R"({"$template": {"scale": [1, 1e39, 1]}})"}},
     "Rat.json",
     "/$template/scale/1",
     "object scale: number 1e+39 is out of range"},
    {"float field too large for a float",
     {{"A.json", R"({"$type": "PackData", "range": [0, 3.4028236e38]})"}},
     "A.json",
     "/range/1",
     "PackData.range: number 3.4028236e+38 is out of range"},
    {"duplicate key",
     {{"A.json", "{\"$type\": \"PackData\",\n \"coins\": 1,\n \"coins\": 2}"}},
     "A.json",
     "/coins",
     "malformed JSON at line 3, column 8: duplicate key 'coins'"},
    {"duplicate key in a component",
     {{"Rat.json", R"({"$template": {"components": [{"$type": "PackMover", "speed": 1, "speed": 2}]}})"}},
     "Rat.json",
     "/$template/components/0/speed",
     "duplicate key 'speed'"},
};

TEST_F(ResourcesTest, BrokenPacksNameTheFileThePositionAndTheField) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.what);
        TempPack pack(c.files);
        // A new store per case, so the check for emptiness below cannot be upset by an earlier
        // case.
        Resources fresh;
        try {
            fresh.LoadPack(pack.dir());
            // Reached when LoadPack returns normally. ADD_FAILURE records the failure without
            // leaving the function, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // Protects the access to issues()[0]. Being an ASSERT, it ends the whole test, so a
            // wrong count also skips the cases that follow.
            ASSERT_EQ(e.issues().size(), 1u) << e.what();
            const ContentIssue& issue = e.issues()[0];
            EXPECT_EQ(issue.file, c.file);
            EXPECT_EQ(issue.pointer, c.pointer);
            EXPECT_THAT(issue.message, HasSubstr(c.message));
        }
        // Loading a pack is all or nothing. In the case with Main.json that scene file is sound on
        // its own, yet it is not kept either.
        EXPECT_TRUE(fresh.loadedNames().empty());
    }
}

TEST_F(ResourcesTest, LargestFloatIsReadAsItself) {
    // As a double, 3.4028235e38 lies slightly above the largest float, about 3.40282347e38, yet it
    // rounds to it, so the range check must allow for rounding and not simply compare doubles. The
    // broken case 3.4028236e38 is past the halfway point and is refused. At the other end, 1e-45
    // is below the smallest denormal, about 1.4e-45, but nearer to it than to zero, so it rounds
    // up.
    TempPack pack(TempPack::Files{
        {"A.json", R"({"$type": "PackData", "ratio": 3.4028235e38, "range": [-3.4028235e38, 1e-45]})"}});
    store.LoadPack(pack.dir());
    const PackData* a = store.Load<PackData>("A");
    // Exact equality is meant here: a result one step away from the limit would be a wrong
    // conversion.
    EXPECT_EQ(a->ratio, std::numeric_limits<float>::max());
    EXPECT_EQ(a->range.x, -std::numeric_limits<float>::max());
    EXPECT_EQ(a->range.y, std::numeric_limits<float>::denorm_min());
}

// `depth` objects, each the only child of the one before.
std::string NestedTemplate(int depth) {
    std::string text = R"({"$template": )";
    // Both loops run depth - 1 times. For a depth of 3 this opens two objects named "o" around the
    // leaf, and the second loop closes them with two "]}".
    for (int i = 1; i < depth; ++i) text += R"({"name": "o", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 1; i < depth; ++i) text += "]}";
    // The last brace closes the outer object that holds "$template".
    return text + "}";
}

TEST_F(ResourcesTest, NestingIsBoundedWithAClearError) {
    {
        // Exactly at the limit, which must still load; the cases below start one level beyond it.
        TempPack pack(TempPack::Files{{"Deep.json", NestedTemplate(kMaxObjectDepth)}});
        store.LoadPack(pack.dir());
        const SceneObject* o = store.LoadTemplate("Deep");
        // Starts at 1 because the root counts as a level, as it does in NestedTemplate.
        int depth = 1;
        for (; o->childCount() > 0; o = o->child(0)) ++depth;
        EXPECT_EQ(depth, kMaxObjectDepth);
        EXPECT_EQ(o->name(), "leaf");
    }
    std::string pointer = "/$template";
    // Adds kMaxObjectDepth steps, which lead to the first object beyond the limit: the root is
    // level 1 and needs no step, so with a limit of 100 the 101st object lies 100 steps down.
    for (int i = 1; i < kMaxObjectDepth + 1; ++i) pointer += "/children/0";
    // Two separate limits are tested. A hundred nested objects need 99 "children" arrays and the
    // outer object besides, 200 JSON levels in all, so they stay under 512 and the object limit is
    // the one that applies. With 10000 objects the JSON limit is exceeded long before the leaf.
    struct Case {
        int depth;
        // Empty means that the position is not checked for this case.
        std::string pointer;
        std::string message;
    };
    // One level too many, and deep enough to overflow the stack of a recursive reader.
    const Case cases[] = {
        {kMaxObjectDepth + 1, pointer, "objects nest deeper than 100 levels of children"},
        {10000, "", "arrays and objects nest deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        TempPack pack(TempPack::Files{{"Deep.json", NestedTemplate(c.depth)}});
        Resources fresh;
        try {
            fresh.LoadPack(pack.dir());
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            ASSERT_EQ(e.issues().size(), 1u);
            EXPECT_EQ(e.issues()[0].file, "Deep.json");
            if (!c.pointer.empty()) {
                EXPECT_EQ(e.issues()[0].pointer, c.pointer);
            }
            EXPECT_THAT(e.issues()[0].message, HasSubstr(c.message));
        }
    }
}

TEST_F(ResourcesTest, SymbolicLinkOutOfThePackIsRefused) {
    TempPack pack(TempPack::Files{{"A.json", R"({"$type": "PackData", "next": {"$asset": "Linked"}})"}});
    // The target is a well-formed asset, so a refusal can come from its location alone. The
    // temporary stream is destroyed at the end of the statement, which closes the file before it
    // is read.
    std::ofstream(pack.outside() / "Secret.json") << R"({"$type": "PackData"})";
    // The name "Linked" contains no "..", so a check of the spelling would let it pass; the loader
    // has to look at where the link leads.
    std::filesystem::create_symlink(pack.outside() / "Secret.json", pack.dir() / "Linked.json");

    store.Mount(pack.dir());
    try {
        store.Load<PackData>("A");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        ASSERT_EQ(e.issues().size(), 1u) << e.what();
        // The issue belongs to A.json and its field, since that is where the reference was
        // written.
        EXPECT_EQ(e.issues()[0].ToString(), "A.json: /next: PackData.next: name 'Linked' escapes the pack");
    }
    // Asked for directly, the name throws as well; it does not read as null like an asset that is
    // simply absent.
    EXPECT_THROW(store.Load<PackData>("Linked"), ContentError);
    try {
        // Loading the folder as a whole meets the link as a file in its own right, which the load
        // of A did not. The texts are looked for in the joined message, so their order is left
        // open.
        Resources whole;
        whole.LoadPack(pack.dir());
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The link itself and the reference to it.
        EXPECT_THAT(e.what(), HasSubstr("Linked.json: name 'Linked' escapes the pack"));
        EXPECT_THAT(e.what(), HasSubstr("A.json: /next:"));
    }
}

TEST_F(ResourcesTest, NamesThatLeaveThePackAreRefusedWhenAskedForDirectly) {
    store.Mount(FixturePack("valid"));
    EXPECT_THROW(store.Load<PackData>("../broken/Good"), ContentError);
    // This path would lead back to an existing asset inside the pack, but a ".." part is refused
    // wherever it leads.
    EXPECT_THROW(store.Load<PackData>("Levels/../Global Settings"), ContentError);
    // Other spellings of a file's name would load it a second time under another name.
    EXPECT_THROW(store.Load<PackData>("Levels/./Level 01"), ContentError);
    EXPECT_THROW(store.Load<PackData>("Levels//Level 01"), ContentError);
    // A refused name leaves nothing loaded.
    EXPECT_TRUE(store.loadedNames().empty());
    EXPECT_THROW(store.LoadAll<PackData>("../broken"), ContentError);
    // A missing folder is reported by Mount itself and not put off until the first load.
    EXPECT_THROW(store.Mount(FixturePack("missing")), ContentError);
}

TEST_F(ResourcesTest, PackWithTwoErrorsReportsBothAndLeavesTheStoreUnchanged) {
    store.LoadPack(FixturePack("valid"));
    // A copy of the names from the good pack, taken before the failing load, to compare with
    // afterwards.
    const std::vector<std::string> before = store.loadedNames();
    PackData* settings = store.Load<PackData>("Global Settings");
    try {
        store.LoadPack(FixturePack("broken"));
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The whole text is compared: one line per issue, Box.json before Levels, with a newline
        // between them and none at the end.
        EXPECT_EQ(std::string(e.what()),
                  "Box.json: /$template/components/0/sped: unknown field 'sped' for PackMover\n"
                  "Levels/Bad Level.json: /kind: PackData.kind: unknown enumeration value 'Bonsu' for Kind "
                  "(expected one of Normal, Bonus, Tutorial)");
    }
    EXPECT_EQ(store.loadedNames(), before);
    // The root is kept in canonical form, so the fixture path needs the same treatment before the
    // two can be equal. It still names the first pack, because a failed load must not move the
    // store.
    EXPECT_EQ(store.root(), std::filesystem::canonical(FixturePack("valid")));
    // The same object as before, not a reloaded one, so pointers held by callers survive the
    // failed load.
    EXPECT_EQ(store.Load<PackData>("Global Settings"), settings);
    EXPECT_EQ(settings->title, "Rat cellar");
}

TEST_F(ResourcesTest, AssetWithABrokenDependencyLoadsNothing) {
    TempPack pack({{"Good.json", R"({"$type": "PackData", "title": "good"})"},
                   {"Top.json", R"({"$type": "PackData", "next": {"$asset": "Middle"}})"},
                   {"Middle.json", R"({"$type": "PackData", "coins": "many", "next": {"$asset": "Good"}})"}});
    store.Mount(pack.dir());
    // Loaded before the failure, so the test can tell earlier assets from those the failed request
    // touched.
    ASSERT_NE(store.Load<PackData>("Good"), nullptr);
    try {
        // Top leads to Middle, whose coins field holds text. The issue names Middle.json, where
        // the fault is, and not Top.json, which was asked for.
        store.Load<PackData>("Top");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        ASSERT_EQ(e.issues().size(), 1u);
        EXPECT_EQ(e.issues()[0].ToString(),
                  "Middle.json: /coins: PackData.coins: expected an integer, got \"many\"");
    }
    // Top has no fault of its own but is dropped with its dependency, as it would otherwise hold a
    // reference to nothing. Good stays because it was loaded by an earlier request.
    EXPECT_THAT(store.loadedNames(), ElementsAre("Good"));
    // Fixed on disk, it loads on the next request.
    pack.Write("Middle.json", R"({"$type": "PackData", "coins": 5, "next": {"$asset": "Good"}})");
    // The failed attempt must not be remembered: both files are read again, and the reference to
    // Good finds the object that is already loaded.
    PackData* top = store.Load<PackData>("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->next->coins, 5);
    EXPECT_EQ(top->next->next.get(), store.Load<PackData>("Good"));
}

// ---------------------------------------------------------------- validate

TEST_F(ResourcesTest, ValidateListsEveryErrorOrCountsTheFiles) {
    std::ostringstream ok;
    // The result works like an exit status, 0 for a sound pack and 1 for errors, while the text
    // goes to the stream.
    EXPECT_EQ(RunValidate(FixturePack("valid").string(), ok), 0);
    // The assets used in the tests above add up to this: Global Settings, two levels, the crate,
    // the scene and four files under PoolObject/Datas. Data assets, templates and scenes count
    // alike.
    EXPECT_EQ(ok.str(), "ok: 9 files\n");

    std::ostringstream bad;
    EXPECT_EQ(RunValidate(FixturePack("broken").string(), bad), 1);
    // The same lines as in the exception's text, but here the last issue ends with a newline too
    // and a total follows.
    EXPECT_EQ(bad.str(),
              "Box.json: /$template/components/0/sped: unknown field 'sped' for PackMover\n"
              "Levels/Bad Level.json: /kind: PackData.kind: unknown enumeration value 'Bonsu' for Kind "
              "(expected one of Normal, Bonus, Tutorial)\n"
              "2 errors\n");

    std::ostringstream missing;
    // A missing folder is turned into output and a result of 1, so no exception reaches the
    // caller. The total uses the singular for one error.
    EXPECT_EQ(RunValidate(FixturePack("missing").string(), missing), 1);
    EXPECT_THAT(missing.str(), HasSubstr("content pack folder not found\n1 error\n"));
}

}  // namespace
