// `ratshot validate --play`: every level of a pack is played by the bot; a pack whose fields all
// pass but whose level or screen cannot be got through is refused, naming the level and the last
// thing that happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TestSupport::ProgramRun ValidatePlay(const std::string& pack) {
    return TestSupport::RunCommand(std::string(RATSHOT_BINARY) + " validate --play \"" + pack + "\" 2>&1");
}

// Replaces the first `from` after the first `after` in a file of the pack.
void Replace(const fs::path& file, const std::string& after, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::size_t start = s.find(after);
    ASSERT_NE(start, std::string::npos) << after;
    const std::size_t at = s.find(from, start);
    ASSERT_NE(at, std::string::npos) << from;
    std::ofstream(file, std::ios::binary) << s.replace(at, from.size(), to);
}

TEST(ValidatePlay, TheDefaultPackIsWonLevelByLevel) {
    const auto run = ValidatePlay(RATSHOT_DEFAULT_CONTENT);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("level 1 \"Tutorial\": won, next level after"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level 15 \"Old Mill\": won"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ok: 15 levels won"), std::string::npos) << run.out;
}

struct Case {
    const char* what;
    std::function<void(const fs::path&)> breakIt;
    std::string expected;  // a line of the output holds it
};

const Case kCases[] = {
    // Under the floor: every field is right, but no aim ray reaches the rat.
    {"rat out of reach",
     [](const fs::path& pack) {
         Replace(pack / "Levels/Templates/Level 02.json", "\"name\": \"Rat 1\"",
                 "\"position\": [-0.45, 0, 0]", "\"position\": [-0.45, -40, 0]");
     },
     "error: level 2 \"Cellar\": the bot stops: level 2 \"Cellar\", group 1 of 3: no rat died and the camera "
     "did not move on for 60 s of game time, waiting for Rat 1"},
    // A play button of no size cannot be touched: the map stays up.
    {"play button of no size",
     [](const fs::path& pack) {
         const fs::path scene = pack / "SampleScene.json";
         Replace(scene, "\"name\": \"Play\"", "320,", "0,");
         Replace(scene, "\"name\": \"Play\"", "130", "0");
     },
     "error: level 1 \"Tutorial\": the bot stops: the map screen stays up"},
    // Refused field by field: nothing is played.
    {"pack that does not validate",
     [](const fs::path& pack) {
         Replace(pack / "Weapons/Bullets/pistol.json", "", "\"lerpTime\": 0.15", "\"lerpTime\": 0");
     },
     "LerpExample.lerpTime: 0 is out of range"},
};

TEST(ValidatePlay, ALevelOrScreenThatCannotBeGotThroughIsNamed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const fs::path pack = fs::path(dir.File("pack"));
        fs::copy(RATSHOT_DEFAULT_CONTENT, pack, fs::copy_options::recursive);
        c.breakIt(pack);
        const auto run = ValidatePlay(pack.string());
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        if (c.expected.starts_with("error: level")) {
            EXPECT_NE(run.out.find("ok: 230 files"), std::string::npos) << "the fields all pass:\n"
                                                                        << run.out;
            EXPECT_NE(run.out.find("not won"), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.out.find("level 1"), std::string::npos) << "nothing is played:\n" << run.out;
        }
    }
}

}  // namespace
