#pragma once
// Where the program finds its default content pack: from where the program file itself lies, so
// that an installed copy or a moved checkout keeps working and no path of the build machine is
// kept in the binary. The places, in order:
//
//     PREFIX/bin/ratshot      ->  PREFIX/share/ratshot/content   (installed)
//     BUILD/ratshot           ->  BUILD/content                  (build tree: a link the build
//                                                                 makes to the checkout's pack)
//
// `--content DIR` overrides both.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ratshot {

struct DefaultPack {
    // The first place that is a folder, made canonical; empty when none is.
    std::filesystem::path found;
    // Every place looked at, in order.
    std::vector<std::filesystem::path> looked;
};

// The places for a program file at `exe`, in the order they are tried.
std::vector<std::filesystem::path> DefaultPackPlaces(const std::filesystem::path& exe);

// Looks at the places of the running program (/proc/self/exe); with no program path, at none.
DefaultPack FindDefaultPack();

// "no default content pack: looked in A and B; name one with HOW"
std::string NoDefaultPackMessage(const DefaultPack& pack, std::string_view how);

}  // namespace ratshot
