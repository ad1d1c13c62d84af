// The validator's rules for the store screen: the tabs the game opens by name, their cards and
// swipe menus, a catalogue to sell from, and previews that name entries and can wear their skins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game_types.hpp"
#include "platform/content/validate.hpp"
#include "platform/serial/json_text.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Searches depth first and tests a node before its children, so an outer match wins over a nested
// one and null means the type occurs nowhere. The pointer leads into the tree passed in: edits
// made through it change the scene that is later written out.
Platform::JsonValue* FindComponent(Platform::JsonValue& json, const std::string& type) {
    if (json.is_object() && json.value("$type", "") == type) return &json;
    if (json.is_structured())
        for (auto& child : json)
            if (Platform::JsonValue* found = FindComponent(child, type)) return found;
    return nullptr;
}

// Each case copies the default pack into its own temporary folder and breaks that copy, so one
// case's damage can't reach the next. The edit is made on the parsed JSON, written back over the
// scene file, and judged by the validator's return value together with its report.
TEST(StoreScreenContent, ValidateRejectsAStoreTheGameCouldNotOpen) {
    ratshot::RegisterGameTypes();
    struct Case {
        const char* what;
        std::function<void(Platform::JsonValue& store)> breakIt;
        std::string field;  // empty: the pack validates
    };
    const Case cases[] = {
        {"unchanged", [](auto&) {}, ""},
        {"no coins tab", [](auto& s) { s["storePanels"].erase(3); }, "needs a panel named \"coins\""},
        {"a tab renamed twice", [](auto& s) { s["storePanels"][1]["panelName"] = "weapons"; },
         "'weapons' is also the panelName"},
        {"a tab without its swipe menu", [](auto& s) { s["storePanels"][2]["panelSwipe"] = nullptr; },
         "StoreUIBrain.storePanels[2].panelSwipe: must be set"},
        {"nothing to sell", [](auto& s) { s.erase("catalogue"); }, "catalogue: must be set"},
        {"previews looked for under the screen",
         [](auto& s) { s["previewsParent"] = Platform::ParseJsonText(R"({"$ref": "StoreCanvas/Screen"})"); },
         "StoreUIBrain.previewsParent: the preview 'Panels' names no store entry"},
        {"a skin entry of its own whose model cannot wear the skin",
         [](auto& s) {
             // The replaced lists leave most children of the previews parent without an entry,
             // which the case above shows is reported too. Without the parent, models come only
             // from the explicit references.
             s.erase("previewsParent");
             s["StoreAssets"] =
                 Platform::ParseJsonText(R"([{"assetName": "skins_gold", "assetType": "WeaponSkin",
                 "gunName": "pistol", "gunSkinName": "gold", "weaponSkinAssets": ["pistol_gold"]}])");
             s["WeaponSkinAssets"] =
                 Platform::ParseJsonText(R"([{"assetName": "pistol_gold", "assetType": "WeaponSkin",
                 "gunName": "pistol", "gunSkinName": "gold", "assetRenderer": {"$ref": "StorePreviews/Models/lazer"}}])");
         },
         "StoreUIBrain.WeaponSkinAssets[0].assetRenderer: the preview 'lazer' has no Weapon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const fs::path pack = fs::path(dir.File("pack"));
        fs::copy(RATSHOT_DEFAULT_CONTENT, pack, fs::copy_options::recursive);
        std::ifstream in(pack / "SampleScene.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The same path is opened for writing below, so the reader lets go of it first.
        in.close();
        Platform::JsonValue scene = Platform::ParseJsonText(text.str());
        Platform::JsonValue* store = FindComponent(scene, "StoreUIBrain");
        ASSERT_NE(store, nullptr);
        c.breakIt(*store);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the validator reads it.
        std::ofstream(pack / "SampleScene.json", std::ios::binary) << scene.dump(2);

        std::ostringstream report;
        const int validated = Platform::RunValidate(pack.string(), report);
        // The untouched pack has to pass, which shows that the failures of the other cases come
        // from their edits.
        if (c.field.empty()) {
            EXPECT_EQ(validated, 0) << report.str();
            continue;
        }
        EXPECT_EQ(validated, 1);
        // The return value alone would accept a failure for some other reason; the text ties it to
        // the rule the case breaks.
        EXPECT_NE(report.str().find(c.field), std::string::npos) << report.str();
    }
}

}  // namespace
