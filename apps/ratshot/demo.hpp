#pragma once
// A short scene that shows the engine at work: components, a routine and tweens over a few
// seconds of simulated frames, each event printed with its frame and time.
#include <cstdint>
#include <ostream>

namespace ratshot {

struct DemoOptions {
    double seconds = 3.0;
    std::uint64_t seed = 1;
};

int RunEngineDemo(const DemoOptions& options, std::ostream& out);

}  // namespace ratshot
