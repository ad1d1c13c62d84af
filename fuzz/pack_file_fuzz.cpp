// One content file through the pack loader, beside a copy of the default pack that is already
// loaded, so that references into the pack resolve as they do in the game. The loader must report
// every problem as an issue of that file; any other way out (an exception, a crash) is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game_types.hpp"
#include "platform/content/pack_folder.hpp"
#include "platform/content/pack_loader.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace Platform;

constexpr const char* kName = "Fuzz Input";

struct Pack {
    std::filesystem::path dir;
    std::optional<PackFolder> folder;
    PackEntries entries;
};

Pack* g_pack = nullptr;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "pack_file: %s\n", what.c_str());
    std::abort();
}

void RemovePack() {
    if (!g_pack) return;
    std::error_code ignored;
    std::filesystem::remove_all(g_pack->dir, ignored);
}

// A private copy of the default pack (the input file is written into it), loaded whole.
void SetUp() {
    ratshot::RegisterGameTypes();
    Log::SetConsoleFallback(false);
    g_pack = new Pack;
    std::string dir = (std::filesystem::temp_directory_path() / "ratshot_fuzz_pack_XXXXXX").string();
    if (!::mkdtemp(dir.data())) Fail("cannot make a temporary folder");
    g_pack->dir = dir;
    std::atexit(RemovePack);
    std::filesystem::copy(RATSHOT_DEFAULT_CONTENT, g_pack->dir, std::filesystem::copy_options::recursive);
    g_pack->folder.emplace(g_pack->dir);

    std::vector<ContentIssue> issues;
    const std::vector<std::string> names = g_pack->folder->ListNames("", issues);
    PackLoader loader(*g_pack->folder, g_pack->entries);
    for (const std::string& name : names) loader.Load(name);
    for (const ContentIssue& issue : loader.TakeIssues()) issues.push_back(issue);
    if (!issues.empty()) Fail("the default pack does not load: " + issues.front().ToString());
    g_pack->entries = loader.TakeLoaded();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_pack) SetUp();
    {
        std::ofstream out(g_pack->dir / PackFolder::FileOf(kName), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) Fail("cannot write the input file");
    }
    PackLoader loader(*g_pack->folder, g_pack->entries);
    loader.Load(kName);
    const bool failed = loader.failed();
    const std::string file = PackFolder::FileOf(kName);
    for (const ContentIssue& issue : loader.TakeIssues()) {
        if (issue.file != file) Fail("an issue names another file: " + issue.ToString());
        if (issue.message.empty()) Fail("an issue without a message at '" + issue.pointer + "'");
    }
    // What loaded is dropped here, as the store drops a staging set that failed.
    if (!failed) loader.TakeLoaded();
    return 0;
}
