/*
 * Reads the running game for the bot: its state, the level object and parts found inside it. The
 * lookups start from LevelObject and give null, an empty list, -1 or false when there is no level.
 * Those that walk the level's tree keep their result in statics keyed by the level object's id, so
 * a new level refreshes them on the next call.
 */
#include "autoplay/scene_reads.hpp"

#include <cmath>

#include "framework/level/level_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace Autoplay {

namespace States = Vantor::Core::States;

States::State* GameState() {
    auto* game = Vantor::Core::GameBrain::Instance().get();
    return game ? game->CurrentState() : nullptr;
}

bool InGameplay() {
    return GameState() == States::GamePlayState::Instance();
}

Platform::SceneObject* LevelObject() {
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    return level ? level->currentLevelObject.get() : nullptr;
}

ShootController* Shooter() {
    Platform::SceneObject* object = LevelObject();
    if (!object) return nullptr;
    // Looked up once per level: a large level's tree is long to walk every frame.
    static Platform::ObjectId cachedLevel{};
    static Platform::Ref<ShootController> cached;
    // Also searches again while the reference is empty, so a controller that appears late or is
    // replaced within the same level is still found.
    if (cachedLevel != object->id() || !cached) {
        cachedLevel = object->id();
        cached = object->GetComponentInChildren<ShootController>();
    }
    return cached.get();
}

namespace {

// The list `found` is scratch space for the search, kept here so that its memory is reused from
// level to level.
struct BarrelLists {
    Platform::ObjectId cachedLevel{};
    std::vector<Platform::Ref<ExplosionScripts>> barrels;
    std::vector<ExplosionScripts*> found;
};

BarrelLists& Barrels() {
    static BarrelLists lists;
    return lists;
}

}  // namespace

void ReserveSceneReads() {
    // Room for any level's props, made before the play, so that no frame allocates for them.
    BarrelLists& lists = Barrels();
    // Clearing a vector keeps its capacity, so this room lasts across levels; beyond 64 entries
    // the lists would grow and allocate.
    lists.found.reserve(64);
    lists.barrels.reserve(64);
}

const std::vector<Platform::Ref<ExplosionScripts>>& LevelBarrels() {
    BarrelLists& lists = Barrels();
    auto& barrels = lists.barrels;
    auto& found = lists.found;
    Platform::SceneObject* object = LevelObject();
    // No level maps to the default id, so losing the level empties the list once instead of
    // leaving the old barrels in it.
    const Platform::ObjectId id = object ? object->id() : Platform::ObjectId{};
    if (id != lists.cachedLevel) {
        lists.cachedLevel = id;
        barrels.clear();
        found.clear();
        if (object) object->GetComponentsInChildren(found, true);
        for (ExplosionScripts* prop : found)
            if (!prop->isGaslight) barrels.emplace_back(prop);
    }
    return barrels;
}

Tutorial* LevelTutorial() {
    static Platform::ObjectId cachedLevel{};
    static Platform::Ref<Tutorial> cached;
    Platform::SceneObject* object = LevelObject();
    if (!object) return nullptr;
    // Unlike in Shooter, an empty result is kept too: a level without a tutorial is searched once,
    // not on every call.
    if (cachedLevel != object->id()) {
        cachedLevel = object->id();
        cached = object->GetComponentInChildren<Tutorial>();
    }
    return cached.get();
}

// The index is the place in tutorialStateList of the first entry shown, so reordering that list
// changes what callers get.
int TutorialHint() {
    const Tutorial* tutorial = LevelTutorial();
    if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return -1;
    for (std::size_t i = 0; i < tutorial->tutorialStateList.size(); ++i)
        if (Shown(tutorial->tutorialStateList[i].get())) return static_cast<int>(i);
    return -1;
}

bool BulletsInFlight() {
    // Bullets fly as children of the level object.
    const Platform::SceneObject* object = LevelObject();
    if (!object) return false;
    // Looks at direct children alone, so a bullet nested deeper would not be seen.
    for (int i = 0; i < object->childCount(); ++i) {
        const Platform::SceneObject* child = object->child(i);
        if (child->activeSelf() && child->CompareTag("Bullet")) return true;
    }
    return false;
}

// The direction need not be normalized, as only ratios matter: (1, 0, 1) gives yaw 45 and pitch 0,
// (0, 1, 1) gives yaw 0 and pitch 45. Straight up, the flat length is 0 and atan2 still gives a
// pitch of 90.
Platform::Vector2 Angles(Platform::Vector3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return {std::atan2(direction.x, direction.z) * Platform::Mathf::Rad2Deg,
            std::atan2(direction.y, flat) * Platform::Mathf::Rad2Deg};
}

}  // namespace Autoplay
