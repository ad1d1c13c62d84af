// `ratshot shot` as a user runs it: pictures of the requested size, a numbered series, and
// refusals that say what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ratshot/view_commands.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "view/picture.hpp"

namespace {

// Mesa's drivers keep a little memory to the end; the program's own code is checked in-process.
TestSupport::ProgramRun Shot(const std::string& args) {
    // The shell sets the variable for this one run, and 2>&1 folds error output into the captured
    // text, where the refusal tests look for it. The arguments are pasted in unquoted, so the
    // shell splits them at spaces.
    return TestSupport::RunCommand("ASAN_OPTIONS=detect_leaks=0 " + std::string(RATSHOT_BINARY) + " shot " +
                                   args + " 2>&1");
}

}  // namespace

TEST(ShotCommand, WritesAPictureOrANumberedSeriesOfTheSizeAsked) {
    TestSupport::TempDir dir;
    const auto one = Shot("--level 2 --at 1 --size 320x200 --out " + dir.File("one.png"));
    ASSERT_EQ(one.status, 0) << one.out;
    const View::Picture p = View::ReadPng(dir.File("one.png"));
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 200);

    // With a picture every 0.5 s up to 1.5 s, the series is 0.5, 1.0 and 1.5: three files, the
    // last one at 1.5 s. The check for a fourth file guards against running past the end or
    // counting time 0.
    const auto series = Shot("--at 1.5 --every 0.5 --size 160x90 --out " + dir.File("s.png"));
    ASSERT_EQ(series.status, 0) << series.out;
    for (const char* name : {"s-0001.png", "s-0002.png", "s-0003.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name << "\n" << series.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("s-0004.png")));
    EXPECT_NE(series.out.find("wrote " + dir.File("s-0003.png") + " at 1.5 s"), std::string::npos)
        << series.out;
}

TEST(ShotCommand, RefusesWhatItCannotDo) {
    TestSupport::TempDir dir;
    // The default pack with a sprite-shape table the view cannot draw.
    const std::string badTable = dir.File("pack");
    // A full copy of the working pack with only this one file replaced, so the refusal can come
    // only from the table.
    std::filesystem::copy(RATSHOT_DEFAULT_CONTENT, badTable, std::filesystem::copy_options::recursive);
    std::ofstream(badTable + "/UI/Sprite Shapes.view") << R"({"coin": {"shape": "cube"}})";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--size 100 --out " + dir.File("a.png"), "WIDTHxHEIGHT"},
        {"--size 8x8 --out " + dir.File("a.png"), "WIDTHxHEIGHT"},
        {"--level 99 --out " + dir.File("a.png"), "--level 99: the pack's list has"},
        {"--at 0.1 --out " + dir.File("no/such/folder/a.png"), "cannot write the picture"},
        {"--content " + badTable + " --out " + dir.File("a.png"),
         "UI/Sprite Shapes.view: \"coin\".shape: unknown shape \"cube\""},
    };
    for (const auto& c : cases) {
        const auto run = Shot(c.args);
        // Each refusal must do three things: exit with a nonzero status, carry the program's error
        // prefix, and name the actual reason.
        EXPECT_NE(run.status, 0) << c.args;
        EXPECT_NE(run.out.find("ratshot: error: "), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
}

TEST(ShotCommand, NamesAndSizes) {
    // The number is padded to four digits and goes before the extension, or at the end when the
    // name has none.
    EXPECT_EQ(ratshot::NumberedPath("out/shot.png", 3), "out/shot-0003.png");
    EXPECT_EQ(ratshot::NumberedPath("shot", 12), "shot-0012");
    int w = 0, h = 0;
    EXPECT_TRUE(ratshot::ParseSize("1280x720", w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The malformed entries lack a side or have one too many, 15 is too small for a width, 9000 is
    // too large for a height, and a sign is not accepted.
    for (const char* bad : {"1280", "1280x", "x720", "1280x720x3", "15x720", "1280x9000", "-5x10"})
        EXPECT_FALSE(ratshot::ParseSize(bad, w, h)) << bad;
}
