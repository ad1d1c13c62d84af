/*
 * Maps asset names to JSON files under one root folder and lists the names found there, keeping
 * both inside the root. A name is first checked as text, then the path it leads to is resolved
 * through links and compared with the canonical root, because a harmless-looking name can still
 * reach a link that points elsewhere. A single lookup answers with a status, while a listing adds
 * issues to the caller's vector and goes on with the other files.
 */
#include "platform/content/pack_folder.hpp"

#include <algorithm>
#include <system_error>

namespace Platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".json";

}  // namespace

PackFolder::PackFolder(const fs::path& dir) {
    // Resolved once, as `Inside` compares text and needs a root without links or "..". `canonical`
    // fails for a path that does not exist, so a missing folder and a plain file end in the same
    // error.
    std::error_code ec;
    fs::path canonical = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(canonical, ec))
        throw ContentError({{dir.string(), "", "content pack folder not found"}});
    root_ = std::move(canonical);
}

std::string PackFolder::NameProblem(std::string_view name) {
    if (name.empty()) return "an asset name cannot be empty";
    if (name.front() == '/') return "name '" + std::string(name) + "' escapes the pack";
    if (name.find('\0') != std::string_view::npos) return "an asset name cannot hold a NUL character";
    std::size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing slash: for "Levels/" the second pass
    // starts at 7, the length, and refuses the name.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part == "..") return "name '" + std::string(name) + "' escapes the pack";
        if (part.empty() || part == ".")
            return "asset name '" + std::string(name) + "' has an empty or '.' component";
        start = slash + 1;
    }
    return {};
}

bool PackFolder::Inside(const fs::path& canonical) const {
    // Compares whole path components, which a string prefix would not: against the root /packs/a,
    // the path /packs/ab/x gives ../ab/x and is outside. The result is empty when no relative path
    // exists, and that counts as outside too.
    const fs::path rel = canonical.lexically_relative(root_);
    return !rel.empty() && *rel.begin() != "..";
}

PackFolder::Lookup PackFolder::FindFile(std::string_view name) const {
    Lookup out;
    if (std::string problem = NameProblem(name); !problem.empty()) {
        out.status = Status::Rejected;
        out.problem = std::move(problem);
        return out;
    }
    // An absolute right-hand side would replace `root_` in this join, so the name check has to
    // come first.
    const fs::path path = root_ / fs::path(FileOf(name));
    std::error_code ec;
    if (!fs::exists(path, ec)) return out;  // absent, or a dangling link
    fs::path canonical = fs::canonical(path, ec);
    if (ec) return out;
    // Must use the resolved path: `path` itself lies under the root by its spelling even when it
    // is a link leading out.
    if (!Inside(canonical)) {
        out.status = Status::Rejected;
        out.problem = "name '" + std::string(name) + "' escapes the pack";
        return out;
    }
    if (!fs::is_regular_file(canonical, ec)) return out;
    out.status = Status::Found;
    out.path = std::move(canonical);
    return out;
}

std::vector<std::string> PackFolder::ListNames(std::string_view folder,
                                               std::vector<ContentIssue>& issues) const {
    std::vector<std::string> names;
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    fs::path base = root_;
    if (!folder.empty()) {
        if (std::string problem = NameProblem(folder); !problem.empty()) {
            issues.push_back({std::string(folder), "", problem});
            return names;
        }
        std::error_code ec;
        const fs::path dir = root_ / fs::path(std::string(folder));
        // A folder that does not exist gives an empty list and no issue.
        if (!fs::is_directory(dir, ec)) return names;
        base = fs::canonical(dir, ec);
        if (ec) return names;
        if (!Inside(base)) {
            issues.push_back(
                {std::string(folder), "", "name '" + std::string(folder) + "' escapes the pack"});
            return names;
        }
    }
    std::error_code ec;
    // The iterator's default options do not descend into linked folders, though linked files are
    // still visited.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string filename = entry.path().filename().string();
        // Hidden files and folders (version control, editor lock files) are not content.
        if (filename.starts_with('.')) {
            // `continue` alone would skip the folder's own entry but still walk its contents.
            it.disable_recursion_pending();
            continue;
        }
        if (filename.size() <= kExtension.size() || !filename.ends_with(kExtension)) continue;
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;  // follows links; dangling ones drop out
        // Names come from where the file sits in the pack, not from where a link points.
        const fs::path relative = entry.path().lexically_relative(root_);
        std::string file = relative.generic_string();
        fs::path canonical = fs::canonical(entry.path(), fileEc);
        // A file that resolves outside the root is reported and left out, and the walk continues.
        if (fileEc || !Inside(canonical)) {
            issues.push_back(
                {file, "",
                 "name '" + file.substr(0, file.size() - kExtension.size()) + "' escapes the pack"});
            continue;
        }
        // "Levels/Level 01.json" becomes "Levels/Level 01", with '/' on every platform thanks to
        // `generic_string`.
        names.push_back(file.substr(0, file.size() - kExtension.size()));
    }
    // Directory order is unspecified, so sorting makes the list the same from one machine to the
    // next.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Platform
