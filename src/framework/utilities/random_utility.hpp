#pragma once
// Random choices from the engine's shared source; integer draws take [a, b), b excluded.
#include <unordered_set>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/core/random.hpp"
#include "platform/core/reflect.hpp"

namespace Vantor::Scripts::Utilities {

struct RandomUtility {
    // Every value GetRandomUniqueInt has handed out in this process.
    static inline std::unordered_set<int> usedInts;

    // A value in [0, 10,000,000) never handed out before.
    static int GetRandomUniqueInt();

    // A declared value of E, all values equally likely.
    template <class E>
    static E RandomEnumValue() {
        const int count = static_cast<int>(Platform::EnumNames<E>::names.size());
        return static_cast<E>(Platform::Random::Range(0, count));
    }

    template <class T>
    static T RandomItem(const std::vector<T>& list) {
        if (list.empty())
            throw Platform::IndexOutOfRangeError("Cannot select a random item from an empty list");
        return list[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(list.size())))];
    }

    static bool RandomBool() { return Platform::Random::Range(0, 2) == 0; }
};

}  // namespace Vantor::Scripts::Utilities
