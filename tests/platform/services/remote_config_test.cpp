/*
 * Checks a string store with two layers, fetched values over defaults, and the loading of the
 * fetched layer from a JSON file. A lookup tries the fetched value, then the default, then the
 * caller's fallback. The file tests write a temporary file, load it and read the keys back; a load
 * that fails must throw and leave the earlier values in place.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/errors.hpp"
#include "platform/services/remote_config.hpp"

namespace {

using Platform::RemoteConfig;

class RemoteConfigFile : public ::testing::Test {
  protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile opens it. Binary mode stops newline translation.
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    void TearDown() override { std::filesystem::remove(path_); }

    std::string path_ =
        (std::filesystem::temp_directory_path() / ("ratshot_remote_" + std::to_string(::getpid()) + ".json"))
            .string();
};

TEST(RemoteConfig, FetchedValuesWinOverDefaults) {
    RemoteConfig config;
    // "ak47" is listed twice on purpose: the later default replaces the earlier one.
    config.SetDefaults({{"ak47", "default ak"}, {"m4", "default m4"}, {"ak47", "later ak"}});
    config.SetValue("m4", "fetched m4");
    EXPECT_EQ(config.GetString("ak47"), "later ak");
    EXPECT_EQ(config.GetString("m4"), "fetched m4");
    EXPECT_EQ(config.GetString("awp"), "");
    EXPECT_EQ(config.GetString("awp", "fallback"), "fallback");
    EXPECT_TRUE(config.HasKey("ak47"));
    EXPECT_FALSE(config.HasKey("awp"));
    // Drops only the fetched layer, so "m4" falls back to its default instead of vanishing.
    config.ClearValues();
    EXPECT_EQ(config.GetString("m4"), "default m4");
}

TEST_F(RemoteConfigFile, StringsAreTakenAsIsOtherValuesAsCompactText) {
    Write(R"({
        "ak47": "{\"assetName\":\"ak47\",\"coinPrice\":100}",
        "m4": { "coinPrice": 5, "assetName": "m4" },
        "count": 3, "flag": true, "none": null, "list": [1, 2.5]
    })");
    RemoteConfig config;
    config.LoadFile(path_);
    // A JSON string is unescaped once and its content returned without being parsed, while the
    // object under "m4" is written back as text without spaces.
    EXPECT_EQ(config.GetString("ak47"), R"({"assetName":"ak47","coinPrice":100})");
    EXPECT_EQ(config.GetString("m4"), R"({"coinPrice":5,"assetName":"m4"})");  // authored order kept
    EXPECT_EQ(config.GetString("count"), "3");
    EXPECT_EQ(config.GetString("flag"), "true");
    EXPECT_EQ(config.GetString("none"), "null");
    EXPECT_EQ(config.GetString("list"), "[1,2.5]");

    // A new load replaces the fetched values as a whole.
    Write(R"({"m4":"x"})");
    config.LoadFile(path_);
    EXPECT_FALSE(config.HasKey("ak47"));
    EXPECT_EQ(config.GetString("m4"), "x");
}

TEST_F(RemoteConfigFile, BadFilesAreReportedByPathAndChangeNothing) {
    RemoteConfig config;
    config.SetValue("kept", "yes");
    struct Case {
        const char* text;
        std::string messageStart;
    };
    // Columns count from 1 and point at the character where parsing failed. In the overflow case
    // 1e999 fills columns 11 to 15 and the error names 15; in the duplicate case it names 14, the
    // closing quote of the second key.
    const Case cases[] = {
        {"{\n  \"a\": \"x\",\n}", path_ + ": malformed JSON at line 3, column 1"},
        {"[\"a\"]", path_ + ": expected a JSON object of keys and values, got array"},
        {"{\"delay\": 1e999}",
         path_ + ": malformed JSON at line 1, column 15, in /delay: number overflow parsing '1e999'"},
        {"{\"a\": \"x\", \"a\": \"y\"}",
         path_ + ": malformed JSON at line 1, column 14, in /a: duplicate key 'a'"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        try {
            config.LoadFile(path_);
            ADD_FAILURE() << "expected an error for " << c.text;
        } catch (const Platform::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
        }
        // Checked after each bad file, so no failed load may clear or half replace the values.
        EXPECT_EQ(config.GetString("kept"), "yes");
    }

    const std::string missing = path_ + ".absent";
    try {
        config.LoadFile(missing);
        ADD_FAILURE() << "expected an error";
    } catch (const Platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), missing + ": cannot open the remote configuration file");
    }
}

}  // namespace
