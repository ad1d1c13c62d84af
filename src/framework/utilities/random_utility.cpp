/*
 * Redraws until a value is new to usedInts; the insert result both tests and records it.
 */
#include "framework/utilities/random_utility.hpp"

namespace Vantor::Scripts::Utilities {

int RandomUtility::GetRandomUniqueInt() {
    for (;;) {
        const int value = Platform::Random::Range(0, 10'000'000);
        if (usedInts.insert(value).second) return value;
    }
}

}  // namespace Vantor::Scripts::Utilities
