/*
 * Connects the authoring checks of props and of the tutorial to the content checker. Each wrapper
 * hands the problem list of one Check function to FailAll under a field name, and
 * RegisterPropChecks binds the wrappers to their component types.
 */
#include "targets/props/prop_checks.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_checks.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/props/props.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace {

using Platform::FieldProblems;

// The whole list goes under one field name, so a barrel without a trigger collider is also
// reported at "radius".
void CheckExplosive(const ExplosionScripts& prop, FieldProblems& p) {
    p.FailAll(prop.isGaslight ? "gaslightFalling" : "radius", CheckExplosion(prop));
}
void CheckBottleProp(const BrokeBottle& bottle, FieldProblems& p) {
    p.FailAll("brokenBottle", CheckBottle(bottle));
}
void CheckChestProp(const OpenableChest& chest, FieldProblems& p) {
    p.FailAll("targetPoint", CheckChest(chest));
}
void CheckHints(const Tutorial& tutorial, FieldProblems& p) {
    p.FailAll("tutorialStateList", CheckTutorial(tutorial));
}

}  // namespace

void RegisterPropChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<ExplosionScripts>(&CheckExplosive);
    ContentChecks::ForType<BrokeBottle>(&CheckBottleProp);
    ContentChecks::ForType<OpenableChest>(&CheckChestProp);
    ContentChecks::ForType<Tutorial>(&CheckHints);
}
