/*
 * Plays a many-player economy run by planning one task per player, running a child process for
 * each, and folding the JSON rows the children leave into percentiles and a chart.
 * RunEconomyPlayers checks the pack first, then plans, runs, collects and writes in that order, as
 * each step needs what the one before left. The list `mine` of places in the run ties these steps
 * together: it picks both the tasks to start and the files to read back. MergeEconomyParts starts
 * from part files on disk instead and meets the other path at Report and WriteReport, so both
 * build their output the same way.
 */
#include "economy_players.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/profile_lookup.hpp"
#include "cli_error.hpp"
#include "economy_report.hpp"
#include "game_types.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resources.hpp"
#include "platform/serial/json_text.hpp"

// Handed to posix_spawn so that a worker runs with this process's environment.
extern char** environ;

namespace ratshot {

namespace {

namespace fs = std::filesystem;
using Platform::JsonValue;

// One player's game. `player` counts from 0 within its profile, and `file` is where the worker
// must leave its rows: the path is its only channel back apart from the exit status.
struct Task {
    std::string profile;
    int player = 0;
    std::uint32_t seed = 0;
    std::string file;
};

// The 10th, 50th and 90th percentiles (nearest rank) of `values`.
JsonValue Percentiles(std::vector<std::int64_t> values) {
    // The values must not be empty, since the clamp below would then get an upper bound under its
    // lower one; both callers check first. The vector is taken by value, so sorting leaves the
    // caller's order alone.
    std::sort(values.begin(), values.end());
    JsonValue out = JsonValue::array();
    const auto n = static_cast<std::int64_t>(values.size());
    for (const std::int64_t p : {10, 50, 90}) {
        // Adding 99 before dividing rounds the rank up, and the 1 taken off makes it an index. For
        // 4 values the ranks are 1, 2 and 4, so the indexes are 0, 1 and 3.
        const std::int64_t rank = std::clamp<std::int64_t>((p * n + 99) / 100 - 1, 0, n - 1);
        out.push_back(values[static_cast<std::size_t>(rank)]);
    }
    return out;
}

// Percentiles of a first level per player, where a player who never got there counts as later
// than every level: a percentile beyond the run is null.
JsonValue FirstLevels(const std::vector<const JsonValue*>& players, const char* key, const std::string& item,
                      int levels) {
    // Counting the absent players as levels + 1 keeps them in the ranking; leaving them out would
    // make an item few players reach look early. With 10 levels and 10 players, 4 of them at level
    // 3 and 6 never there, the sorted values are four 3s and six 11s: the 10th percentile is 3,
    // the other two are null.
    std::vector<std::int64_t> firsts;
    for (const JsonValue* p : players) {
        const JsonValue& map = (*p)[key];
        firsts.push_back(map.contains(item) ? map[item].get<std::int64_t>() : levels + 1);
    }
    // A profile with no players gives a plain null instead of an array of three, so a reader has
    // to test the whole value before its elements.
    if (firsts.empty()) return nullptr;
    JsonValue out = Percentiles(firsts);
    for (JsonValue& v : out)
        if (v.get<std::int64_t>() > levels) v = nullptr;
    return out;
}

// The order is that of the cells in a worker's row, which are read by index, so the names here and
// the worker's row must change together. Column 0 is the level itself and has no percentiles,
// which is why the loops over the columns start at 1.
constexpr const char* kColumns[] = {"level",     "balance", "payout",   "kills",
                                    "headshots", "seconds", "failures", "offersTaken"};

// What every part of a run shares: a merge takes only parts of one run.
JsonValue Header(const EconomyPlayersOptions& o, const std::vector<EconomyItem>& items) {
    // MergeEconomyParts compares this value whole, so the order of the profiles and of the items
    // counts too. The number of jobs and the output folder are left out: parts of one run may
    // differ in them.
    JsonValue itemList = JsonValue::array();
    for (const EconomyItem& item : items)
        itemList.push_back(
            {{"name", item.name}, {"type", item.type}, {"price", item.price}, {"minLevel", item.minLevel}});
    JsonValue profiles = JsonValue::array();
    for (const std::string& name : o.profiles) profiles.push_back(name);
    return {{"levels", o.run.levels},
            {"seed", o.run.seed},
            {"ads", o.run.ads},
            {"levelsPerDay", o.run.levelsPerDay},
            {"playersPerProfile", o.players},
            {"profiles", profiles},
            {"items", itemList}};
}

// The report of a whole run from its header and every player, in the order of (profile, player).
JsonValue Report(const JsonValue& header, const std::vector<JsonValue>& players) {
    const int levelCount = header["levels"].get<int>();
    JsonValue profiles = JsonValue::array();
    for (const JsonValue& profileName : header["profiles"]) {
        const std::string name = profileName.get<std::string>();
        // Pointers into `players`, which stays unchanged while the report is built, so the rows
        // are not copied for each profile.
        std::vector<const JsonValue*> mine;
        for (const JsonValue& p : players)
            if (p["profile"] == name) mine.push_back(&p);
        JsonValue levels = JsonValue::array();
        for (int level = 1; level <= levelCount; ++level) {
            JsonValue row = {{"level", level}};
            std::vector<std::vector<std::int64_t>> columns(std::size(kColumns));
            for (const JsonValue* p : mine) {
                const JsonValue& rows = (*p)["rows"];
                // A player who stopped early has fewer rows and drops out of the later levels
                // only. The lookup by level - 1 relies on a player's rows starting at level 1 and
                // leaving no gaps.
                if (static_cast<int>(rows.size()) < level) continue;
                const JsonValue& r = rows[static_cast<std::size_t>(level - 1)];
                for (std::size_t c = 1; c < std::size(kColumns); ++c)
                    columns[c].push_back(r[c].get<std::int64_t>());
            }
            // The percentiles of a late level may rest on fewer players than those of an early
            // one, so each row says how many reached it.
            row["players"] = columns[1].size();
            // Percentiles needs at least one value. Once nobody has a row for this level nobody
            // has one for a later level either, so the profile's list can end here.
            if (columns[1].empty()) break;
            for (std::size_t c = 1; c < std::size(kColumns); ++c) row[kColumns[c]] = Percentiles(columns[c]);
            levels.push_back(row);
        }
        JsonValue itemStats = JsonValue::array();
        for (const JsonValue& itemJson : header["items"]) {
            const std::string item = itemJson["name"].get<std::string>();
            itemStats.push_back({{"name", item},
                                 {"affordable", FirstLevels(mine, "affordable", item, levelCount)},
                                 {"bought", FirstLevels(mine, "bought", item, levelCount)}});
        }
        // The players' own rows go into the report beside the percentiles, copied in the order
        // they came.
        JsonValue list = JsonValue::array();
        for (const JsonValue* p : mine) list.push_back(*p);
        profiles.push_back({{"name", name}, {"levels", levels}, {"items", itemStats}, {"players", list}});
    }
    JsonValue columns = JsonValue::array();
    for (const char* c : kColumns) columns.push_back(c);
    return {{"levels", levelCount},  {"seed", header["seed"]},
            {"ads", header["ads"]},  {"playersPerProfile", header["playersPerProfile"]},
            {"rowColumns", columns}, {"items", header["items"]},
            {"profiles", profiles}};
}

// The median balance of each profile in its 10-90 band over the levels played, and each item's
// median affordable level as a tick in the profile's colour under the plot.
void WriteSvg(const JsonValue& report, std::ostream& out) {
    // The bottom margin holds the level numbers and, under them, one row of item ticks for each
    // profile.
    constexpr double kW = 960, kH = 540, kLeft = 80, kRight = 40, kTop = 40, kBottom = 90;
    constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
    const int levels = report["levels"].get<int>();
    // Starting at 1 keeps the top of the plot above zero, so Y never divides by zero even when
    // every balance is 0 or there are no rows.
    std::int64_t high = 1;
    for (const JsonValue& p : report["profiles"])
        for (const JsonValue& l : p["levels"]) high = std::max(high, l["balance"][2].get<std::int64_t>());
    // A run of one level has no span to divide by, so its only point goes in the middle of the
    // plot.
    const auto X = [&](double level) {
        return levels <= 1 ? kLeft + (kW - kLeft - kRight) / 2
                           : kLeft + (kW - kLeft - kRight) * (level - 1) / (levels - 1);
    };
    // Gridlines on a round step (1, 2 or 5 times a power of ten), the plot's top on the first one
    // above the highest band, so the axis reads in coins a designer would quote.
    std::int64_t step = 1, power = 1;
    // Stops at the first step of which 8 reach the highest band, which bounds the number of
    // gridlines. For a high of 1300 the steps go 1, 2, 5, 10, 20, 50, 100, 200 and stop there, as
    // 8 times 200 is 1600.
    while (step * 8 < high) {
        if (step == power) {
            step = 2 * power;
        } else if (step == 2 * power) {
            step = 5 * power;
        } else {
            // After 5 times the power comes the next power of ten, which restarts the 1, 2, 5
            // cycle.
            power *= 10;
            step = power;
        }
    }
    // Rounds the high up to a whole number of steps: 1300 with a step of 200 gives 1400. A high
    // already on a step stays as it is.
    const std::int64_t top = step * ((high + step - 1) / step);
    const auto Y = [&](double balance) { return kTop + (kH - kTop - kBottom) * (1 - balance / double(top)); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" "
           "fill=\"white\"/>\n";
    out << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"14\">Balance by level played: median and 10-90 "
        << "band per profile (" << report["playersPerProfile"].get<int>() << " players each)</text>\n";
    for (std::int64_t b = 0; b <= top; b += step) {
        const double y = Y(static_cast<double>(b));
        out << "<line x1=\"" << kLeft << "\" x2=\"" << SvgNumber(kW - kRight) << "\" y1=\"" << SvgNumber(y)
            << "\" y2=\"" << SvgNumber(y) << "\" stroke=\"#ddd\"/><text class=\"ytick\" x=\"" << kLeft - 6
            << "\" y=\"" << SvgNumber(y + 4) << "\" text-anchor=\"end\">" << b << "</text>\n";
    }
    // Eleven labels spread over the run, in whole levels. With 100 levels, t = 1 gives 1 + 99 / 10
    // = 10 and t = 5 gives 50; t = 10 divides exactly, so the last label is the last level.
    for (int t = 0; t <= 10 && levels > 1; ++t) {
        const int level = 1 + (levels - 1) * t / 10;
        out << "<text x=\"" << SvgNumber(X(level)) << "\" y=\"" << SvgNumber(kH - kBottom + 16)
            << "\" text-anchor=\"middle\">" << level << "</text>\n";
    }
    std::size_t i = 0;
    for (const JsonValue& p : report["profiles"]) {
        // The colours repeat from the seventh profile on.
        const char* colour = kColours[i % std::size(kColours)];
        const std::string name = p["name"].get<std::string>();
        std::ostringstream band, median;
        const JsonValue& rows = p["levels"];
        // The band is one closed outline: along the 90th percentile from the first level to the
        // last, then back along the 10th from the last to the first. Walking both edges the same
        // way would make the polygon cross itself. The indexes 0, 1 and 2 are the 10th, 50th and
        // 90th in the order Percentiles writes them.
        for (const JsonValue& l : rows)
            band << SvgNumber(X(l["level"].get<int>())) << ',' << SvgNumber(Y(l["balance"][2].get<double>()))
                 << ' ';
        for (auto l = rows.rbegin(); l != rows.rend(); ++l)
            band << SvgNumber(X((*l)["level"].get<int>())) << ','
                 << SvgNumber(Y((*l)["balance"][0].get<double>())) << ' ';
        for (const JsonValue& l : rows)
            median << SvgNumber(X(l["level"].get<int>())) << ','
                   << SvgNumber(Y(l["balance"][1].get<double>())) << ' ';
        out << "<polygon class=\"band\" data-profile=\"" << SvgText(name) << "\" fill=\"" << colour
            << "\" fill-opacity=\"0.18\" points=\"" << band.str() << "\"/>\n";
        out << "<polyline class=\"median\" data-profile=\"" << SvgText(name) << "\" fill=\"none\" stroke=\""
            << colour << "\" stroke-width=\"2\" points=\"" << median.str() << "\"/>\n";
        out << "<text x=\"" << SvgNumber(kW - kRight - 150) << "\" y=\""
            << SvgNumber(kTop + 14 * double(i) + 10) << "\" fill=\"" << colour << "\">" << SvgText(name)
            << "</text>\n";
        // Each profile's ticks get a row of their own, 12 units below the one before, so that
        // items reached at the same level by two profiles do not cover each other.
        const double tickY = kH - kBottom + 26 + 12 * double(i);
        for (const JsonValue& item : p["items"]) {
            const JsonValue& a = item["affordable"];
            // The first test is for a profile without players, the second for an item whose median
            // player never could afford it; neither has a level to draw at.
            if (a.is_null() || a[1].is_null()) continue;
            const double x = X(a[1].get<int>());
            out << "<line class=\"affordable\" data-profile=\"" << SvgText(name) << "\" data-item=\""
                << SvgText(item["name"].get<std::string>()) << "\" data-level=\"" << a[1].get<int>()
                << "\" x1=\"" << SvgNumber(x) << "\" x2=\"" << SvgNumber(x) << "\" y1=\""
                << SvgNumber(tickY - 4) << "\" y2=\"" << SvgNumber(tickY + 4) << "\" stroke=\"" << colour
                << "\"><title>" << SvgText(item["name"].get<std::string>()) << "</title></line>\n";
        }
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << SvgNumber(tickY + 4)
            << "\" text-anchor=\"end\" fill=\"" << colour << "\">items</text>\n";
        ++i;
    }
    out << "</svg>\n";
}

// Writes both files before looking at either stream. A stream that could not be opened ignores
// what is sent to it, so one check at the end covers the opening of both. The folder must exist
// already, as nothing here makes it.
bool WriteReport(const JsonValue& report, const fs::path& dir, std::ostream& err) {
    std::ofstream json(dir / "economy.json", std::ios::binary);
    json << report.dump() << '\n';
    std::ofstream svg(dir / "economy.svg", std::ios::binary);
    WriteSvg(report, svg);
    if (!json || !svg) {
        PrintError(err, "cannot write the report into " + dir.string());
        return false;
    }
    return true;
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// CollectPlayers relies on that to notice a worker that left nothing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Follows the link Linux keeps to the running executable, so the workers run the same binary
// however this one was started.
std::string ThisProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("ratshot") : self.string();
}

// Starts a worker for `task`; its standard output goes nowhere, its errors to ours.
pid_t Spawn(const EconomyPlayersOptions& o, const std::string& program, const Task& task) {
    std::vector<std::string> args{program,     "economy",
                                  "--worker",  task.file,
                                  "--profile", task.profile,
                                  "--seed",    std::to_string(task.seed),
                                  "--levels",  std::to_string(o.run.levels),
                                  "--ads",     o.run.ads,
                                  "--content", o.run.contentDir,
                                  "--out",     o.run.outDir};
    // Left out when it is 0, so that the worker falls back on the profile's own calendar.
    if (o.run.levelsPerDay > 0) {
        args.emplace_back("--levels-per-day");
        args.push_back(std::to_string(o.run.levelsPerDay));
    }
    // The pointers lead into the strings of `args`, so they may be taken only after the last
    // argument is added: growing that vector moves the strings. The null at the end is how the
    // child finds the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number, not -1, so any value other than 0 means that no child
    // was started.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The pack's store items, once every profile asked for is found in it and named once.
int ReadPack(const EconomyPlayersOptions& o, std::vector<EconomyItem>& items) {
    Platform::Resources pack;
    pack.LoadPack(o.run.contentDir);
    for (std::size_t i = 0; i < o.profiles.size(); ++i) {
        // Called only for the exception it throws on an unknown name. Checking every profile here
        // stops a mistyped one before any worker has started.
        Autoplay::FindProfile(pack, o.profiles[i]);
        // The search covers only the names before this one, so finding anything means a repeat. A
        // profile named twice would have its players planned twice, and Report, which picks
        // players by profile name, would mix them.
        if (std::find(o.profiles.begin(), o.profiles.begin() + static_cast<std::ptrdiff_t>(i),
                      o.profiles[i]) != o.profiles.begin() + static_cast<std::ptrdiff_t>(i))
            throw Autoplay::ProfileError("--profile: " + o.profiles[i] + " is named twice");
    }
    // Reached only when every name passed, so `items` is untouched on failure. Errors travel as
    // exceptions, and the 0 is there because SayingWhatStops wants a status from its body.
    items = StoreItems(pack);
    return 0;
}

// Every player of the run, and the places of those this shard plays.
std::vector<Task> PlanTasks(const EconomyPlayersOptions& o, const fs::path& parts,
                            std::vector<std::size_t>& mine) {
    // Player k of every profile plays with the same seed: profiles are compared on the same dice.
    std::vector<Task> tasks;
    // A task's index is its place in the run and also names its file, so no two workers write to
    // the same one. With two profiles, 3 players each and seed 7, places 0 to 2 are the first
    // profile with seeds 7, 8 and 9, and places 3 to 5 the second with the same seeds. Shard 2 of
    // 4 then plays places 1 and 5, whose remainder by 4 is 1.
    for (const std::string& profile : o.profiles)
        for (int k = 0; k < o.players; ++k)
            tasks.push_back({profile, k, o.run.seed + static_cast<std::uint32_t>(k),
                             (parts / (std::to_string(tasks.size()) + ".json")).string()});
    // A shard plays every N-th player from its own: the parts together are the whole run.
    for (std::size_t t = 0; t < tasks.size(); ++t)
        if (o.shards <= 1 || static_cast<int>(t % static_cast<std::size_t>(o.shards)) == o.shard - 1)
            mine.push_back(t);
    // The full list is returned even to a shard, because `mine` indexes into it and its size is
    // the player count of the whole run.
    return tasks;
}

// Runs the workers, `jobs` at a time; false when one could not start. `failed` counts those that
// did not end well.
bool RunWorkers(const EconomyPlayersOptions& o, const std::vector<Task>& tasks,
                const std::vector<std::size_t>& mine, int& failed, std::ostream& err) {
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed or
    // the loop below would start nothing.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const std::string program = o.program.empty() ? ThisProgram() : o.program;
    std::size_t next = 0;
    int running = 0;
    while (next < mine.size() || running > 0) {
        // Fills the free slots, then waits for one worker to end, so a slot is used again as soon
        // as any worker is done, whatever the order they finish in.
        while (running < jobs && next < mine.size()) {
            if (Spawn(o, program, tasks[mine[next]]) < 0) {
                PrintError(err, "cannot start a worker: " + program);
                return false;
            }
            ++next;
            ++running;
        }
        int status = 0;
        // Reaps whichever child ends first, so this process must have no other children while the
        // workers run, or their ends would be counted as workers'.
        if (wait(&status) < 0) break;
        --running;
        // A worker killed by a signal counts as failed too, having no exit status of its own. The
        // others carry on, as the failure is only counted here and judged by the caller at the
        // end.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return true;
}

// The rows each worker left, with its place in the run; false when one left none.
bool CollectPlayers(const std::vector<Task>& tasks, const std::vector<std::size_t>& mine,
                    std::vector<JsonValue>& players, std::ostream& err) {
    for (const std::size_t t : mine) {
        const Task& task = tasks[t];
        // The file decides, not the exit status: a worker that ended badly but left its rows is
        // still in the report.
        const std::string text = ReadAll(task.file);
        if (text.empty()) {
            PrintError(err, "player " + std::to_string(task.player + 1) + " of " + task.profile + " (seed " +
                                std::to_string(task.seed) + ") left no rows");
            return false;
        }
        JsonValue player = Platform::ParseJsonText(text);
        // The place in the run is what MergeEconomyParts sorts by. It is stored for an unsharded
        // run as well, so a merged report has the same fields as one made in a single run.
        player["player"] = task.player;
        player["task"] = t;
        players.push_back(std::move(player));
    }
    return true;
}

// This shard's part, or the whole run's report.
bool WriteOutcome(const EconomyPlayersOptions& o, const JsonValue& header,
                  const std::vector<JsonValue>& players, std::size_t taskCount, const fs::path& dir,
                  std::ostream& out, std::ostream& err) {
    // Only a whole run gets percentiles. A shard keeps its players' raw rows, since the
    // percentiles of the parts could not be combined into those of the whole.
    if (o.shards <= 1) {
        if (!WriteReport(Report(header, players), dir, err)) return false;
        out << players.size() << " players of " << o.run.levels << " levels; "
            << (dir / "economy.json").string() << " and " << (dir / "economy.svg").string() << " written\n";
        return true;
    }
    const std::string name =
        "economy-part-" + std::to_string(o.shard) + "-of-" + std::to_string(o.shards) + ".json";
    std::ofstream part(dir / name, std::ios::binary);
    part << JsonValue{{"part", o.shard}, {"of", o.shards}, {"header", header}, {"players", players}}.dump()
         << '\n';
    if (!part) {
        PrintError(err, "cannot write " + (dir / name).string());
        return false;
    }
    out << players.size() << " of " << taskCount << " players of " << o.run.levels << " levels; "
        << (dir / name).string() << " written\n";
    return true;
}

}  // namespace

// Returns 0 only when the output was written and every player finished with a balanced ledger. The
// report or part is written before that last judgement, so a result of 1 may still come with files
// to look at.
int RunEconomyPlayers(const EconomyPlayersOptions& o, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    if (!ContentFolderExists(o.run.contentDir, err)) return 1;
    std::vector<EconomyItem> items;
    if (SayingWhatStops(err, [&] { return ReadPack(o, items); }) != 0) return 1;
    std::error_code ec;
    fs::create_directories(o.run.outDir, ec);
    const fs::path dir(o.run.outDir);
    const fs::path parts = dir / ".players";
    // Clears what an earlier run left: an old file under the same number would pass for the rows
    // of a worker that wrote none. For the same reason two runs going on at once, shards included,
    // need different output folders.
    fs::remove_all(parts, ec);
    fs::create_directories(parts, ec);
    // Checking the last step is enough, since the inner folder cannot be made when the outer one
    // is missing.
    if (ec) {
        PrintError(err, "--out " + o.run.outDir + ": cannot make the folder: " + ec.message());
        return 1;
    }
    std::vector<std::size_t> mine;
    const std::vector<Task> tasks = PlanTasks(o, parts, mine);
    int failed = 0;
    if (!RunWorkers(o, tasks, mine, failed, err)) return 1;
    std::vector<JsonValue> players;
    if (!CollectPlayers(tasks, mine, players, err)) return 1;
    // The rows are in memory by now. After an earlier return the folder stays, with whatever the
    // workers had written.
    fs::remove_all(parts, ec);
    if (!WriteOutcome(o, Header(o, items), players, tasks.size(), dir, out, err)) return 1;
    int unbalanced = 0, stopped = 0;
    for (const JsonValue& p : players) {
        // The negated flag adds 1 for a ledger that does not balance. An empty `stop` means the
        // player was not cut short, and one player can count in more than one of the three
        // numbers.
        unbalanced += !p["balanced"].get<bool>();
        stopped += !p["stop"].get<std::string>().empty();
    }
    if (failed + unbalanced + stopped > 0) {
        PrintError(err, std::to_string(stopped) + " players stopped early, " + std::to_string(unbalanced) +
                            " ledgers did not balance, " + std::to_string(failed) + " workers failed");
        return 1;
    }
    return 0;
}

// Reads every part, refuses a set that is mixed, doubled or incomplete, and only then writes, so
// no report is made from part of a run. The folders may be given in any order, because the players
// are put back by their place in the run.
int MergeEconomyParts(const std::vector<std::string>& dirs, const std::string& outDir, std::ostream& out,
                      std::ostream& err) {
    std::optional<JsonValue> header;
    int of = 0;
    std::map<int, std::string> partFiles;       // part number -> file
    std::map<std::int64_t, JsonValue> players;  // by place in the run
    for (const std::string& d : dirs) {
        std::error_code ec;
        if (!fs::is_directory(d, ec)) {
            PrintError(err, d + ": no such folder");
            return 1;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(d, ec))
            if (const std::string n = e.path().filename().string();
                n.starts_with("economy-part-") && n.ends_with(".json"))
                files.push_back(e.path());
        // A folder is listed in no fixed order; sorting makes the same input fail on the same file
        // each time.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            JsonValue part;
            try {
                part = Platform::ParseJsonText(ReadAll(file), file.string());
            } catch (const std::exception& e) {
                PrintError(err, e.what());
                return 1;
            }
            // The first part read sets the run that all later ones must match, both in its header
            // and in the number of shards.
            if (!header) {
                header = part["header"];
                of = part["of"].get<int>();
            } else if (part["header"] != *header || part["of"].get<int>() != of) {
                PrintError(err, file.string() + ": a part of another run than " + partFiles.begin()->second);
                return 1;
            }
            const int k = part["part"].get<int>();
            // The same part in two folders is refused rather than overwritten, as the two copies
            // could hold different rows.
            if (partFiles.contains(k)) {
                PrintError(err, file.string() + ": part " + std::to_string(k) + " again (also in " +
                                    partFiles[k] + ")");
                return 1;
            }
            partFiles[k] = file.string();
            for (JsonValue& p : part["players"]) {
                const auto place = p["task"].get<std::int64_t>();
                // A shard holds every N-th place, so the parts interleave: of two, the first has
                // places 0, 2, 4 and the second 1, 3, 5. The map's ascending keys restore the
                // order of (profile, player) that Report expects.
                players[place] = std::move(p);
            }
        }
    }
    if (!header) {
        PrintError(err, "no economy-part-*.json in the folders given");
        return 1;
    }
    std::string missing;
    // Names each gap: with parts 1 and 3 of 4 the message lists 2, 4.
    for (int k = 1; k <= of; ++k)
        if (!partFiles.contains(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
    if (!missing.empty()) {
        PrintError(err, "parts missing of " + std::to_string(of) + ": " + missing);
        return 1;
    }
    std::vector<JsonValue> ordered;
    for (auto& [place, p] : players) ordered.push_back(std::move(p));
    std::error_code ec;
    // The error code is not looked at here, as a folder that could not be made shows up when
    // WriteReport opens its files.
    fs::create_directories(outDir, ec);
    if (!WriteReport(Report(*header, ordered), outDir, err)) return 1;
    out << ordered.size() << " players from " << of << " parts; "
        << (fs::path(outDir) / "economy.json").string() << " and "
        << (fs::path(outDir) / "economy.svg").string() << " written\n";
    return 0;
}

}  // namespace ratshot
