#pragma once
// `ratshot economy --players N --profile A,B`: N players of each profile, each on its own fresh
// memory save and seed, played by workers that are this program run again (`economy --worker`),
// J at a time. Each worker is its own process because the engine layer keeps its current engine,
// state instances and caches per process: two engines in one process would share them.
//
// The report is a function of the players' rows alone, in the order of (profile, player), so it
// is the same whatever the number of workers. economy.json keeps every player's rows and, per
// profile and level played, the 10th, 50th and 90th percentiles of the balance, payout, kills,
// headshots, simulated seconds, failures and offers taken; per store item the same of the level
// at which it first became affordable and was first bought (null where fewer players got there).
// economy.svg draws each profile's median balance in its 10-90 band, and the items' median
// affordable levels.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "economy.hpp"

namespace ratshot {

struct EconomyPlayersOptions {
    EconomyOptions run;  // the levels, seed, ads, calendar, content and output folder of every player
    int players = 1;     // per profile
    std::vector<std::string> profiles{"perfect"};
    int jobs = 0;  // 0: the machine's cores
    // The program to run as a worker; empty: this one.
    std::string program;
    // Shard K of N (1-based): only the players whose place in the run is K-1 modulo N, written as
    // economy-part-K-of-N.json; 0 of 0: the whole run.
    int shard = 0;
    int shards = 0;
};

int RunEconomyPlayers(const EconomyPlayersOptions& options, std::ostream& out, std::ostream& err);
// `economy merge`: every part found in `dirs` into the report one run of them all would write.
int MergeEconomyParts(const std::vector<std::string>& dirs, const std::string& outDir, std::ostream& out,
                      std::ostream& err);

}  // namespace ratshot
