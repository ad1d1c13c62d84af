#pragma once
// A content pack written into a fresh temporary folder, removed with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

class TempPack {
  public:
    using Files = std::map<std::string, std::string>;
    explicit TempPack(const Files& files = {}) {
        static int counter = 0;
        base_ = std::filesystem::temp_directory_path() /
                ("ratshot_pack_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(dir());
        for (const auto& [path, text] : files) Write(path, text);
    }
    ~TempPack() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    TempPack(const TempPack&) = delete;
    TempPack& operator=(const TempPack&) = delete;

    // The pack itself; its parent folder holds files outside the pack.
    std::filesystem::path dir() const { return base_ / "pack"; }
    std::filesystem::path outside() const { return base_; }
    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path p = dir() / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

  private:
    std::filesystem::path base_;
};

}  // namespace TestSupport
