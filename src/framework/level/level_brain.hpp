#pragma once
// The level being played: instantiating it from its LevelData, resetting the per-level counters,
// installing its navigation data and sound, starting it, latching its end, choosing the next one,
// and tearing it down. Levels are swapped by destroying and instantiating level objects, never by
// loading scenes.
#include "framework/core/event_brain.hpp"
#include "framework/core/singleton.hpp"
#include "framework/settings/level_data.hpp"
#include "framework/settings/level_settings.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core::Level {

class LevelBrain : public Helpers::Singleton<LevelBrain> {
  public:
    Platform::Ref<LevelData> currentLevel;
    bool isLevelStarted = false;
    // The level's tallies, read by the win screen; the game writes them through CountKill and its
    // siblings below.
    int killedRatCountInLevel = 0;
    int explosionCountInLevel = 0;
    int headshootCountInLevel = 0;
    int earnedMoneyFromChest = 0;
    // Whether the level-list entry just before the saved level index is a bonus level.
    bool beforeLevelIsBonus = false;
    Platform::Ref<Platform::SceneObject> currentLevelObject;
    // Game time at which the level was started; 0 once its end has been reported.
    float startTime = 0.0f;

    LevelHandler OnLevelStarted;  // never raised
    LevelHandler OnLevelBeforeInitialize;
    LevelHandler OnLevelInitialized;
    LevelHandler OnLevelBeforeDestroy;
    LevelHandler OnLevelDestroyed;

    // Start-up: spawns the level saved under the level index.
    void InitializeBrain();
    // Starts the level now, or at the end of the current frame.
    void ForceStartLevel(bool nextFrame);
    // Chooses the next level and saves its index: the next entry while the list lasts, then a
    // random non-tutorial entry with the index left on the last one. Does not change currentLevel.
    Platform::Ref<LevelData> SetNextLevel();
    // Reloads the current level; the level number and index stay. `start` has no effect.
    void LoadSameLevel(bool loadSameLevel, bool start);
    // The level won is paid: chooses the next level (SetNextLevel) and saves the raised level
    // number now, so that the index and the number go to disk with the payout. Until the next
    // level is loaded, further calls return the same choice and save nothing.
    Platform::Ref<LevelData> AdvanceLevel();
    // Loads SetNextLevel() (or the level AdvanceLevel chose) when `upgradeLevel`, else
    // currentLevel; raises the level number unless AdvanceLevel has already saved it.
    void LoadNextLevel(bool upgradeLevel);
    void StartLevel();

    // Whether the level being played has ended: its last group was cleared, or its bonus time
    // is over. Bullets still in flight, screens and the store see it and change nothing. It stands
    // until the next level (or the same one again) is set up.
    bool IsLevelEnded() const { return _isLevelEnded; }
    // Latches the end. False when it was latched already, so that a level ends once.
    bool MarkLevelEnded();

    void CountKill() { killedRatCountInLevel += 1; }
    void CountHeadshot() { headshootCountInLevel += 1; }
    // A barrel blown or a gas lamp felled.
    void CountExplosion() { explosionCountInLevel += 1; }
    void AddChestMoney(int coins) { earnedMoneyFromChest += coins; }

    // The routine behind ForceStartLevel(true). Once scheduled it runs even if the level was
    // started directly in between.
    Platform::Routine StartLevelNextFrame();

  private:
    Platform::Ref<LevelSettings> _LevelSettings() const;
    void InitializeLevel();
    void DestroyLevel();
    void SetLevel(Platform::Ref<LevelData> targetLevel);
    void SpawnAwakeLevel(int levelId);
    void ReportStart();
    void ResetCounters();

    // Set by AdvanceLevel: the index and number saved already point at `advancedLevel_`.
    bool advanced_ = false;
    Platform::Ref<LevelData> advancedLevel_;
    bool _isLevelEnded = false;
};

// The latch of the level being played, false where no level manager exists.
inline bool LevelHasEnded() {
    const LevelBrain* level = LevelBrain::Instance().get();
    return level && level->IsLevelEnded();
}

}  // namespace Vantor::Core::Level
