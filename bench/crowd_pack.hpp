/*
 * Rewrites one level as JSON text and nodes on disk, so the count of rats can vary while the rest
 * of the content stays as it was. All the work happens in the constructor; dir() then gives a
 * content folder of the kind DefaultPackRun takes, which must not outlive the object.
 */
#pragma once
// A copy of the default pack in a temporary folder whose largest level (the Junkyard) holds `rats`
// rats in its first group, on a grid in front of the first stand point, each a copy of the
// group's first rat. Removed with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Bench {

class CrowdPack {
  public:
    explicit CrowdPack(int rats) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() /
               ("ratshot_crowd_" + std::to_string(::getpid()) + "_" + std::to_string(rats));
        // A leftover folder of the same name would make the copy below fail, since it is not told
        // to overwrite files.
        fs::remove_all(dir_);
        fs::copy(RATSHOT_DEFAULT_CONTENT, dir_, fs::copy_options::recursive);
        const fs::path level = dir_ / "Levels/Templates/Level 14.json";
        nlohmann::ordered_json doc;
        std::ifstream(level) >> doc;
        nlohmann::ordered_json& root = doc["$template"];
        const std::string name = root["name"].get<std::string>();
        nlohmann::ordered_json* groups = nullptr;
        nlohmann::ordered_json* scenario = nullptr;
        for (auto& child : root["children"]) {
            if (child["name"] == "RatGroups") groups = &child;
            if (child["name"] == "Scenario") scenario = &child;
        }
        if (!groups || !scenario) throw std::runtime_error(level.string() + ": no RatGroups or Scenario");
        nlohmann::ordered_json& group = (*groups)["children"].at(0);
        const std::string path = name + "/RatGroups/" + group["name"].get<std::string>() + "/";
        // Taken as text before the children are emptied below, so that references at any depth can
        // be replaced by plain search.
        const std::string first = group["children"].at(0).dump();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        group["children"] = nlohmann::ordered_json::array();
        constexpr int kColumns = 40;
        for (int i = 0; i < rats; ++i) {
            const std::string rat = "Rat " + std::to_string(i + 1);
            std::string text = first;
            // The copy's own references point into the copy.
            for (const std::string end : {"/", "\""}) {
                // The closing slash or quote keeps "Rat 1" from matching inside "Rat 12".
                const std::string from = path + "Rat 1" + end, to = path + rat + end;
                for (std::size_t at = text.find(from); at != std::string::npos;
                     at = text.find(from, at + to.size()))
                    text.replace(at, from.size(), to);
            }
            nlohmann::ordered_json copy = nlohmann::ordered_json::parse(text);
            copy["name"] = rat;
            // Rows of 40, centred on x: rat 0 stands at x -12, rat 39 at 11.4, and rat 40 starts
            // the next row at x -12, z 0.9.
            copy["position"] = {(i % kColumns - kColumns / 2) * 0.6, 0, (i / kColumns) * 0.9};
            group["children"].push_back(copy);
            // LargestLevel counts the mouseList entries, so this list must grow along with the
            // children.
            list.push_back({{"$ref", path + rat}});
        }
        (*scenario)["components"].at(0)["targetsList"].at(0)["mouseList"] = list;
        std::ofstream(level) << doc.dump(1);
    }
    ~CrowdPack() {
        // With an error code the removal reports failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    CrowdPack(const CrowdPack&) = delete;
    CrowdPack& operator=(const CrowdPack&) = delete;

    std::string dir() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace Bench
