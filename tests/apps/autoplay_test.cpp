// The main job as a newcomer runs it: the program booting the default pack with a save file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace {

using Outcome = TestSupport::ProgramRun;

Outcome Autoplay(const std::string& args) {
    return TestSupport::RunAutoplay(args);
}

}  // namespace

// Both of the first two runs get the same argument string, so their outputs can be compared
// directly. Three seconds of play make 180 frames, which is 60 for each second.
TEST(Autoplay, BootsTheFirstLevelOnAFreshSaveAndRepeatsItselfForASeed) {
    TestSupport::TempDir dir;
    const std::string args = "--fresh --seconds 3 --seed 5 --save " + dir.File("save.db") + " --analytics " +
                             dir.File("events.jsonl");
    const Outcome first = Autoplay(args);
    ASSERT_EQ(first.status, 0) << first.out;
    for (const char* line :
         {"(new), seed 5", "boot LoadingScene", "scene SampleScene", "state MainMenu",
          "level loaded: number 1, index 0, name Tutorial, type Tutorial", "done after 180 frames"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
    // The game scene takes over only after the loading bar has run for 0.9 s.
    const std::size_t switched = first.out.find("s] scene SampleScene");
    ASSERT_NE(switched, std::string::npos);
    // The search runs backwards from the match, so it finds the bracket that opens the stamp of
    // that same line. For a line such as "[0.95s] scene SampleScene" the text cut out is "0.95",
    // which std::stod turns into a number.
    const std::size_t stamp = first.out.rfind('[', switched);
    EXPECT_GE(std::stod(first.out.substr(stamp + 1, switched - stamp - 1)), 0.9);

    // Again with --fresh: the same run, with the first run's save kept beside the new one.
    const Outcome second = Autoplay(args);
    std::string secondOut = second.out;
    const std::string kept = "the old save is kept as " + dir.File("save.db") + ".old\n";
    const std::size_t keptAt = secondOut.find(kept);
    ASSERT_NE(keptAt, std::string::npos) << secondOut;
    // Only the line about the kept save may differ. It is cut out from the bracket of its stamp
    // through its newline, which belongs to the searched text, and the rest must equal the first
    // output byte for byte, time stamps included.
    const std::size_t lineStart = secondOut.rfind('[', keptAt);
    secondOut.erase(lineStart, keptAt + kept.size() - lineStart);
    EXPECT_EQ(secondOut, first.out);

    // Without --fresh the program goes on with the save the second run left, and prints
    // "(continued)" instead of "(new)".
    const Outcome continued = Autoplay("--seconds 1 --seed 5 --save " + dir.File("save.db"));
    ASSERT_EQ(continued.status, 0);
    EXPECT_NE(continued.out.find("(continued)"), std::string::npos) << continued.out;
}

TEST(Autoplay, AMissingSceneIsAnErrorExit) {
    TestSupport::TempDir dir;
    const Outcome run = Autoplay("--fresh --seconds 1 --scene Nowhere --save " + dir.File("save.db"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("error: the pack has no scene \"Nowhere\""), std::string::npos) << run.out;
}

TEST(Autoplay, ADamagedSaveIsReportedAndLeftUntouched) {
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    // These bytes are no save the program can open, and --fresh is not given, so it has to stop
    // instead of replacing them. Comparing the file at the end shows that nothing was written over
    // it.
    const std::string garbage = "this is not a preference file, but somebody's progress\n";
    TestSupport::WriteBytes(save, garbage);
    const Outcome run = Autoplay("--seconds 1 --save " + save);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("error: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(save), std::string::npos) << "the message names the file\n" << run.out;
    EXPECT_NE(run.out.find("The save file was left as it was. To start a new save instead, run again with "
                           "--fresh: the old file is kept beside it as " +
                           save + ".old\n"),
              std::string::npos)
        << "the message tells the player's options\n"
        << run.out;
    EXPECT_EQ(TestSupport::ReadBytes(save), garbage);
}

TEST(Autoplay, SecondsOutOfRangeAreRefusedWithAMessage) {
    TestSupport::TempDir dir;
    struct Case {
        const char* seconds;
        const char* message;
    };
    // The cases cover three kinds of refusal: nan and inf are numbers but not finite, 1e300 and -1
    // are finite but outside 0 to 1000000, and "ten" is no number at all.
    const Case cases[] = {
        {"nan", "the seconds must be a finite number, got nan"},
        {"inf", "the seconds must be a finite number, got inf"},
        {"1e300", "the seconds must be from 0 to 1000000, got 1e300"},
        {"-1", "the seconds must be from 0 to 1000000, got -1"},
        {"ten", "'ten' is not a number of seconds"},
    };
    for (const Case& c : cases) {
        // Joining the error stream to the output with 2>&1 lets the message be found whichever
        // stream carries it.
        const std::string command = std::string(RATSHOT_BINARY) + " autoplay --seconds " + c.seconds +
                                    " --save " + dir.File("save.db") + " 2>&1";
        const Outcome run = TestSupport::RunCommand(command);
        EXPECT_NE(run.status, 0) << c.seconds;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.seconds << ": " << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("save.db"))) << "refused before anything ran";
    }
}

TEST(Autoplay, ARunThatLoggedErrorsFailsAndCountsThem) {
    TestSupport::TempDir dir;
    const std::filesystem::path pack = dir.File("pack");
    // The extra scene goes into a copy of the whole pack, so the default content stays as it is
    // and the last run below can still boot the usual way.
    std::filesystem::copy(RATSHOT_DEFAULT_CONTENT, pack, std::filesystem::copy_options::recursive);
    // A scene with the game's manager but none of the managers its start-up reaches for.
    std::ofstream(pack / "Lonely.json")
        << R"({"$scene": {"objects": [{"name": "Brain", "components": [{"$type": "GameBrain"}]}]}})";
    // The stream that wrote the scene was a temporary, destroyed at the end of its statement, so
    // the file is closed and complete before the program reads it.
    const Outcome run = Autoplay("--fresh --seconds 1 --scene Lonely --content " + pack.string() +
                                 " --save " + dir.File("save.db"));
    EXPECT_EQ(run.status, 1) << run.out;
    const std::size_t logged = run.out.find(" logged\n");
    ASSERT_NE(logged, std::string::npos) << run.out;
    // Steps back from " logged" to the end of the line's stamp; adding 2 skips the bracket and the
    // space.
    const std::size_t start = run.out.rfind("] ", logged) + 2;
    const std::string count = run.out.substr(start, logged - start);  // "3 errors"
    // Counts the error lines themselves, as a check on the total the program prints. Searching
    // again from one character further on keeps a match from being found twice.
    std::size_t errors = 0;
    for (std::size_t at = run.out.find("] error: "); at != std::string::npos;
         at = run.out.find("] error: ", at + 1))
        ++errors;
    EXPECT_GT(errors, 0u);
    EXPECT_EQ(count, std::to_string(errors) + (errors == 1 ? " error" : " errors")) << run.out;

    // The same pack booted the usual way plays without an error and exits cleanly.
    const Outcome clean =
        Autoplay("--fresh --seconds 1 --content " + pack.string() + " --save " + dir.File("s2.db"));
    EXPECT_EQ(clean.status, 0) << clean.out;
}

TEST(Autoplay, AFreshStartKeepsTheOldSaveBesideIt) {
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    const std::string garbage = "somebody's progress, damaged";
    const std::string log = "its write-ahead log";
    TestSupport::WriteBytes(save, garbage);
    // The log is named after its save plus "-wal", so the kept pair must become save.db.old and
    // save.db.old-wal to still belong together.
    TestSupport::WriteBytes(save + "-wal", log);

    const Outcome first = Autoplay("--fresh --seconds 1 --save " + save);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("(new)"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("the old save is kept as " + save + ".old\n"), std::string::npos) << first.out;
    EXPECT_EQ(TestSupport::ReadBytes(save + ".old"), garbage);
    EXPECT_EQ(TestSupport::ReadBytes(save + ".old-wal"), log) << "the log goes with its file";

    // A second fresh start keeps the first one's save too, and overwrites no kept save.
    const Outcome second = Autoplay("--fresh --seconds 1 --save " + save);
    ASSERT_EQ(second.status, 0) << second.out;
    // The name ending in ".old" is already taken by the damaged save, so the next one kept gets
    // ".old-2".
    EXPECT_NE(second.out.find("the old save is kept as " + save + ".old-2\n"), std::string::npos)
        << second.out;
    EXPECT_EQ(TestSupport::ReadBytes(save + ".old"), garbage);
    // Only its existence is checked: it holds the save written by the first run, whose bytes the
    // test does not know beforehand.
    EXPECT_TRUE(std::filesystem::exists(save + ".old-2"));
    const Outcome continued = Autoplay("--seconds 1 --save " + save);
    EXPECT_EQ(continued.status, 0) << continued.out;
    EXPECT_NE(continued.out.find("(continued)"), std::string::npos) << continued.out;
}
