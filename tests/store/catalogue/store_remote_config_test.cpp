/*
 * Follows an entry's pricing to remote-configuration text and back. Single entries are first
 * written and read directly, with good and bad texts. Then whole lists go through
 * GetFromRemoteConfig, which reads the value held under each entry's name, and SaveToRemoteConfig,
 * which writes the name and text pairs that can be installed as defaults. Throughout, a text that
 * reads replaces all of the pricing, and one that does not read changes nothing.
 */
#include <string>
#include <vector>

#include "platform/services/remote_config.hpp"
#include "store/catalogue/store_catalogue.hpp"
#include "store/catalogue/store_fixture.hpp"

namespace {

using StoreTest::Fixture;

struct RemoteConfigTest : Fixture {
    // An authored entry whose every pricing field differs from the remote text's defaults.
    static StoreAssets Authored(const std::string& name = "sniper") {
        StoreAssets e = Weapon(name, 900);
        e.canBuyWithRewarded = true;
        e.needRewardCount = 4;
        e.minLevel = 6;
        return e;
    }
    // Puts the name and the four pricing fields on one line, so one comparison covers them all.
    // The bool prints as 0 or 1: Authored() gives "sniper 1 4 6 900".
    static std::string Pricing(const StoreAssets& e) {
        return e.assetName + " " + std::to_string(e.canBuyWithRewarded) + " " +
               std::to_string(e.needRewardCount) + " " + std::to_string(e.minLevel) + " " +
               std::to_string(e.coinPrice);
    }
    // A text of exactly `length` characters that sets the price to 5.
    static std::string TextOfLength(std::size_t length) {
        // The opening is 14 characters and the closing brace one more, so 250 takes 235 spaces.
        // Spaces after a number are legal JSON and leave the value alone. The length must be at
        // least 15, because the subtraction is unsigned and would wrap below that.
        std::string text = "{\"coinPrice\":5";
        text.append(length - text.size() - 1, ' ');
        return text + "}";
    }
};

TEST_F(RemoteConfigTest, TheTextIsOneCompactObjectInFieldOrder) {
    StoreAssets e = Authored();
    EXPECT_EQ(
        e.Serialize(),
        R"({"assetName":"sniper","canBuyWithRewarded":true,"needRewardCount":4,"minLevel":6,"coinPrice":900})");
    const StoreAssets::JsonSave save = StoreAssets::JsonSave::Deserialize(e.Serialize());
    EXPECT_EQ(save.Serialize(), e.Serialize());
}

TEST_F(RemoteConfigTest, RemoteTextReplacesThePricingAbsentMembersTakeTheTextDefaults) {
    struct Case {
        const char* text;
        const char* pricing;
    };
    // An absent member becomes false, 1, 0 or 0 in field order, not the authored value:
    // {"coinPrice":150} turns "1 4 6 900" into "0 1 0 150". A view count below 1 is read as 1, so
    // 0 and -3 give the same result.
    const Case cases[] = {
        {R"({"assetName":"sniper","canBuyWithRewarded":false,"needRewardCount":2,"minLevel":3,"coinPrice":150})",
         "sniper 0 2 3 150"},
        {R"({"coinPrice":150})", "sniper 0 1 0 150"},
        {R"({"coinPrice":150,"discount":0.5,"needRewardCount":2})",
         "sniper 0 2 0 150"},                                           // extra member ignored
        {R"({"assetName":"rocket","coinPrice":1})", "sniper 0 1 0 1"},  // the entry keeps its own name
        {R"({"canBuyWithRewarded":true,"needRewardCount":0})", "sniper 1 1 0 0"},
        {R"({"canBuyWithRewarded":true,"needRewardCount":-3})", "sniper 1 1 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StoreAssets e = Authored();
        EXPECT_TRUE(e.Deserialize(c.text));
        EXPECT_EQ(Pricing(e), c.pricing);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

TEST_F(RemoteConfigTest, ABadRemoteValueKeepsTheAuthoredPricingAndWarns) {
    // Besides text that is no JSON object, these hold members of the wrong kind: a string, a
    // fraction, a number beyond the 32-bit range and a 1 in place of true. The last one lacks its
    // closing brace.
    for (const char* text :
         {"", "   ", "not json", "[1,2]", "42", R"({"coinPrice":"cheap"})", R"({"coinPrice":12.5})",
          R"({"coinPrice":3000000000})", R"({"canBuyWithRewarded":1})", R"({"coinPrice":150)"}) {
        SCOPED_TRACE(text);
        // Cleared for each text, so that exactly one warning can be required every time.
        log.Clear();
        StoreAssets e = Authored();
        EXPECT_FALSE(e.Deserialize(text));
        // All four fields stay, including those the bad text did not mention.
        EXPECT_EQ(Pricing(e), "sniper 1 4 6 900");
        ASSERT_EQ(log.Count(Platform::LogLevel::Warning), 1);
        EXPECT_NE(log.Entries().back().message.find("sniper"), std::string::npos)
            << log.Entries().back().message;
    }
}

TEST_F(RemoteConfigTest, BothListsReadTheirValuesLongTextsAreLoggedAndStillApplied) {
    std::vector<StoreAssets> main = {Authored("sniper"), Authored("lazer"), Authored("unconfigured")};
    std::vector<StoreAssets> skins = {Authored("pistol_gold")};
    // The two lengths sit on either side of the limit: 250 passes silently and 251 is logged.
    game.remoteConfig.SetValue("sniper", TextOfLength(250));
    game.remoteConfig.SetValue("lazer", TextOfLength(251));
    // A default is enough to be read when no value was set for the name.
    game.remoteConfig.SetDefault("pistol_gold", TextOfLength(251));
    GetFromRemoteConfig(main, skins);

    EXPECT_EQ(Pricing(main[0]), "sniper 0 1 0 5");
    EXPECT_EQ(Pricing(main[1]), "lazer 0 1 0 5");
    EXPECT_EQ(Pricing(main[2]), "unconfigured 1 4 6 900") << "no remote value: the authored pricing stays";
    EXPECT_EQ(Pricing(skins[0]), "pistol_gold 0 1 0 5");
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.message);
    // The whole log is compared, so this also shows that the 250-character text and the
    // unconfigured entry logged nothing. The messages differ by list, and the main list comes
    // first.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Store Asset Config Lenght is more 250 char : lazer",
                                        "Weapon Skin Asset Config Lenght is more 250 char : pistol_gold"}));
}

TEST_F(RemoteConfigTest, SavedDefaultsReplaceTheirPairAndServeWhenNothingWasFetched) {
    std::vector<StoreAssets> main = {Authored("sniper"), Authored("lazer")};
    std::vector<StoreAssets> skins = {Authored("pistol_gold")};
    main[1].coinPrice = 40;
    // The lazer pair is rewritten where it stands, and the unrelated pair is left alone. The two
    // names not yet present are appended, main list first, giving 2 + 3 - 1 = 4 pairs.
    std::vector<RemoteConfigPair> defaults = {{"other", "kept"}, {"lazer", "stale"}};
    SaveToRemoteConfig(main, skins, defaults);
    ASSERT_EQ(defaults.size(), 4u);
    EXPECT_EQ(defaults[0].value, "kept");
    EXPECT_EQ(defaults[1].name, "lazer");
    EXPECT_EQ(defaults[1].value, main[1].Serialize());
    EXPECT_EQ(defaults[2].name, "sniper");
    EXPECT_EQ(defaults[3].name, "pistol_gold");

    RemoteConfigSettings settings;
    settings.defaultValues = defaults;
    settings.Install(game.remoteConfig);
    // The fresh lazer starts at 900 while the saved one costs 40, so a match below proves that the
    // default was read and not just the authored price kept.
    std::vector<StoreAssets> fresh = {Authored("sniper"), Authored("lazer")};
    std::vector<StoreAssets> freshSkins = {Authored("pistol_gold")};
    GetFromRemoteConfig(fresh, freshSkins);
    EXPECT_EQ(Pricing(fresh[0]), Pricing(main[0]));
    EXPECT_EQ(Pricing(fresh[1]), Pricing(main[1]));
    EXPECT_EQ(Pricing(freshSkins[0]), Pricing(skins[0]));
}

}  // namespace
