// The program's bot playing the default pack to a win, as a designer watches it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace {

struct Outcome {
    std::string out;
    int status = -1;
};

Outcome Play(const std::string& args) {
    const std::string command = std::string(RATSHOT_BINARY) + " autoplay " + args + " 2>/dev/null";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

// The simulated time stamped on the first line holding `text`; negative when there is none.
double StampOf(const std::string& out, const std::string& text) {
    const std::size_t at = out.find(text);
    if (at == std::string::npos) return -1.0;
    const std::size_t open = out.rfind('[', at);
    return std::stod(out.substr(open + 1));
}

void RemoveSave(const std::string& path) {
    for (const char* part : {"", "-wal", "-journal", "-shm"}) std::filesystem::remove(path + part);
}

int Lines(const std::string& out, const std::string& text) {
    int n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
}

constexpr double kBound = 60.0;  // simulated seconds a level may take the bot

TEST(AutoplayBot, WinsTheFirstLevelFromAFreshSaveForEverySeedAndRepeatsItself) {
    TestSupport::TempDir dir;
    for (const int seed : {1, 7, 1234}) {
        SCOPED_TRACE(seed);
        const std::string args = "--fresh --seconds 600 --seed " + std::to_string(seed) + " --save " +
                                 dir.File("save.db") + " --analytics " + dir.File("events.jsonl");
        RemoveSave(dir.File("save.db"));
        const Outcome first = Play(args);
        ASSERT_EQ(first.status, 0) << first.out;
        const double won = StampOf(first.out, "] level 1 won: ");
        ASSERT_GE(won, 0.0) << first.out;
        EXPECT_LT(won, kBound);
        EXPECT_EQ(Lines(first.out, "] kill "), 1) << first.out;
        EXPECT_LT(first.out.find("] group 1 of 1"), first.out.find("] kill ")) << first.out;
        EXPECT_NE(first.out.find("] bot stops: the screens after a level's end are not built yet"),
                  std::string::npos);
        const std::string events = TestSupport::ReadBytes(dir.File("events.jsonl"));
        EXPECT_NE(events.find("Level_1"), std::string::npos) << events;

        RemoveSave(dir.File("save.db"));
        const Outcome second = Play(args);
        EXPECT_EQ(second.out, first.out);
        EXPECT_EQ(TestSupport::ReadBytes(dir.File("events.jsonl")), events);
    }
}

struct LevelCase {
    int number;
    const char* what;
    int rats;
};

TEST(AutoplayBot, WinsAChosenLevel) {
    // Level 3 has a boss, level 14 is the largest.
    for (const LevelCase c : {LevelCase{2, "a normal level", 6}, LevelCase{3, "a level with a boss", 6},
                              LevelCase{14, "the largest level", 32}}) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const Outcome run =
            Play("--level " + std::to_string(c.number) + " --seconds 600 --save " + dir.File("save.db"));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("level loaded: number " + std::to_string(c.number) + ", index " +
                               std::to_string(c.number - 1)),
                  std::string::npos)
            << run.out;
        const double won = StampOf(run.out, "] level " + std::to_string(c.number) + " won: ");
        ASSERT_GE(won, 0.0) << run.out;
        EXPECT_LT(won, kBound);
        EXPECT_EQ(Lines(run.out, "] kill "), c.rats) << run.out;
    }
}

TEST(AutoplayBot, ALevelPastThePacksListIsRefused) {
    TestSupport::TempDir dir;
    const Outcome run = Play("--level 16 --seconds 5 --save " + dir.File("save.db"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("error: --level 16: the pack's list has 15 levels"), std::string::npos) << run.out;
}

}  // namespace
