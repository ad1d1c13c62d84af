// The default pack's map and loot chest, and the validator's rules for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "game_types.hpp"
#include "platform/content/validate.hpp"
#include "platform/serial/json_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first component of `type` anywhere in the scene.
const Platform::JsonValue* FindComponent(const Platform::JsonValue& json, const std::string& type) {
    // An object is tested before its children, so an outer match wins over a nested one. An object
    // without "$type" counts as having an empty one, and the search goes on inside it.
    if (json.is_object() && json.value("$type", "") == type) return &json;
    if (json.is_structured())
        for (const auto& child : json)
            if (const Platform::JsonValue* found = FindComponent(child, type)) return found;
    // Reached for plain values and for containers with no match below them. A found pointer refers
    // into the caller's document and lasts only as long as that does.
    return nullptr;
}

// Parses the file again on each call, so a test can edit its copy without changing what the next
// case gets.
Platform::JsonValue Scene() {
    return Platform::ParseJsonText(ReadText(fs::path(RATSHOT_DEFAULT_CONTENT) / "SampleScene.json"));
}

TEST(MapLootContent, TheDefaultPackHasAFullPageAndPrizesOfEveryKind) {
    const Platform::JsonValue scene = Scene();
    const Platform::JsonValue* map = FindComponent(scene, "MapBrain");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)["points"].size(), 6u);
    EXPECT_FALSE((*map)["maps"].empty());

    const Platform::JsonValue* loot = FindComponent(scene, "LootPanel");
    ASSERT_NE(loot, nullptr);
    // The set folds repeated kinds together, so the comparison fails on a missing kind and on an
    // unexpected one, but not on several prizes of one kind.
    std::set<std::string> kinds;
    for (const auto& prize : (*loot)["prizes"]) kinds.insert(prize["prizeType"].get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"Weapon", "WeaponSkin", "ArmSkin", "Attachment", "Coin"}));
    EXPECT_EQ((*loot)["coinPrize"]["prizeType"], "Coin");
}

TEST(MapLootContent, ValidateRejectsAMapOrAChestItCouldNotUse) {
    ratshot::RegisterGameTypes();
    struct Case {
        const char* what;
        std::function<void(Platform::JsonValue& map, Platform::JsonValue& loot)> breakIt;
        // Searched for anywhere in the report, so it may be a whole message or just a path such as
        // coinPrize/targetValue.
        std::string field;  // empty: the pack validates
    };
    // Each case after the first changes one thing. The unchanged case shows that copying and
    // rewriting the pack does not itself cause a rejection.
    const Case cases[] = {
        {"unchanged", [](auto&, auto&) {}, ""},
        {"no page picture", [](auto& map, auto&) { map["maps"] = Platform::JsonValue::array(); },
         "MapBrain.maps: must not be empty"},
        {"a page without points", [](auto& map, auto&) { map["points"] = Platform::JsonValue::array(); },
         "MapBrain.points: must not be empty"},
        {"an unset point", [](auto& map, auto&) { map["points"][3] = nullptr; },
         "MapBrain.points[3]: must be set"},
        {"no coin prize to fall back on",
         [](auto&, auto& loot) { loot["coinPrize"]["prizeType"] = "Weapon"; },
         "LootPanel.coinPrize: must be a coin prize"},
        {"a coin prize of nothing", [](auto&, auto& loot) { loot["coinPrize"]["targetValue"] = 0; },
         "coinPrize/targetValue"},
        {"two prizes of one name", [](auto&, auto& loot) { loot["prizes"][1]["prizeName"] = "sniper"; },
         "'sniper' is also the prizeName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const fs::path pack = fs::path(dir.File("pack"));
        fs::copy(RATSHOT_DEFAULT_CONTENT, pack, fs::copy_options::recursive);
        Platform::JsonValue scene = Scene();
        // The cast is allowed because `scene` is a local, non-const document, and the edits
        // therefore land in what is written out below.
        c.breakIt(*const_cast<Platform::JsonValue*>(FindComponent(scene, "MapBrain")),
                  *const_cast<Platform::JsonValue*>(FindComponent(scene, "LootPanel")));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the validator reads it.
        std::ofstream(pack / "SampleScene.json", std::ios::binary) << scene.dump(2);

        std::ostringstream report;
        const int validated = Platform::RunValidate(pack.string(), report);
        if (c.field.empty()) {
            EXPECT_EQ(validated, 0) << report.str();
            continue;
        }
        EXPECT_EQ(validated, 1);
        EXPECT_NE(report.str().find("SampleScene.json: "), std::string::npos) << report.str();
        EXPECT_NE(report.str().find(c.field), std::string::npos) << report.str();
    }
}

}  // namespace
