/*
 * Plays levels one after another by replacing a single level object: currentLevel is set first,
 * DestroyLevel takes the old object down, and InitializeLevel builds the new one from
 * currentLevel. ReportStart then moves the game into the play state, and MarkLevelEnded latches
 * the end until the next InitializeLevel clears it. Saved progress is an index into the level list
 * and a level number, both kept through PrefsBrain. AdvanceLevel can save them ahead of the load,
 * and LoadNextLevel then uses up that choice instead of making another.
 */
#include "framework/level/level_brain.hpp"

#include <string>
#include <vector>

#include "framework/analytics_events.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/utilities/random_utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/saturating.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/services/analytics.hpp"

namespace Vantor::Core::Level {

Platform::Ref<LevelSettings> LevelBrain::_LevelSettings() const {
    return GlobalSettingsHolder::LevelSettings();
}

void LevelBrain::InitializeBrain() {
    SpawnAwakeLevel(PrefsBrain::LevelIndex());
}

void LevelBrain::SpawnAwakeLevel(int levelId) {
    const Platform::Ref<LevelSettings> settings = _LevelSettings();
    if (!settings)
        throw Platform::NullReferenceError(
            "[LevelBrain] The data asset 'Level Settings' (LevelSettings) is missing from the content pack");
    const auto& levels = settings->Levels;
    if (levels.empty()) {
        Platform::Log::Warning("[LevelBrain] The level list is empty. No level loaded.");
        return;
    }
    const int count = static_cast<int>(levels.size());
    int index = levelId;
    // A saved index that no longer fits the list (a release with fewer levels) plays the nearest
    // entry; the saved value is kept.
    if (index >= count || index < 0) {
        // With 5 levels, a saved 7 becomes 4 and a saved -2 becomes 0.
        index = index < 0 ? 0 : count - 1;
        Platform::Log::Warning("[LevelBrain] Saved level index " + std::to_string(levelId) +
                               " is outside the level list of " + std::to_string(count) +
                               " levels. Loading level index " + std::to_string(index) + ".");
    }
    isLevelStarted = false;
    currentLevel = levels[static_cast<std::size_t>(index)];
    // Does nothing when no level object exists yet, as on the first spawn.
    DestroyLevel();
    InitializeLevel();
}

void LevelBrain::InitializeLevel() {
    // Before anything of the new level exists: its content is created unended.
    _isLevelEnded = false;
    // Handlers run with the old level gone and currentLevel already naming the new one, while
    // currentLevelObject is still empty.
    OnLevelBeforeInitialize.Invoke();

    if (!currentLevel)
        throw Platform::NullReferenceError("[LevelBrain] 'Level Settings': an entry of Levels is not set");
    LevelData& level = *currentLevel;
    if (!level.prefab)
        throw Platform::NullReferenceError("[LevelBrain] LevelData '" + level.name() +
                                           "': prefab is not set");
    currentLevelObject =
        Platform::Instantiate(*level.prefab, Platform::Vector3::zero(), Platform::Quaternion::identity());

    isLevelStarted = false;
    // Comes after Instantiate, so anything counted while the prefab's objects were being created
    // is dropped and play begins at zero.
    ResetCounters();

    if (level.useNavmesh) {
        Platform::NavMeshData* navmesh = level.levelNavmesh.get();
        if (!navmesh)
            throw Platform::NullReferenceError("[LevelBrain] Level Navmesh Data is Null. Level : " +
                                               level.levelName);
        // The old data goes first, so that the previous level's mesh does not stay walkable
        // alongside the new one. The null check above comes earlier still: a missing asset throws
        // before anything is removed.
        Platform::NavMesh::RemoveAllNavMeshData();
        Platform::NavMesh::AddNavMeshData(navmesh);
    }

    // The previous level's ambience loops: silence everything before the new level's sound.
    Platform::Ref<Sounds::SoundBrain> sounds = Sounds::SoundBrain::Instance();
    sounds->StopAllSound();
    sounds->PlaySound(level.levelSound);

    // Raised last, so handlers find the level object, counters, navigation data and sound in
    // place.
    OnLevelInitialized.Invoke();
}

void LevelBrain::DestroyLevel() {
    Platform::SceneObject* levelObject = currentLevelObject.get();
    if (!levelObject) return;
    // Pooled objects attached to the level's objects must be taken back before it goes.
    Pool::PoolBrain::Instance()->DestroyAllObjects();
    // The level object still exists for these handlers; those of OnLevelDestroyed run once it is
    // gone and the reference is cleared.
    OnLevelBeforeDestroy.Invoke();
    // Immediate, because callers go on to InitializeLevel in the same call and the old level must
    // not overlap the new one.
    Platform::DestroyImmediate(currentLevelObject.get());
    currentLevelObject.Reset();
    OnLevelDestroyed.Invoke();
    States::GamePlayState::Instance()->isStateEntered = false;
    Platform::PreferenceStore::Current().Checkpoint();  // a level boundary: the save's log stays short
}

void LevelBrain::ReportStart() {
    // Reports the level number and not the index: once the list is used up the index stays on the
    // last entry, while the number keeps rising.
    Platform::Analytics::Current().ProgressionEvent(
        Platform::ProgressionStatus::Start, FrameworkEvents::Level(PrefsBrain::LevelNumber()), "", -1);
    // Code that SetState runs right away still sees isLevelStarted false and the old startTime, as
    // both are set afterwards.
    GameBrain::Instance()->SetState(States::GamePlayState::Instance());
    isLevelStarted = true;
    startTime = Platform::Time::time();
}

bool LevelBrain::MarkLevelEnded() {
    if (_isLevelEnded) return false;
    _isLevelEnded = true;
    return true;
}

void LevelBrain::ResetCounters() {
    headshootCountInLevel = 0;
    earnedMoneyFromChest = 0;
    killedRatCountInLevel = 0;
    explosionCountInLevel = 0;
}

void LevelBrain::StartLevel() {
    if (isLevelStarted) return;
    ReportStart();
}

void LevelBrain::ForceStartLevel(bool nextFrame) {
    if (nextFrame)
        StartCoroutine(StartLevelNextFrame());
    else
        StartLevel();
}

Platform::Routine LevelBrain::StartLevelNextFrame() {
    if (isLevelStarted) co_return;
    co_await Platform::WaitForEndOfFrame{};
    ReportStart();
}

Platform::Ref<LevelData> LevelBrain::SetNextLevel() {
    const auto& levels = _LevelSettings()->Levels;
    const int count = static_cast<int>(levels.size());
    const int i = PrefsBrain::LevelIndex();
    // With 10 levels, a saved index of 8 is raised to 9 and levels[9] is returned; at 9 the index
    // stays and a random entry is drawn below.
    if (i < count - 1) {
        PrefsBrain::SetLevelIndex(i + 1);
        return levels[static_cast<std::size_t>(i + 1)];
    }
    // The level just played is not left out, so it can be drawn again.
    std::vector<Platform::Ref<LevelData>> candidates;
    for (const auto& level : levels)
        if (level->levelType != LevelType::Tutorial) candidates.push_back(level);
    return Scripts::Utilities::RandomUtility::RandomItem(candidates);
}

Platform::Ref<LevelData> LevelBrain::AdvanceLevel() {
    // A second SetNextLevel for the same win would move the index on again or draw a different
    // random level, so the first choice is kept and handed back.
    if (advanced_) return advancedLevel_;
    Platform::Ref<LevelData> next = SetNextLevel();
    // At the top of its range the number stays put instead of overflowing.
    PrefsBrain::SetLevelNumber(Platform::SaturatingAdd(PrefsBrain::LevelNumber(), 1));
    advanced_ = true;
    advancedLevel_ = next;
    return next;
}

void LevelBrain::LoadNextLevel(bool upgradeLevel) {
    // Without an upgrade the current level is loaded again. Otherwise a choice saved by
    // AdvanceLevel comes first: if it moved the index from 3 to 4, choosing again here would save
    // 5 and skip a level.
    Platform::Ref<LevelData> level = !upgradeLevel ? currentLevel
                                     : advanced_   ? advancedLevel_
                                                   : SetNextLevel();
    // Leaves before anything is torn down or saved, so the level in play and a pending advance
    // stay as they are.
    if (!level) return;

    // With no entry before the saved index (index 0, or an index past the list) the previous
    // level counts as not a bonus level.
    const auto& levels = _LevelSettings()->Levels;
    // The index has already been raised when a next level was chosen: after moving from 3 to 4,
    // this looks at entry 3. Once the list is used up it looks at the last entry but one, whatever
    // random level was played.
    const int before = PrefsBrain::LevelIndex() - 1;
    beforeLevelIsBonus = before >= 0 && before < static_cast<int>(levels.size()) &&
                         levels[static_cast<std::size_t>(before)]->levelType == LevelType::Bonus;

    if (!advanced_) PrefsBrain::SetLevelNumber(Platform::SaturatingAdd(PrefsBrain::LevelNumber(), 1));
    // The saved choice is used up here, so the next win chooses afresh and raises the number
    // again.
    advanced_ = false;
    advancedLevel_.Reset();
    isLevelStarted = false;
    currentLevel = level;
    DestroyLevel();
    InitializeLevel();
}

void LevelBrain::LoadSameLevel(bool loadSameLevel, bool start) {
    (void)start;
    isLevelStarted = false;
    // With loadSameLevel false, clearing the started flag is the whole effect. A pending advance
    // is left alone either way, so a later LoadNextLevel still finds it.
    if (!loadSameLevel) return;
    DestroyLevel();
    InitializeLevel();
}

// Changes just the choice and the started flag; the level object in the scene stays until the next
// DestroyLevel.
void LevelBrain::SetLevel(Platform::Ref<LevelData> targetLevel) {
    currentLevel = targetLevel;
    isLevelStarted = false;
}

}  // namespace Vantor::Core::Level
