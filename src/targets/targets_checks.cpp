#include "targets/targets_checks.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/settings/level_data.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/rigid_body.hpp"
#include "targets/props/prop_checks.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace {

using Platform::FieldProblems;

// A camera move between groups, in seconds. The default pack's moves take 1.2..2 s; a move of no
// time jumps the view, and one longer than ten seconds keeps the player waiting with nothing to
// shoot (a level's whole run is well under a minute).
constexpr double kMinMove = 0.1;
constexpr double kMaxMove = 10.0;
// Look bounds are compared with 90 times a component of a unit direction.
constexpr double kMaxLookBound = 90.0;

std::string Shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void CheckAxis(const std::string& at, const char* axis, bool hasMin, float min, bool hasMax, float max,
               FieldProblems& p) {
    const std::string minField = at + "/clamp" + axis + "Min", maxField = at + "/clamp" + axis + "Max";
    if (hasMin) p.RequireRange(minField, double{min}, -kMaxLookBound, kMaxLookBound);
    if (hasMax) p.RequireRange(maxField, double{max}, -kMaxLookBound, kMaxLookBound);
    // A bound left unset takes the aim camera's own, which is the game's choice, not the pack's.
    if (hasMin && hasMax && min > max)
        p.Fail(minField, "the look bounds cross (" + std::string(axis) + " from " + Shown(min) + " to " +
                             Shown(max) + "); the view could not turn to the rats");
}

void CheckScenario(const LevelScenario& scenario, FieldProblems& p) {
    p.FailAll("targetsList", CheckLevelScenario(scenario));
    // A rat counted in two groups is killed in the first; the second would wait for it forever.
    std::map<const Platform::SceneObject*, std::size_t> groupOf;
    for (std::size_t g = 0; g < scenario.targetsList.size(); ++g) {
        const Targets& group = scenario.targetsList[g];
        const std::string at = FieldProblems::Entry("targetsList", g);
        p.RequireRange(at + "/duration", double{group.duration}, kMinMove, kMaxMove);
        const RotateClamps& c = group.rotateClamps;
        CheckAxis(at + "/rotateClamps", "X", c.isClampXMin, c.clampXMin, c.isClampXMax, c.clampXMax, p);
        CheckAxis(at + "/rotateClamps", "Y", c.isClampYMin, c.clampYMin, c.isClampYMax, c.clampYMax, p);
        for (std::size_t r = 0; r < group.mouseList.size(); ++r) {
            const Platform::SceneObject* rat = group.mouseList[r].get();
            if (!rat) continue;
            const std::string field = at + "/" + FieldProblems::Entry("mouseList", r);
            const auto [first, inserted] = groupOf.emplace(rat, g);
            if (!inserted && first->second != g)
                p.Fail(field, "the rat " + rat->name() + " is also in group " +
                                  std::to_string(first->second) + "; the later group could never be cleared");
        }
    }
}

// A bullet enters the volume only when it is an enabled trigger on an object that is shown with
// its rat: the rat's root is shown and hidden by the scenario, everything under it stays as authored.
bool CanBeHit(const Platform::SceneObject& object, const Platform::Transform* root) {
    for (const Platform::SceneObject* o = &object; o && (!root || o != &root->gameObject()); o = o->parent())
        if (!o->activeSelf()) return false;
    std::vector<Platform::Collider*> colliders;
    object.GetComponents(colliders);
    for (const Platform::Collider* c : colliders)
        if (c->isTrigger() && c->enabled()) return true;
    return false;
}

// "Cellar/RatGroups/Group 1/Rat 1/Body", as references write it.
std::string PathOf(const Platform::SceneObject& object) {
    std::string path = object.name();
    for (const Platform::SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// Reports the problems of one template's objects, each named by its path.
class TemplateProblems {
  public:
    TemplateProblems(Platform::PackProblems& p, const std::string& file) : p_(p), file_(file) {}
    // `field` as per-type checks spell it ("targetsList/0"), shown as "targetsList[0]".
    void Fail(const Platform::Component& at, std::string_view field, const std::string& message) {
        std::string label;
        for (std::size_t start = 0; start <= field.size();) {
            const std::size_t slash = std::min(field.find('/', start), field.size());
            const std::string_view part = field.substr(start, slash - start);
            if (!part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos)
                label.append("[").append(part).append("]");
            else
                label.append(label.empty() ? "" : ".").append(part);
            start = slash + 1;
        }
        p_.Fail(file_, "",
                PathOf(at.gameObject()) + ": " + std::string(at.TypeName()) + "." + label + ": " + message);
    }

  private:
    Platform::PackProblems& p_;
    const std::string& file_;
};

void CheckBody(const RatKillTrigger& body, TemplateProblems& p) {
    const Platform::SceneObject& object = body.gameObject();
    // A kill hides ratParent: the root of another rat would vanish, and this one stay alive.
    if (const Platform::Transform* root = body.ratParent.get(); root && !object.transform().IsChildOf(*root))
        p.Fail(body, "ratParent",
               "the root " + root->gameObject().name() + " is not the rat of the body " + object.name());
    if (!CanBeHit(object, body.ratParent.get()))
        p.Fail(body, "ratParent",
               "the body " + object.name() +
                   " has no enabled trigger collider shown with its rat; no bullet can hit it");
    // Explosions and the tutorial find rats by their layer.
    if (object.layer() != Platform::Layers::NameToLayer("Rat"))
        p.Fail(body, "ratParent", "the body " + object.name() + " is not on the layer Rat");
    if (body.isBoss && !body.healthBar) p.Fail(body, "healthBar", "a boss must have its health bar");
}

void CheckHead(const HeadShoot& head, TemplateProblems& p) {
    const Platform::SceneObject& object = head.gameObject();
    const RatKillTrigger* body = head.ratKillTrigger.get();
    if (!body) p.Fail(head, "ratKillTrigger", "must be set; the head kills through it");
    if (const Platform::Transform* root = body ? body->ratParent.get() : nullptr;
        root && !object.transform().IsChildOf(*root))
        p.Fail(head, "ratKillTrigger",
               "the head " + object.name() + " kills the rat " + root->gameObject().name() + ", not its own");
    if (!CanBeHit(object, body ? body->ratParent.get() : nullptr))
        p.Fail(head, "ratKillTrigger",
               "the head " + object.name() +
                   " has no enabled trigger collider shown with its rat; no bullet can hit it");
}

// Every rat of a group has a body trigger that hides it when it dies and a head that kills it.
void CheckGroupsKillable(const LevelScenario& scenario, TemplateProblems& p) {
    for (std::size_t g = 0; g < scenario.targetsList.size(); ++g)
        for (const auto& entry : scenario.targetsList[g].mouseList) {
            const Platform::SceneObject* rat = entry.get();
            if (!rat) continue;
            auto isThisRat = [rat](const RatKillTrigger* body) {
                return body && body->ratParent.get() == &rat->transform();
            };
            bool body = false, head = false;
            for (const RatKillTrigger* b : rat->GetComponentsInChildren<RatKillTrigger>(true))
                body = body || isThisRat(b);
            for (const HeadShoot* h : rat->GetComponentsInChildren<HeadShoot>(true))
                head = head || isThisRat(h->ratKillTrigger.get());
            const std::string field = FieldProblems::Entry("targetsList", g);
            if (!body)
                p.Fail(scenario, field,
                       "the rat " + rat->name() + " has no RatKillTrigger whose ratParent is the rat");
            if (!head) p.Fail(scenario, field, "the rat " + rat->name() + " has no HeadShoot that kills it");
        }
}

// The parts of a rat are other objects of its template, read in any order: they are joined once
// the whole pack is read.
void CheckRatParts(Platform::PackProblems& p) {
    for (const auto& [name, root] : p.AssetsUnder<Platform::SceneObject>("")) {
        TemplateProblems problems(p, name);
        for (const RatKillTrigger* body : root->GetComponentsInChildren<RatKillTrigger>(true))
            CheckBody(*body, problems);
        for (const HeadShoot* head : root->GetComponentsInChildren<HeadShoot>(true))
            CheckHead(*head, problems);
        for (const LevelScenario* scenario : root->GetComponentsInChildren<LevelScenario>(true))
            CheckGroupsKillable(*scenario, problems);
    }
}

// A dynamic body of no mass (or a negative one) is not moved by the physics as a body: a ragdoll
// would hang in the air or fly off.
void CheckBodyMass(const Platform::RigidBody& body, FieldProblems& p) {
    if (body.isKinematic()) return;
    if (!(body.mass() > 0.0f && std::isfinite(body.mass())))
        p.Fail("mass", Shown(body.mass()) + " must be positive for a body that physics moves");
}

// A rat's parts are other objects of its level's tree and of its ragdoll's, joined only once the
// whole pack is read.
void CheckRats(Platform::PackProblems& p) {
    for (const auto& [name, level] : p.AssetsUnder<Vantor::Core::Level::LevelData>("")) {
        if (!level->prefab) continue;
        for (const RatKillTrigger* rat : level->prefab->GetComponentsInChildren<RatKillTrigger>(true))
            for (const std::string& m : CheckRat(*rat)) p.Fail(name, "/prefab", "LevelData.prefab: " + m);
    }
}

}  // namespace

void RegisterTargetsChecks() {
    using Platform::ContentChecks;
    ContentChecks::ForType<LevelScenario>(&CheckScenario);
    ContentChecks::ForType<Platform::RigidBody>(&CheckBodyMass);
    RegisterPropChecks();
    ContentChecks::ForPack(&CheckRats);
    ContentChecks::ForPack(&CheckRatParts);
}
