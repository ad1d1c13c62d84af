#pragma once
// The folder of a content pack and the names of its files. An asset's name is its path inside the
// pack without ".json" ("Levels/Level 01"). Names never reach outside the folder: ".." and absolute
// names are refused as written, and symbolic links are resolved before the check.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"

namespace Platform {

class PackFolder {
  public:
    // Throws ContentError when `dir` is not a readable folder.
    explicit PackFolder(const std::filesystem::path& dir);

    const std::filesystem::path& root() const { return root_; }  // canonical

    enum class Status { Found, Absent, Rejected };
    struct Lookup {
        Status status = Status::Absent;
        std::filesystem::path path;  // canonical when found
        std::string problem;         // why a name was rejected
    };
    // The file of the asset `name`.
    Lookup FindFile(std::string_view name) const;
    // Every asset name under `folder` (recursively, sorted; hidden files and folders left out). A
    // trailing '/' is allowed and "" is the whole pack. Files that resolve outside the pack are reported in
    // `issues` and left out.
    std::vector<std::string> ListNames(std::string_view folder, std::vector<ContentIssue>& issues) const;

    // The reason a name is refused before the file system is asked, or empty when it is well formed.
    static std::string NameProblem(std::string_view name);
    // "Levels/Level 01" -> "Levels/Level 01.json"
    static std::string FileOf(std::string_view name) { return std::string(name) + ".json"; }

  private:
    bool Inside(const std::filesystem::path& canonical) const;
    std::filesystem::path root_;
};

}  // namespace Platform
