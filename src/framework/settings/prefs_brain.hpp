#pragma once
// Saved progress through the level list. The level index is the position in the level list of the
// level to play; the level number is the 1-based count of levels reached. The two diverge once the
// list is exhausted: the index stays on the last entry while the number keeps growing.
#include "framework/core/singleton.hpp"

namespace Vantor::Core {

class PrefsBrain : public Helpers::Singleton<PrefsBrain> {
  public:
    // 0 when never saved.
    static int LevelIndex();
    static void SetLevelIndex(int value);
    // 1 when never saved.
    static int LevelNumber();
    static void SetLevelNumber(int value);

  private:
    static constexpr const char* KEY_LEVELINDEX = "levelindex";
    static constexpr const char* KEY_LEVELNUM = "levelnum";
};

}  // namespace Vantor::Core
