// scripts/run.sh as a newcomer runs it from a folder of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// The real script in a copy of the repository's layout, with the build steps stood in for: what
// is tested is where the program runs and what reaches standard output, not building it again.
TEST(RunScript, RunsTheProgramInTheCallersFolder) {
    TestSupport::TempDir dir;
    const fs::path repo = dir.File("repo"), caller = dir.File("caller"), tools = dir.File("tools");
    for (const fs::path& folder : {repo / "scripts", repo / "build" / "default", caller, tools})
        fs::create_directories(folder);
    fs::copy_file(fs::path(RATSHOT_SOURCE_DIR) / "scripts" / "run.sh", repo / "scripts" / "run.sh");
    TestSupport::WriteBytes((repo / "scripts" / "deps.sh").string(), "echo checking packages\n");
    fs::create_symlink(RATSHOT_BINARY, repo / "build" / "default" / "ratshot");
    const std::string cmake = (tools / "cmake").string();
    TestSupport::WriteBytes(cmake, "#!/bin/sh\necho \"cmake $*\"\n");
    chmod(cmake.c_str(), 0755);

    const TestSupport::ProgramRun run =
        TestSupport::RunCommand("cd '" + caller.string() + "' && PATH='" + tools.string() +
                                "':\"$PATH\" bash ../repo/scripts/run.sh --seconds 1 --save x.db --analytics "
                                "events.jsonl 2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(caller / "x.db"));
    EXPECT_TRUE(fs::exists(caller / "events.jsonl"));
    EXPECT_FALSE(fs::exists(repo / "x.db"));
    EXPECT_FALSE(fs::exists(repo / "events.jsonl"));
    EXPECT_EQ(run.out.rfind("[   0.00s] ratshot autoplay: ", 0), 0u)
        << "the build's lines are not the run's\n"
        << run.out;
}

}  // namespace
