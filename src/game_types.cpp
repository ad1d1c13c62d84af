#include "game_types.hpp"

namespace ratshot {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace ratshot
