// The main job as a newcomer runs it: the program booting the default pack with a save file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A run refused for its arguments, its pack or its scene says so in one line on standard error
// and leaves the save as it was: checked before the save is touched, not after moving it aside.
TEST(Autoplay, ARefusedRunLeavesTheSaveAsItWas) {
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    ASSERT_EQ(Autoplay("--levels 2 --save " + save).status, 0);
    const std::string before = TestSupport::ReadBytes(save);
    ASSERT_FALSE(before.empty());
    std::filesystem::create_directory(dir.File("empty pack"));
    struct Case {
        std::string args;
        std::string message;  // the whole line after "ratshot: error: "; ends with "..." for a prefix
    };
    const Case cases[] = {
        {"--level 16", "--level 16: the pack's list has 15 levels"},
        {"--fresh --content " + dir.File("nowhere"), "--content " + dir.File("nowhere") + ": no such folder"},
        {"--fresh --content '" + dir.File("empty pack") + "'",
         "Global Settings.json: missing: the game loads 'Global Settings' (a GlobalSettings)\n"
         "ratshot: error: ..."},
        {"--fresh --scene Nowhere", "the pack has no scene \"Nowhere\""},
        {"--fresh --analytics " + dir.File("none/events.jsonl"),
         "--analytics " + dir.File("none/events.jsonl") + ": the folder " + dir.File("none") +
             " does not exist"},
        {"--fresh --analytics " + dir.Path(),
         "--analytics " + dir.Path() + " is a folder: name a file, such as " + dir.File("events.jsonl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Autoplay(c.args + " --seconds 1 --save " + save);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "a refused run reports nothing else";
        if (c.message.ends_with("...")) {
            EXPECT_EQ(run.err.rfind("ratshot: error: " + c.message.substr(0, c.message.size() - 3), 0), 0u)
                << run.err;
        } else {
            EXPECT_EQ(run.err, "ratshot: error: " + c.message + "\n");
        }
        EXPECT_EQ(TestSupport::ReadBytes(save), before);
        EXPECT_FALSE(std::filesystem::exists(save + ".old"));
    }
    const Outcome continued = Autoplay("--seconds 1 --save " + save);
    EXPECT_NE(continued.out.find("(continued)"), std::string::npos) << continued.out;
    EXPECT_NE(continued.out.find("level loaded: number 3,"), std::string::npos) << continued.out;
}

// A folder named as the save is refused, with or without --fresh, and nothing in it is moved.
TEST(Autoplay, AFolderIsNoSave) {
    TestSupport::TempDir dir;
    const std::string folder = dir.File("saves");
    std::filesystem::create_directory(folder);
    TestSupport::WriteBytes(folder + "/mine.db", "someone's progress");
    for (const char* fresh : {"", "--fresh "}) {
        SCOPED_TRACE(fresh);
        const Outcome run = Autoplay(std::string(fresh) + "--seconds 1 --save " + folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "ratshot: error: --save " + folder + " is a folder: name a file, such as " +
                               folder + "/ratshot-save.db\n");
        EXPECT_EQ(TestSupport::ReadBytes(folder + "/mine.db"), "someone's progress");
        EXPECT_FALSE(std::filesystem::exists(folder + ".old"));
    }
}

// Two runs writing one save would interleave their changes: the second is refused at once, naming
// the file and its holder, and the save is free again as soon as the first dies, even killed.
TEST(Autoplay, OneRunAtATimePlaysASave) {
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(RATSHOT_BINARY, RATSHOT_BINARY, "autoplay", "--seconds", "0", "--save", save.c_str(), nullptr);
        _exit(127);
    }
    // The holder writes its process id into the lock file once it holds it.
    const std::string held = std::to_string(first) + "\n";
    for (int i = 0; i < 500 && TestSupport::ReadBytes(save + "-lock") != held; ++i) usleep(10000);
    ASSERT_EQ(TestSupport::ReadBytes(save + "-lock"), held);
    const std::string events = dir.File("events.jsonl");
    TestSupport::WriteBytes(events, "an earlier run's events\n");
    for (const char* fresh : {"", "--fresh "}) {
        SCOPED_TRACE(fresh);
        const Outcome second =
            Autoplay(std::string(fresh) + "--seconds 1 --analytics " + events + " --save " + save);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.out, "");
        EXPECT_EQ(second.err, "ratshot: error: Cannot open preference file '" + save +
                                  "': another run holds it (process " + std::to_string(first) +
                                  "); one run at a time may use a save\n");
        EXPECT_FALSE(std::filesystem::exists(save + ".old")) << "the save was not moved from under its run";
        EXPECT_EQ(TestSupport::ReadBytes(events), "an earlier run's events\n")
            << "a refused run writes nothing";
    }
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    const Outcome after = Autoplay("--seconds 1 --save " + save);
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_NE(after.out.find("(continued)"), std::string::npos) << after.out;
}

TEST(Autoplay, ADamagedSaveIsReportedAndLeftUntouched) {
    TestSupport::TempDir dir;
    const std::string save = dir.File("save.db");
    const std::string garbage = "this is not a preference file, but somebody's progress\n";
    TestSupport::WriteBytes(save, garbage);
    const Outcome run = Autoplay("--seconds 1 --save " + save);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err,
              "ratshot: error: Cannot read preference file '" + save +
                  "': it is not a preference file. The save file was left as it was. To start a new save "
                  "instead, run again with --fresh: the old file is kept beside it as " +
                  save + ".old\n")
        << "one line naming the file and the player's options";
    EXPECT_EQ(TestSupport::ReadBytes(save), garbage);
}

TEST(Autoplay, ARunThatLoggedErrorsFailsAndCountsThem) {
    TestSupport::TempDir dir;
    const std::filesystem::path pack = dir.File("pack");
    std::filesystem::copy(RATSHOT_DEFAULT_CONTENT, pack, std::filesystem::copy_options::recursive);
    // A scene with the game's manager but none of the managers its start-up reaches for.
    std::ofstream(pack / "Lonely.json")
        << R"({"$scene": {"objects": [{"name": "Brain", "components": [{"$type": "GameBrain"}]}]}})";
    const Outcome run = Autoplay("--fresh --seconds 1 --scene Lonely --content " + pack.string() +
                                 " --save " + dir.File("save.db"));
    EXPECT_EQ(run.status, 1) << run.out;
    const std::size_t logged = run.out.find(" logged\n");
    ASSERT_NE(logged, std::string::npos) << run.out;
    const std::size_t start = run.out.rfind("] ", logged) + 2;
    const std::string count = run.out.substr(start, logged - start);  // "3 errors"
    std::size_t errors = 0;
    for (std::size_t at = run.out.find("] error: "); at != std::string::npos;
         at = run.out.find("] error: ", at + 1))
        ++errors;
    EXPECT_GT(errors, 0u);
    EXPECT_EQ(count, std::to_string(errors) + (errors == 1 ? " error" : " errors")) << run.out;
    EXPECT_EQ(run.err.substr(run.err.find("ratshot: error: ")),
              "ratshot: error: the run logged " + count + " (its report says which)\n");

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
