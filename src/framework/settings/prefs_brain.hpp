#pragma once
// Saved progress through the level list. The level index is the position in the level list of the
// level to play; the level number is the 1-based count of levels reached. The two diverge once the
// list is exhausted: the index stays on the last entry while the number keeps growing.
#include <string_view>

#include "framework/core/singleton.hpp"
#include "framework/saved_keys.hpp"

namespace Vantor::Core {

class PrefsBrain : public Helpers::Singleton<PrefsBrain> {
  public:
    // 0 when never saved, or when the save holds no index (a negative one, say).
    static int LevelIndex();
    static void SetLevelIndex(int value);
    // 1 when never saved, or when the save holds no level number (below 1, say). Raising it stops
    // at the largest int.
    static int LevelNumber();
    static void SetLevelNumber(int value);

  private:
    static constexpr std::string_view KEY_LEVELINDEX = FrameworkKeys::levelIndex;
    static constexpr std::string_view KEY_LEVELNUM = FrameworkKeys::levelNumber;
};

}  // namespace Vantor::Core
