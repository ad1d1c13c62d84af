/*
 * Takes a rat from a hit to its ragdoll. Body bullets enter at BulletArrived, head bullets through
 * the HeadShoot component, and blasts call Dead directly; every kill ends in Dead. Dead sets the
 * flags, tells the camera and the level, has SpawnRagdoll put a posed copy in the rat's place, and
 * hides the rat. The copy is returned so that a blast can throw it. CheckRat tests beforehand the
 * layout that SpawnRagdoll relies on.
 */
#include "targets/rats/rat_kill_trigger.hpp"

#include <algorithm>

#include "framework/level/level_brain.hpp"
#include "framework/pool/pool_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/renderer.hpp"
#include "shooting/aim/camera_move.hpp"
#include "targets/rats/health_bar.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_animation.hpp"

using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelHasEnded;

namespace {

// Rat and ragdoll share one layout rule: the skinned mesh sits on the second direct child of the
// root. Reordering the children of either breaks the pose copy.
Platform::SkinnedMeshRenderer* MeshAtChild1(const Platform::SceneObject& root) {
    return root.childCount() > 1 ? root.child(1)->GetComponent<Platform::SkinnedMeshRenderer>() : nullptr;
}

}  // namespace

void RatKillTrigger::Reflect(Platform::FieldVisitor& v) {
    Platform::Component::Reflect(v);
    v("ratParent", ratParent);
    v("deadMouse", deadMouse);
    v("isBoss", isBoss);
    v("hit", hit);
    v("walk", walk);
    v("idle", idle);
    v("dead", dead);
    v("healthBar", healthBar);
}

// A boss takes two body hits. The first plays the hit clip, takes the bar to half and clears
// isBoss; the second then finds an ordinary rat and kills it. _isBoss keeps the fact that it began
// as a boss.
void RatKillTrigger::BulletArrived() {
    if (!isBoss) {
        if (healthBar) healthBar->Dead();
        Dead();
        return;
    }
    if (healthBar) healthBar->Hit();
    PlayOnRat(hit);
    isBoss = false;
    _isBoss = true;
}

// Gives the aim point of the first head under the rat's root that belongs to this rat. On false,
// point is left as it was.
bool RatKillTrigger::HeadPoint(Platform::Vector3& point) const {
    const Platform::SceneObject& root = ratParent ? ratParent->gameObject() : gameObject();
    // Kept between calls to reuse its storage. The pointers in it are valid only for the current
    // call, so it is cleared before each search. The leading :: is needed because the method
    // HeadShoot hides the class of the same name here.
    static thread_local std::vector<::HeadShoot*> heads;
    heads.clear();
    root.GetComponentsInChildren(heads);
    for (const ::HeadShoot* head : heads)
        if (head->ratKillTrigger.get() == this) {
            point = head->AimPoint();
            return true;
        }
    return false;
}

// ratKillTrigger must be set, since it is used without a test.
void HeadShoot::BulletArrived() {
    // A headshot counts only with the kill it causes: the gate let only a living rat through.
    ratKillTrigger->HeadShoot();
    if (LevelBrain* level = LevelBrain::Instance().get()) level->CountHeadshot();
}

// Pays no regard to isBoss, so one headshot kills a boss at full health. The guard repeats the one
// in Dead to keep the picture from showing for a kill that will not happen.
void RatKillTrigger::HeadShoot() {
    if (isDead || LevelHasEnded()) return;
    auto* ui = Vantor::Core::UI::UIBrain::Instance().get();
    if (ui && ui->headshotUI) ui->headshotUI->ShowHeadshotUI();
    Dead();
}

// Returns the ragdoll, or null when the rat was already dead, the level had ended or there is no
// ragdoll to copy. Null therefore does not mean that the kill failed.
Platform::SceneObject* RatKillTrigger::Dead() {
    // After the end a kill would count under the win screen and could reset its time scale.
    if (isDead || LevelHasEnded()) return nullptr;
    // Flags first: whatever fails below, this rat is never counted again.
    isDead = true;
    RatAnimation* animation = ratParent ? ratParent->GetComponent<RatAnimation>() : nullptr;
    if (animation) animation->isDead = true;

    if (auto sounds = Vantor::Core::Sounds::SoundBrain::Instance()) sounds->MouseDeathSound();
    CameraMove* camera = CameraMove::Instance().get();
    // This can move the camera on to the next group or, with the last group cleared, end the
    // level. That is why LevelHasEnded is asked again below after being false at the top.
    if (camera) camera->DeadMouse();
    if (LevelBrain* level = LevelBrain::Instance().get()) level->CountKill();
    if (LevelHasEnded()) Platform::Log::Info("Level won: the last rat is dead");

    // The copy is posed while the rat is still active, and the rat is hidden straight after, so
    // the two change places within one call.
    Platform::SceneObject* copy = SpawnRagdoll();
    if (ratParent) ratParent->gameObject().SetActive(false);
    // Ends a slow motion running at the moment of the kill. Not the rat's: it is gone by then.
    Platform::TweenEngine::Current().DelayedCall(0.5f, [] { Platform::Time::SetTimeScale(1.0f); });
    return copy;
}

Platform::SceneObject* RatKillTrigger::SpawnRagdoll() {
    if (!deadMouse) return nullptr;
    LevelBrain* level = LevelBrain::Instance().get();
    // Parented to the level object, the ragdoll goes when the level goes. Without a level it has
    // no parent.
    Platform::Transform* owner =
        level && level->currentLevelObject ? &level->currentLevelObject->transform() : nullptr;
    // From the pool warmed at the level's start: a kill creates nothing.
    auto pools = Vantor::Core::Pool::PoolBrain::Instance();
    Platform::SceneObject* copy =
        pools ? pools->SpawnCopy(*deadMouse, transform().position(), transform().rotation(), owner)
              : Platform::Instantiate(*deadMouse, transform().position(), transform().rotation(), owner);
    // The ragdoll takes the pose the rat has now, drawn or not.
    if (RatAnimation* animation = ratParent ? ratParent->GetComponent<RatAnimation>() : nullptr;
        animation && animation->_myAnimacer)
        animation->_myAnimacer->ApplyPendingPose();
    Platform::SkinnedMeshRenderer* live = ratParent ? MeshAtChild1(ratParent->gameObject()) : nullptr;
    Platform::SkinnedMeshRenderer* posed = MeshAtChild1(*copy);
    // The kill stands even so: the copy is returned in its own pose and a blast can still throw
    // it.
    if (!live || !posed) {
        Platform::Log::Warning("[RatKillTrigger] " + gameObject().name() +
                               ": no skinned mesh to copy the pose from or to.");
        return copy;
    }
    if (live->bones.size() != posed->bones.size())
        Platform::Log::Warning("[RatKillTrigger] " + gameObject().name() + ": the ragdoll has " +
                               std::to_string(posed->bones.size()) + " bones, the rat " +
                               std::to_string(live->bones.size()) + "; the common ones take the pose.");
    // Bones are paired by index, so both meshes must list them in the same order. With 20 bones on
    // the rat and 18 on the ragdoll, the first 18 are posed and the last two are ignored.
    const std::size_t n = std::min(live->bones.size(), posed->bones.size());
    for (std::size_t i = 0; i < n; ++i) {
        Platform::Transform* from = live->bones[i].get();
        Platform::Transform* to = posed->bones[i].get();
        if (!from || !to) continue;
        // World values make the result independent of where the two roots stand. Moving a bone
        // carries its children along, so the lists need parents ahead of children for each bone to
        // end in place.
        to->SetPosition(from->position());
        to->SetRotation(from->rotation());
    }
    return copy;
}

// Clips play on the root's RatAnimation and not on this object; without a root or that component
// the call does nothing.
void RatKillTrigger::PlayOnRat(const Platform::ClipTransition& clip) {
    if (!ratParent) return;
    if (RatAnimation* animation = ratParent->GetComponent<RatAnimation>()) animation->Play2(clip);
}

void RatKillTrigger::Walk() {
    PlayOnRat(walk);
}

void RatKillTrigger::Idle() {
    PlayOnRat(idle);
}

// Lifts the guard in Dead and shows the rat again, so it can be killed and counted once more.
void RatKillTrigger::ResetRat() {
    isDead = false;
    if (ratParent) ratParent->gameObject().SetActive(true);
}

std::vector<std::string> CheckRat(const RatKillTrigger& rat) {
    std::vector<std::string> problems;
    const std::string name = "rat " + rat.gameObject().name();
    const Platform::Transform* root = rat.ratParent.get();
    // Every later check reads the root, so a rat without one gets this single problem.
    if (!root) return {name + " has no root"};
    const std::string rootName = "rat " + root->gameObject().name();
    if (!root->GetComponent<RatAnimation>()) problems.push_back(rootName + " has no RatAnimation");
    const Platform::SkinnedMeshRenderer* live = MeshAtChild1(root->gameObject());
    if (!live) problems.push_back(rootName + " has no skinned mesh at child 1");
    const Platform::SceneObject* ragdoll = rat.deadMouse.get();
    if (!ragdoll) {
        problems.push_back(rootName + " has no ragdoll");
        // The remaining checks all read the ragdoll, so they stop here and keep what was found on
        // the rat.
        return problems;
    }
    if (!ragdoll->GetComponent<RagdollForce>())
        problems.push_back("ragdoll " + ragdoll->name() + " has no RagdollForce");
    if (!ragdoll->CompareTag("deadRat"))
        problems.push_back("ragdoll " + ragdoll->name() + " is not tagged deadRat");
    const Platform::SkinnedMeshRenderer* posed = MeshAtChild1(*ragdoll);
    if (!posed) problems.push_back("ragdoll " + ragdoll->name() + " has no skinned mesh at child 1");
    // Compared only when both meshes exist, since a missing one is already reported. In play a
    // mismatch gives just a warning and a partly posed ragdoll.
    if (live && posed && live->bones.size() != posed->bones.size())
        problems.push_back(rootName + " has " + std::to_string(live->bones.size()) + " bones, its ragdoll " +
                           ragdoll->name() + " has " + std::to_string(posed->bones.size()));
    return problems;
}
