/*
 * Enters the level's components in the type registry under text names, so that content can create
 * them. IShootable is abstract and gets no name; it is only looked up once at the end. A new kind
 * of target needs its own Register line here.
 */
#include "targets/targets_types.hpp"

#include "platform/core/type_registry.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/props/props.hpp"
#include "targets/rats/health_bar.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_animation.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"
#include "targets/shootable.hpp"
#include "targets/tutorial/tutorial.hpp"

void RegisterTargetsTypes() {
    using Platform::TypeRegistry;
    // The string is the name content refers to, apart from the C++ class name: renaming the class
    // alone keeps content working, changing the string does not.
    TypeRegistry::Register<LevelScenario>("LevelScenario");
    TypeRegistry::Register<RatAnimation>("RatAnimation");
    TypeRegistry::Register<RatKillTrigger>("RatKillTrigger");
    TypeRegistry::Register<HeadShoot>("HeadShoot");
    TypeRegistry::Register<HealthBar>("HealthBar");
    TypeRegistry::Register<HeadshotUI>("HeadshotUI");
    TypeRegistry::Register<RagdollForce>("RagdollForce");
    TypeRegistry::Register<BonusLevelContoller>("BonusLevelContoller");
    TypeRegistry::Register<ExplosionScripts>("ExplosionScripts");
    TypeRegistry::Register<BrokeBottle>("BrokeBottle");
    TypeRegistry::Register<OpenableChest>("OpenableChest");
    TypeRegistry::Register<Tutorial>("Tutorial");
    // Looked up on whatever a shot hits: known now, not at the first hit during play.
    TypeRegistry::Of<IShootable>();
}
