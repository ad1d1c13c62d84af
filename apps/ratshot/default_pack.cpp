/*
 * Derives the candidate content folders from the running executable's path, settles on the first
 * that is a usable folder, and words the failure from the places recorded during the search.
 */
#include "default_pack.hpp"

#include <system_error>

namespace ratshot {

namespace fs = std::filesystem;

std::vector<fs::path> DefaultPackPlaces(const fs::path& exe) {
    const fs::path dir = exe.parent_path();
    return {(dir / ".." / "share" / "ratshot" / "content").lexically_normal(), dir / "content"};
}

DefaultPack FindDefaultPack() {
    DefaultPack pack;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty list of places is how NoDefaultPackMessage knows to blame the program's path and
    // not the folders.
    if (ec) return pack;
    pack.looked = DefaultPackPlaces(exe);
    for (const fs::path& place : pack.looked) {
        if (!fs::is_directory(place, ec)) continue;
        pack.found = fs::canonical(place, ec);
        if (!ec) break;
        // A folder that cannot be resolved must not stay in the result, since an empty path means
        // nothing was found.
        pack.found.clear();
    }
    return pack;
}

std::string NoDefaultPackMessage(const DefaultPack& pack, std::string_view how) {
    std::string message = "no default content pack: ";
    if (pack.looked.empty()) {
        message += "the program's own path cannot be read (/proc/self/exe)";
    } else {
        message += "looked in ";
        for (std::size_t i = 0; i < pack.looked.size(); ++i) {
            if (i > 0) message += i + 1 == pack.looked.size() ? " and " : ", ";
            message += pack.looked[i].string();
        }
    }
    return message + "; name one with " + std::string(how);
}

}  // namespace ratshot
