// The program's command line as a newcomer meets it: what it refuses, how it says so, and what
// --help and --version print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace {

using TestSupport::RunProgram;

// Every refusal is one line on standard error, in one form, naming what was wrong and quoting it
// back printable; nothing runs, so no save appears.
TEST(CommandLine, RefusesBadArgumentsInOneLineOnStandardError) {
    TestSupport::TempDir dir;
    // The leading space lets this be appended to a case's arguments. The path lies in a folder
    // made for this test, so a save found there later can only come from one of these runs.
    const std::string save = " --save " + dir.File("save.db");
    struct Case {
        std::string args;
        std::string message;  // after "ratshot: error: "
    };
    // The whole-number options below share this wording, and each case appends the rejected value
    // in quotes. The seed has a range of its own, from 0 to 4294967295, so its case spells the
    // message out.
    const std::string counts = "must be a whole number from 1 to 2147483647, got ";
    // The values sit on either side of a check. nan and inf stop at the finiteness check, while
    // 1e300 is finite and gets as far as the range. 4294967296 is one more than the largest seed,
    // and 99999999999999999999 does not fit even 64 bits. In the printf case the shell turns \033
    // into a real escape byte, which the message must show as the four characters \x1b.
    const Case cases[] = {
        {"autoplay --seconds nan" + save, "--seconds: the seconds must be a finite number, got nan"},
        {"autoplay --seconds inf" + save, "--seconds: the seconds must be a finite number, got inf"},
        {"autoplay --seconds 1e300" + save, "--seconds: the seconds must be from 0 to 1000000, got 1e300"},
        {"autoplay --seconds -1" + save, "--seconds: the seconds must be from 0 to 1000000, got -1"},
        {"autoplay --seconds ten" + save, "--seconds: 'ten' is not a number of seconds"},
        {"autoplay --levels 0" + save, "--levels: " + counts + "'0'"},
        {"autoplay --levels 99999999999999999999" + save, "--levels: " + counts + "'99999999999999999999'"},
        {"autoplay --levels 2.5" + save, "--levels: " + counts + "'2.5'"},
        {"autoplay --level 0" + save, "--level: " + counts + "'0'"},
        {"autoplay --levels-per-day -3" + save, "--levels-per-day: " + counts + "'-3'"},
        {"autoplay --seed 4294967296" + save,
         "--seed: must be a whole number from 0 to 4294967295, got '4294967296'"},
        {"autoplay --ads sometimes" + save, "--ads: 'sometimes' is not one of accept, refuse or none"},
        {"autoplay --ads \"$(printf 'a\\033[2Jb')\"" + save,
         "--ads: 'a\\x1b[2Jb' is not one of accept, refuse or none"},
        {"economy --levels 0 --out " + dir.File("out"), "--levels: " + counts + "'0'"},
        {"economy --levels 2 --ads sometimes --out " + dir.File("out"),
         "--ads: 'sometimes' is not one of accept, refuse or none"},
        {"foo", "unknown command 'foo': the commands are autoplay, economy, validate, demo, play and shot"},
        {"", "name a command: autoplay, economy, validate, demo, play or shot (ratshot --help says more)"},
        {"autoplay --bogus" + save, "The following argument was not expected: --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const TestSupport::ProgramRun run = RunProgram(c.args);
        // Status 2 marks a command line that was refused; a command that ran and failed, such as
        // validate on a bad pack below, ends with 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Comparing the whole stream, not searching it, also catches a usage text or a second line
        // after the message.
        EXPECT_EQ(run.err, "ratshot: error: " + c.message + "\n");
        // The folder is shared by all the cases, so a file left by one also fails those after it.
        EXPECT_FALSE(std::filesystem::exists(dir.File("save.db"))) << "refused before anything ran";
        EXPECT_FALSE(std::filesystem::exists(dir.File("out"))) << "refused before anything ran";
    }
}

// Help states every default in plain text, with no control bytes from the values behind it.
TEST(CommandLine, HelpStatesEveryDefault) {
    const TestSupport::ProgramRun run = RunProgram("autoplay --help");
    ASSERT_EQ(run.status, 0);
    // These are fragments, so the layout around them may change. The content default is joined to
    // its option at compile time, from the path the build defines.
    for (const char* option :
         {"--seconds FLOAT:SECONDS in [0, 1e6]=60", "--seed UINT:N in 0 to 4294967295=1",
          "--save TEXT=ratshot-save.db", "--content TEXT=" RATSHOT_DEFAULT_CONTENT,
          "--scene TEXT=LoadingScene", "(default: the save's level)",
          "--ads TEXT:{accept|refuse|none}=accept", "(default: no level limit)",
          "--levels-per-day INT:N in 1 to 2147483647", "(default: the profile's)", "--profile TEXT=perfect",
          "(default: none)", "with --levels and no --seconds, no limit"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
    for (const char* command :
         {"--help", "autoplay --help", "economy --help", "validate --help", "demo --help"}) {
        const std::string help = RunProgram(command).out;
        // Newline is the one control character let through; a tab fails. Without the cast, bytes
        // from 0x80 up would be negative where char is signed, and UTF-8 text would count as
        // control bytes.
        EXPECT_TRUE(std::all_of(help.begin(), help.end(), [](char c) {
            return c == '\n' || static_cast<unsigned char>(c) >= 0x20;
        })) << command;
    }
}

// validate's list of errors is its report, on standard output; the verdict is said like any refusal.
TEST(CommandLine, ValidateReportsOnStandardOutputAndFailsOnStandardError) {
    TestSupport::TempDir dir;
    // The temporary folder is empty, so the pack lacks its files; one of the reported lines is
    // enough to look for.
    const TestSupport::ProgramRun run = RunProgram("validate " + dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Level Settings.json: missing"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "ratshot: error: " + dir.Path() + ": the pack has errors, listed above\n");
    // With no folder named, validate checks the default pack, which must pass.
    const TestSupport::ProgramRun clean = RunProgram("validate");
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.err, "");
}

TEST(CommandLine, VersionNamesTheBuildsCommit) {
    const TestSupport::ProgramRun run = RunProgram("--version");
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("ratshot 0.1 (commit ", 0), 0u) << run.out;
    EXPECT_TRUE(run.out.ends_with(")\n")) << run.out;
    // An empty commit would print "(commit )", which passes both checks above.
    EXPECT_EQ(run.out.find("commit )"), std::string::npos) << run.out;
}

}  // namespace
