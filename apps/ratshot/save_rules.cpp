/*
 * Guards the path of a save before a run writes to it: the checks throw Refusal, and an old save
 * can be renamed out of the way. A save is treated here as the path plus the suffixes in
 * kSaveParts, so a leftover log alone still counts as one. A caller asks KeptSaveName for a free
 * name first and hands it to KeepOldSave, which does not check the target again.
 */
#include "save_rules.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/prefs/save_lock.hpp"

namespace ratshot {

namespace {

// The files of one save: SQLite keeps its log and journal beside the file, under the file's name.
constexpr const char* kSaveParts[] = {"", "-wal", "-journal", "-shm"};

}  // namespace

bool SaveExists(const std::string& path) {
    std::error_code ec;
    for (const char* part : kSaveParts)
        if (std::filesystem::exists(path + part, ec)) return true;
    return false;
}

std::string KeptSaveName(const std::string& path) {
    for (int n = 1;; ++n) {
        // For "a.db" the names tried are "a.db.old", "a.db.old-2", "a.db.old-3"; a stray
        // "a.db.old-wal" is enough to make the first one taken.
        std::string name = path + ".old" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!SaveExists(name)) return name;
    }
}

// Renamed together, so that the kept copy opens as it was.
void KeepOldSave(const std::string& path, const std::string& kept) {
    // Held until the function returns or throws, so the lock spans the renames of the whole set.
    const Platform::SaveLock hold(path);
    for (const char* part : kSaveParts) {
        std::error_code ec;
        if (!std::filesystem::exists(path + part, ec)) continue;
        std::filesystem::rename(path + part, kept + part, ec);
        if (ec)
            throw Refusal("cannot keep the old save '" + path + part + "' as '" + kept + part +
                          "': " + ec.message());
    }
}

void CheckFileArgument(const char* option, const std::string& path, const char* exampleName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string named = std::string(option) + " " + path;
    if (fs::is_directory(path, ec))
        throw Refusal(named + " is a folder: name a file, such as " +
                      (fs::path(path) / exampleName).string());
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw Refusal(named + ": the folder " + folder.string() + " does not exist");
    const bool exists = fs::exists(path, ec);
    // An existing file must be writable itself; a new one needs a folder it can be created in, and
    // a bare name such as "a.db" means the current one.
    const std::string writable = exists ? path : folder.empty() ? "." : folder.string();
    if (access(writable.c_str(), W_OK) != 0)
        throw Refusal(named + ": " + (exists ? "the file" : "its folder") +
                      " cannot be written: " + std::strerror(errno));
}

void CheckSaveArgument(const std::string& path) {
    CheckFileArgument("--save", path, "ratshot-save.db");
    for (const char* part : kSaveParts) {
        std::error_code ec;
        // The empty suffix is skipped because CheckFileArgument has already refused a folder at
        // the path itself.
        if (*part && std::filesystem::is_directory(path + part, ec))
            throw Refusal("--save " + path + ": " + path + part +
                          " beside it is a folder, not a save's own file");
    }
}

std::string UnopenableSaveMessage(const std::string& what, const std::string& path,
                                  const std::string& freshOption) {
    if (!SaveExists(path)) return what;
    return what + ". The save file was left as it was. To start a new save instead, run again with " +
           freshOption + ": the old file is kept beside it as " + KeptSaveName(path);
}

}  // namespace ratshot
