// The program finds its default pack from where its own file lies: the installed layout first,
// then the build tree's `content` beside it; --content overrides both, and a run that finds none
// names every place it looked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using TestSupport::RunCommand;

// A copy of the program at PREFIX/bin/ratshot, with folders made around it per case.
class DefaultPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(bin());
        std::error_code ec;
        fs::create_hard_link(RATSHOT_BINARY, program(), ec);
        if (ec) fs::copy_file(RATSHOT_BINARY, program());
    }
    fs::path prefix() const { return dir_.Path(); }
    fs::path bin() const { return prefix() / "bin"; }
    fs::path program() const { return bin() / "ratshot"; }
    fs::path installed() const { return prefix() / "share/ratshot/content"; }
    fs::path beside() const { return bin() / "content"; }

    // Runs from the root folder, so that nothing is found through the working folder.
    TestSupport::ProgramRun Run(const std::string& args) const {
        const TestSupport::TempDir errDir;
        TestSupport::ProgramRun run =
            RunCommand("cd / && '" + program().string() + "' " + args + " 2>'" + errDir.File("err") + "'");
        run.err = TestSupport::ReadBytes(errDir.File("err"));
        return run;
    }
    std::string Default() const {
        const std::string help = Run("autoplay --help").out;
        const std::string key = "--content TEXT=";
        const auto at = help.find(key);
        if (at == std::string::npos) return "(no default shown)";
        const auto start = at + key.size();
        // The description follows after two spaces, or on the next line after a long value.
        const auto end = std::min(help.find("  ", start), help.find('\n', start));
        return help.substr(start, end - start);
    }

    TestSupport::TempDir dir_;
};

TEST_F(DefaultPackTest, InstalledLayoutFirstThenBesideTheProgram) {
    struct Case {
        bool installed, beside;
        std::string expected;  // "installed", "beside" or "none found"
    };
    for (const Case& c : {Case{true, true, "installed"}, Case{true, false, "installed"},
                          Case{false, true, "beside"}, Case{false, false, "none found"}}) {
        SCOPED_TRACE(std::string("installed ") + (c.installed ? "yes" : "no") + ", beside " +
                     (c.beside ? "yes" : "no"));
        fs::remove_all(prefix() / "share");
        fs::remove_all(beside());
        if (c.installed) fs::create_directories(installed());
        if (c.beside) fs::create_directories(beside());
        const std::string expected = c.expected == "installed" ? installed().string()
                                     : c.expected == "beside"  ? beside().string()
                                                               : c.expected;
        EXPECT_EQ(Default(), expected);
    }
}

// A link beside the program counts as the pack it points at, as the build tree's does.
TEST_F(DefaultPackTest, BuildTreeLinkNamesTheRealPack) {
    fs::create_directories(prefix() / "checkout/content/default");
    fs::create_directory_symlink("../checkout/content/default", beside());
    EXPECT_EQ(Default(), (prefix() / "checkout/content/default").string());
}

TEST_F(DefaultPackTest, NoPackNamesEveryPlaceAndContentStillOverrides) {
    const std::string looked = "ratshot: error: no default content pack: looked in " + installed().string() +
                               " and " + beside().string() + "; name one with ";
    struct Case {
        const char* args;
        const char* how;
    };
    for (const Case& c : {Case{"validate", "validate DIR"}, Case{"autoplay --seconds 1", "--content DIR"},
                          Case{"economy --levels 1 --out /nonexistent/out", "--content DIR"}}) {
        SCOPED_TRACE(c.args);
        const TestSupport::ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, looked + c.how + "\n");
    }
    // Given a pack, nobody asks for the default one: the folder given is the one refused.
    const TestSupport::ProgramRun run = Run("autoplay --content /nonexistent-pack --save /nonexistent/s.db");
    EXPECT_EQ(run.err, "ratshot: error: --content /nonexistent-pack: no such folder\n");
}

}  // namespace
