#pragma once
// Golden pictures: a rendered picture is compared with tests/view/golden/NAME.png, with a
// tolerance for the software renderer's small differences (at most 1 % of the pixels off by more
// than a few levels). A failure writes the rendered picture and a picture of the differences to
// view-failures/ in the test's working folder. scripts/update-goldens.sh rewrites the goldens on
// purpose (RATSHOT_UPDATE_GOLDENS=1); look at every picture it writes before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "view/picture.hpp"

namespace TestSupport {

inline constexpr int kGoldenThreshold = 24;       // of 255, in the worst channel
inline constexpr double kGoldenPixelsOff = 0.01;  // fraction of the picture

inline std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(RATSHOT_SOURCE_DIR) / "tests/view/golden" / (name + ".png");
}

inline ::testing::AssertionResult MatchesGolden(const View::Picture& picture, const std::string& name) {
    const auto golden = GoldenPath(name);
    if (const char* update = std::getenv("RATSHOT_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        View::WritePng(picture, golden);
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    const auto failures = std::filesystem::current_path() / "view-failures";
    auto keep = [&] {
        std::filesystem::create_directories(failures);
        View::WritePng(picture, failures / (name + ".actual.png"));
        return failures / (name + ".actual.png");
    };
    if (!std::filesystem::exists(golden))
        return ::testing::AssertionFailure() << "no golden " << golden << "; the picture is in " << keep()
                                             << " (scripts/update-goldens.sh writes it)";
    const View::PictureDifference d = View::Compare(picture, View::ReadPng(golden), kGoldenThreshold);
    if (d.fractionOff() <= kGoldenPixelsOff) return ::testing::AssertionSuccess();
    const auto actual = keep();
    View::WritePng(d.diff, failures / (name + ".diff.png"));
    return ::testing::AssertionFailure()
           << name << ": " << d.pixelsOff << " of " << d.pixels << " pixels differ from " << golden
           << "; see " << actual << " and " << (failures / (name + ".diff.png"));
}

}  // namespace TestSupport
