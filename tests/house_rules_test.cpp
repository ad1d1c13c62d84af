// The folders under src/ depend one way: the engine layer, then the framework's base, then the
// subsystems, then the screens, then the bot and the view. Every `#include "..."` under src/ is read
// and each edge the layering forbids fails the test, unless the allow-list below names it with the
// reason it stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// An include the rules forbid that stays for now: the including file, the included header (both
// from src/) and why.
struct Allowed {
    std::string_view from;
    std::string_view to;
    std::string_view reason;
};

constexpr Allowed kAllowed[] = {
    {"framework/level/level_brain.cpp", "framework/startup/game_brain.hpp",
     "a level's start and end switch the game state, which GameBrain owns"},
    {"ads/ads_brain.cpp", "framework/settings/global_settings_holder.hpp",
     "the wait for an advertisement's result is a global setting"},
};

bool Under(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

bool InFrameworkBase(std::string_view path) {
    static constexpr std::string_view kBase[] = {
        "framework/core",  "framework/states",  "framework/settings",
        "framework/pool",  "framework/sounds",  "framework/utilities",
        "framework/input", "framework/loading", "framework/level",
    };
    return std::any_of(std::begin(kBase), std::end(kBase),
                       [&](std::string_view folder) { return Under(path, folder); });
}

// The framework's external names, which every layer may read.
bool IsFrameworkInterface(std::string_view path) {
    return path == "framework/saved_keys.hpp" || path == "framework/analytics_events.hpp";
}

// The rule an include from `from` of `to` (both from src/) breaks, or empty.
std::string BrokenRule(std::string_view from, std::string_view to) {
    const bool toEngine = Under(to, "platform");
    if (Under(from, "platform") && !toEngine) return "the engine layer includes no game header";
    const bool fromTop = Under(from, "autoplay") || Under(from, "view");
    if (!fromTop && (Under(to, "autoplay") || Under(to, "view")))
        return "the game includes neither the bot nor the view";
    if (Under(from, "ads") && !toEngine && !Under(to, "framework/core") && !Under(to, "ads"))
        return "ads/ includes only the engine layer and framework/core/";
    if (InFrameworkBase(from) && !toEngine && !InFrameworkBase(to) && !IsFrameworkInterface(to))
        return "the framework's base includes no subsystem, screen or start-up header";
    return {};
}

struct Include {
    std::string from;
    std::string to;
};

std::vector<Include> IncludesUnder(const std::filesystem::path& src) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    std::vector<Include> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".hpp" && ext != ".cpp" && ext != ".h") continue;
        const std::string from = entry.path().lexically_relative(src).generic_string();
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, kInclude)) out.push_back({from, m[1].str()});
    }
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return std::tie(a.from, a.to) < std::tie(b.from, b.to);
    });
    return out;
}

bool IsAllowed(const Include& inc) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                       [&](const Allowed& a) { return a.from == inc.from && a.to == inc.to; });
}

TEST(HouseRules, RulesNameTheForbiddenEdges) {
    struct Case {
        std::string_view from, to;
        bool forbidden;
    };
    const Case cases[] = {
        {"platform/core/engine.cpp", "platform/core/log.hpp", false},
        {"platform/core/engine.cpp", "framework/core/singleton.hpp", true},
        {"shooting/aim/camera_move.cpp", "autoplay/bot.hpp", true},
        {"framework/ui/ui_template.cpp", "view/renderer.hpp", true},
        {"autoplay/bot.cpp", "view/renderer.hpp", false},
        {"view/renderer.cpp", "shooting/aim/camera_move.hpp", false},
        {"ads/ads_brain.cpp", "framework/core/singleton.hpp", false},
        {"ads/ads_brain.cpp", "framework/states/states.hpp", true},
        {"ads/ads_brain.cpp", "store/saved_keys.hpp", true},
        {"framework/settings/prefs_brain.hpp", "framework/saved_keys.hpp", false},
        {"framework/level/level_brain.cpp", "framework/pool/pool_brain.hpp", false},
        {"framework/level/level_brain.cpp", "framework/startup/game_brain.hpp", true},
        {"framework/pool/pool_brain.cpp", "framework/ui/ui_template.hpp", true},
        {"framework/sounds/sound_brain.cpp", "shooting/weapons/weapons_brain.hpp", true},
        {"framework/states/states.cpp", "framework/framework_types.hpp", true},
        {"framework/ui/ui_template.cpp", "progression/map/map_brain.hpp", false},
        {"store/screen/store_ui_brain.cpp", "shooting/weapons/weapons_brain.hpp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!BrokenRule(c.from, c.to).empty(), c.forbidden) << c.from << " -> " << c.to;
}

TEST(HouseRules, IncludesFollowTheLayering) {
    const std::filesystem::path src = std::filesystem::path(RATSHOT_SOURCE_DIR) / "src";
    const std::vector<Include> includes = IncludesUnder(src);
    ASSERT_GT(includes.size(), 100u) << "no sources found under " << src;
    std::vector<std::string> allowedSeen;
    for (const Include& inc : includes) {
        // Includes are written from src/, so that the folder of every edge is known.
        EXPECT_TRUE(std::filesystem::is_regular_file(src / inc.to))
            << inc.from << " includes \"" << inc.to << "\", which is not a file under src/";
        const std::string rule = BrokenRule(inc.from, inc.to);
        if (rule.empty()) continue;
        if (IsAllowed(inc)) {
            allowedSeen.push_back(inc.from + " -> " + inc.to);
            continue;
        }
        ADD_FAILURE() << inc.from << " includes \"" << inc.to << "\": " << rule;
    }
    // An entry whose include is gone leaves the list, so that the list stays the debt it is.
    for (const Allowed& a : kAllowed) {
        const std::string edge = std::string(a.from) + " -> " + std::string(a.to);
        EXPECT_NE(std::find(allowedSeen.begin(), allowedSeen.end(), edge), allowedSeen.end())
            << "the allow-list names " << edge << ", which no longer exists or is no longer forbidden";
    }
}

}  // namespace
