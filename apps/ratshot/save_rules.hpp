#pragma once
// The rules every command that plays on a save file follows: the path must name a writable file,
// a fresh run keeps the old save beside it (never over a save kept before), and a save another
// run holds is refused rather than pulled from under it.
#include <stdexcept>
#include <string>

namespace ratshot {

// What stops a run before it touches the save, said in one line on standard error.
class Refusal final : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when any of the save's files (the database, its log, journal or shared memory) exists.
bool SaveExists(const std::string& path);

// Where a fresh run keeps the old save: `PATH.old`, else `PATH.old-2`, ... (the first free one).
std::string KeptSaveName(const std::string& path);

// Renames every file of the save at `path` to `kept` together, holding the save meanwhile;
// throws Refusal when a file cannot be renamed and SaveInUseError when another run holds it.
void KeepOldSave(const std::string& path, const std::string& kept);

// A path the run will write must name a file, which may be written, in a folder that exists;
// throws Refusal naming `option` and, for a folder, a file in it such as `exampleName`.
void CheckFileArgument(const char* option, const std::string& path, const char* exampleName);

// CheckFileArgument for `--save`, and none of the save's companion files may be a folder.
void CheckSaveArgument(const std::string& path);

// The message for a save that exists but cannot be opened: it was left as it was, and
// `freshOption` starts a new one, the old file kept beside it.
std::string UnopenableSaveMessage(const std::string& what, const std::string& path,
                                  const std::string& freshOption);

}  // namespace ratshot
