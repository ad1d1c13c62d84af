#pragma once
// What the bot reads of the game, shared by its aiming and its answers to screens: the game state,
// the level and what of it is looked up once per level, the teaching hint shown.
#include <vector>

#include "framework/states/states.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_object.hpp"
#include "targets/shootable.hpp"

class ExplosionScripts;
class ShootController;
class Tutorial;

namespace Autoplay {

Vantor::Core::States::State* GameState();
bool InGameplay();
Platform::SceneObject* LevelObject();
// The level's shooting controller, looked up once per level.
ShootController* Shooter();
// The level's barrels (gas lamps only fall: no blast), looked up once per level.
const std::vector<Platform::Ref<ExplosionScripts>>& LevelBarrels();
// Makes the room LevelBarrels keeps its lists in.
void ReserveSceneReads();
Tutorial* LevelTutorial();
// The hint the teaching level shows, or -1 when none is up.
int TutorialHint();
// Whether a bullet flies in the level.
bool BulletsInFlight();

inline bool Shown(const Platform::SceneObject* object) {
    return object && object->activeInHierarchy();
}

// Degrees: yaw about the vertical, positive to the right; pitch, positive up.
Platform::Vector2 Angles(Platform::Vector3 direction);

// Still set off by a bullet, and in the scene.
template <class Target>
bool Alive(const Target& target) {
    return static_cast<const IShootable&>(target).IsAlive() && target.gameObject().activeInHierarchy();
}

}  // namespace Autoplay
