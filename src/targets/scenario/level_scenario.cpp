/*
 * Prepares a level's rat groups at load and then shows, hides, outlines and animates them. Awake
 * sets the group counts, clears the outlines and reserves ragdolls and physics room, so that play
 * need not. The later operations walk the same mouseList entries, skip null ones and leave dead
 * rats hidden. SetIndexMouseActivity records the shown group, which RandomAllMoussePlayAnim reads
 * to leave the other groups alone.
 */
#include "targets/scenario/level_scenario.hpp"

#include <algorithm>

#include "framework/pool/pool_brain.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/outline.hpp"
#include "targets/rats/rat_animation.hpp"
#include "targets/rats/rat_kill_trigger.hpp"

namespace {

// Reads the flag of RatAnimation, not RatKillTrigger::isDead; a rat without that component on its
// root counts as alive.
bool IsDead(const Platform::SceneObject& rat) {
    const RatAnimation* anim = rat.GetComponent<RatAnimation>();
    return anim && anim->isDead;
}

void SetOutline(Platform::SceneObject& rat, bool on) {
    if (Platform::Outline* outline = rat.GetComponent<Platform::Outline>()) outline->SetEnabled(on);
}

void Animate(Platform::SceneObject& rat) {
    if (RatAnimation* anim = rat.GetComponent<RatAnimation>()) anim->RandomPlay();
}

// A rat listed twice is one rat.
int DistinctRats(const Targets& group) {
    // Null entries are left out too: a list of A, A, null, B counts 2.
    std::vector<const Platform::SceneObject*> seen;
    for (const auto& entry : group.mouseList) {
        const Platform::SceneObject* rat = entry.get();
        if (rat && std::find(seen.begin(), seen.end(), rat) == seen.end()) seen.push_back(rat);
    }
    return static_cast<int>(seen.size());
}

// One ragdoll per rat of the level, made while it loads: a kill then creates nothing.
void WarmRagdolls(Platform::SceneObject& level) {
    auto pools = Vantor::Core::Pool::PoolBrain::Instance();
    if (!pools) return;
    std::vector<RatKillTrigger*> rats;
    level.GetComponentsInChildren(rats, true);
    // Totals the copies per template before warming: five rats sharing one ragdoll and two sharing
    // another give one request for 5 and one for 2.
    std::vector<std::pair<const Platform::SceneObject*, int>> perTemplate;
    for (const RatKillTrigger* rat : rats) {
        const Platform::SceneObject* ragdoll = rat->deadMouse.get();
        if (!ragdoll) continue;
        auto it = std::find_if(perTemplate.begin(), perTemplate.end(),
                               [&](const auto& entry) { return entry.first == ragdoll; });
        if (it == perTemplate.end())
            perTemplate.emplace_back(ragdoll, 1);
        else
            it->second += 1;
    }
    for (const auto& [ragdoll, count] : perTemplate) pools->WarmCopies(*ragdoll, count, &level);
}

// Room in the physics world for every collider that may join it during play: the level's own,
// later groups' rats included, and the pooled copies, besides those already in it.
void ReservePhysics(Platform::SceneObject& level) {
    Platform::PhysicsWorld* world = Platform::PhysicsWorld::For(level);
    if (!world) return;
    std::vector<Platform::Collider*> colliders;
    std::vector<Platform::RigidBody*> bodies;
    level.GetComponentsInChildren(colliders, true);
    level.GetComponentsInChildren(bodies, true);
    if (auto pools = Vantor::Core::Pool::PoolBrain::Instance()) {
        pools->gameObject().GetComponentsInChildren(colliders, true);
        pools->gameObject().GetComponentsInChildren(bodies, true);
    }
    // With 40 colliders in the world and 120 collected here, room is asked for 160. A collider
    // that is both in the world and collected counts twice, so the figure can only err on the high
    // side.
    world->ReserveFor(world->colliderCount() + static_cast<int>(colliders.size()),
                      world->bodyCount() + static_cast<int>(bodies.size()));
}

}  // namespace

void LevelScenario::Awake() {
    // Replaces whatever mouseCount the content carried, so the count of living rats starts from
    // the list itself.
    for (auto& group : targetsList) group.mouseCount = DistinctRats(group);
    SetAllOutlineActivity(false);
    // Warming must come before ReservePhysics, which counts what lies under the pool; in the other
    // order the new ragdoll copies would be missed.
    WarmRagdolls(transform().root()->gameObject());
    ReservePhysics(transform().root()->gameObject());
}

void LevelScenario::SetIndexMouseActivity(bool isActive, int targetIndex) {
    // Hiding a group does not touch _shownGroup, so it still names the group shown last.
    if (isActive) _shownGroup = targetIndex;
    // An index outside the list makes at() throw std::out_of_range; a negative one does too,
    // because the cast turns it into a huge value.
    for (const auto& entry : targetsList.at(static_cast<std::size_t>(targetIndex)).mouseList) {
        Platform::SceneObject* rat = entry.get();
        if (!rat) continue;
        // Death matters only when showing; hiding applies to dead rats as well.
        if (isActive && IsDead(*rat)) continue;
        rat->SetActive(isActive);
        if (!isActive) continue;
        SetOutline(*rat, true);
        Animate(*rat);
    }
}

// exceptionIndex counts only when isExceptional is true: (false, true, 2) hides every group but
// group 2. Unlike SetIndexMouseActivity, this changes neither the outlines nor _shownGroup.
void LevelScenario::SetAllMouseActivity(bool isActive, bool isExceptional, int exceptionIndex) {
    for (std::size_t i = 0; i < targetsList.size(); ++i) {
        if (isExceptional && static_cast<int>(i) == exceptionIndex) continue;
        for (const auto& entry : targetsList[i].mouseList) {
            Platform::SceneObject* rat = entry.get();
            if (!rat) continue;
            if (isActive && IsDead(*rat)) continue;
            rat->SetActive(isActive);
            if (isActive) Animate(*rat);
        }
    }
}

void LevelScenario::SetAllOutlineActivity(bool isActive) {
    for (const auto& group : targetsList)
        for (const auto& entry : group.mouseList)
            if (Platform::SceneObject* rat = entry.get()) SetOutline(*rat, isActive);
}

void LevelScenario::SetIndexOutlineActivity(bool isActive, int targetIndex) {
    for (const auto& entry : targetsList.at(static_cast<std::size_t>(targetIndex)).mouseList)
        if (Platform::SceneObject* rat = entry.get()) SetOutline(*rat, isActive);
}

void LevelScenario::RandomAllMoussePlayAnim() {
    for (std::size_t i = 0; i < targetsList.size(); ++i) {
        // At -1 no group is skipped; once group 1 has been shown, groups 0 and 2 are.
        if (_shownGroup >= 0 && static_cast<int>(i) != _shownGroup) continue;
        for (const auto& entry : targetsList[i].mouseList) {
            Platform::SceneObject* rat = entry.get();
            if (!rat || IsDead(*rat)) continue;
            // A living rat that was hidden is shown again here, not just re-animated.
            rat->SetActive(true);
            Animate(*rat);
        }
    }
}

std::vector<std::string> CheckLevelScenario(const LevelScenario& scenario) {
    std::vector<std::string> errors;
    if (scenario.targetsList.empty()) errors.push_back("the scenario has no rat group");
    for (std::size_t i = 0; i < scenario.targetsList.size(); ++i) {
        const Targets& group = scenario.targetsList[i];
        // Group numbers in the messages start at 0, and a group whose entries are all null is
        // reported as having no rat.
        if (DistinctRats(group) == 0) errors.push_back("group " + std::to_string(i) + " has no rat");
        if (!group.target) errors.push_back("group " + std::to_string(i) + " has no stand point");
    }
    return errors;
}
