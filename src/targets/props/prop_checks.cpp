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

void Report(FieldProblems& p, std::string_view field, const std::vector<std::string>& messages) {
    for (const std::string& m : messages) p.Fail(field, m);
}

void CheckExplosive(const ExplosionScripts& prop, FieldProblems& p) {
    Report(p, prop.isGaslight ? "gaslightFalling" : "radius", CheckExplosion(prop));
}
void CheckBottleProp(const BrokeBottle& bottle, FieldProblems& p) {
    Report(p, "brokenBottle", CheckBottle(bottle));
}
void CheckChestProp(const OpenableChest& chest, FieldProblems& p) {
    Report(p, "targetPoint", CheckChest(chest));
}
void CheckHints(const Tutorial& tutorial, FieldProblems& p) {
    Report(p, "tutorialStateList", CheckTutorial(tutorial));
}

}  // namespace

void RegisterPropChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<ExplosionScripts>(&CheckExplosive);
    ContentChecks::ForType<BrokeBottle>(&CheckBottleProp);
    ContentChecks::ForType<OpenableChest>(&CheckChestProp);
    ContentChecks::ForType<Tutorial>(&CheckHints);
}
