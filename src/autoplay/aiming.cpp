#include "autoplay/aiming.hpp"

#include <algorithm>
#include <cmath>

#include "autoplay/scene_reads.hpp"
#include "framework/level/level_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/screen.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace Autoplay {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using ZP = CameraMove::ZoomProgress;

// Degrees within which a release of a profile with a spread counts as landing where it was meant to.
constexpr float kReleaseTolerance = 0.15f;
// Frames the view stays still while the finger holds at a side edge before the bot takes the view
// for stopped at its turning limit; held there the view turns a few degrees a frame.
constexpr int kBlockedFrames = 30;
// Room kept in the buffers: more than any group's rats or any level's barrels.
constexpr std::size_t kReserve = 64;

// The rat a collider belongs to, by its body or its head.
const RatKillTrigger* RatOf(const Platform::Collider* collider) {
    if (!collider) return nullptr;
    const Platform::SceneObject& object = collider->gameObject();
    if (const auto* body = object.GetComponent<RatKillTrigger>()) return body;
    if (const auto* head = object.GetComponent<HeadShoot>()) return head->ratKillTrigger.get();
    return nullptr;
}

bool DeadRat(const Platform::Collider& collider) {
    return collider.gameObject().GetComponentInParent<RagdollForce>() != nullptr;
}

// What a bullet landing on it moves out of the way: a dead rat, or any loose body.
bool Loose(const Platform::RaycastHit& hit) {
    const Platform::Collider* collider = hit.collider.get();
    if (!collider) return false;
    if (DeadRat(*collider)) return true;
    const Platform::RigidBody* body = hit.rigidbody.get();
    return body && !body->isKinematic();
}

// What a player would call the thing a ray met; empty when it met nothing.
std::string Describe(const Platform::RaycastHit& hit) {
    const Platform::Collider* collider = hit.collider.get();
    if (!collider) return {};
    return DeadRat(*collider) ? "a dead rat" : collider->gameObject().name();
}

bool AimOpen(const CameraMove& camera) {
    return !Vantor::Core::Level::LevelHasEnded() && InGameplay() &&
           (camera.zoomProgress == ZP::ZoomIn || camera.zoomProgress == ZP::ZoomInLoading);
}

}  // namespace

Aiming::Aiming(const BotSettings& settings, BotRandom& random, BotStats& stats)
    : settings_(settings), random_(random), stats_(stats) {
    for (auto* buffer : {&barrelsTried_, &skipped_, &victims_}) buffer->reserve(kReserve);
    pending_.reserve(kReserve);
    sightings_.reserve(kReserve);
    heads_.reserve(kReserve);
    headLists_.reserve(kReserve);
    headRefs_.reserve(4 * kReserve);
    blastRats_.reserve(kReserve);
    uiHits_.reserve(kReserve);
}

void Aiming::ForgetLanded(double now) {
    // A rat fired at is left alone while its bullet is on its way: until the bullet is seen to
    // land, or for the grace when it is never seen.
    if (pending_.empty()) return;
    const bool flying = BulletsInFlight();
    for (Pending& p : pending_) p.seen = p.seen || flying;
    std::erase_if(pending_, [&](const Pending& p) {
        return p.seen ? !flying : now - p.firedAt >= settings_.bulletGrace;
    });
}

void Aiming::DrawAim() {
    aimHead_ = random_.Chance(settings_.profile.headChance);
    headOption_ = target_ && HeadInSight(*target_);
    // Drawn once per touch: a rat given up on for another keeps the touch's aim.
    const double spread = settings_.profile.aimSpread;
    releaseOffset_ = Spread() ? Vector2{static_cast<float>(spread * random_.Normal()),
                                        static_cast<float>(spread * random_.Normal())}
                              : Vector2{};
}

Vector2 Aiming::ErrorTo(Vector3 point) const {
    const Vector2 error = AimError(point);
    return Spread() ? error + releaseOffset_ : error;
}

void Aiming::CountRelease() {
    ++stats_.shots;
    if (barrel_ ? !OnBarrel(*barrel_) : !RatOnRay()) ++stats_.missed;
    if (!barrel_ && headOption_) {
        ++stats_.headInSight;
        if (aimHead_) ++stats_.headAimed;
        if (RayOnHead()) ++stats_.onHead;
    }
    if (!Spread() || !CameraMove::Instance()) return;
    const float off = AimError(aimedAt_).magnitude() / settings_.profile.aimSpread;
    ++stats_.releases;
    if (off <= 1.0f) ++stats_.withinOneSpread;
    if (off <= 2.0f) ++stats_.withinTwoSpreads;
}

bool Aiming::Playable() const {
    if (!InGameplay()) return false;
    CameraMove* camera = CameraMove::Instance().get();
    FP_Lookpad* pad = FP_Lookpad::Instance().get();
    if (!camera || !pad || Vantor::Core::Level::LevelHasEnded() || camera->zoomProgress != ZP::ZoomOut)
        return false;
    if (camera->handAnimation && camera->handAnimation->isReload) return false;
    if (camera->fpCameraLook && !camera->fpCameraLook->isMove) return false;
    const ShootController* shooter = Shooter();
    // An empty magazine is about to be reloaded.
    return shooter && !(shooter->magazine > 0 && shooter->reloadCount >= shooter->magazine);
}

bool Aiming::InFlight(const RatKillTrigger* rat) const {
    for (const Pending& p : pending_)
        if (p.rat == rat->id()) return true;
    return false;
}

const Aiming::HeadList& Aiming::HeadsOf(const RatKillTrigger& rat, const Platform::SceneObject& root) {
    for (const HeadList& list : headLists_)
        if (list.rat == rat.id() && list.root == root.id()) return list;
    // Rats come and go with the levels: a full list starts again rather than grow.
    if (headLists_.size() >= kReserve) {
        headLists_.clear();
        headRefs_.clear();
    }
    heads_.clear();
    root.GetComponentsInChildren(heads_, true);
    const std::size_t first = headRefs_.size();
    for (HeadShoot* head : heads_)
        if (head->ratKillTrigger.get() == &rat) headRefs_.emplace_back(head);
    return headLists_.emplace_back(HeadList{rat.id(), root.id(), first, headRefs_.size() - first});
}

// Not the rat's HeadPoint: that names a head whose volume is switched off too, and the bot would
// aim at nothing.
bool Aiming::HeadCentre(const RatKillTrigger& rat, Vector3& centre) {
    const Platform::SceneObject* root = rat.ratParent ? &rat.ratParent->gameObject() : &rat.gameObject();
    if (!root->activeInHierarchy()) return false;
    const HeadList& list = HeadsOf(rat, *root);
    for (std::size_t i = list.first; i < list.first + list.count; ++i) {
        const HeadShoot* head = headRefs_[i].get();
        if (!head || !head->gameObject().activeInHierarchy() || head->ratKillTrigger.get() != &rat) continue;
        if (const auto* collider = head->GetComponent<Platform::Collider>();
            collider && collider->enabled()) {
            centre = head->AimPoint();
            return true;
        }
    }
    return false;
}

bool Aiming::HeadInSight(const RatKillTrigger& rat) {
    Vector3 head, point;
    return HeadCentre(rat, head) && AimPoint(rat, point) == Sight::InSight && point == head;
}

Aiming::Sight Aiming::AimPoint(const RatKillTrigger& rat, Vector3& point, std::string* cover, bool head) {
    // Points a player would try: the head, the middle of the body, then towards its edges. Most
    // aims stop at the first in sight: a body point is carried into the world only when tried.
    Vector3 candidates[6];
    bool inWorld[6] = {};
    const Platform::Transform* bodyTransform = nullptr;
    int n = 0;
    if (head && HeadCentre(rat, candidates[n])) inWorld[n++] = true;
    if (const auto* body = rat.GetComponent<Platform::Collider>()) {
        const Platform::ColliderShape shape = body->shape();
        const Vector3 c = shape.center;
        const Vector3 half = shape.kind == Platform::ColliderShape::Kind::Box
                                 ? shape.size * 0.3f
                                 : Vector3{shape.radius, shape.radius, shape.radius} * 0.6f;
        bodyTransform = &body->transform();
        for (const Vector3 local : {c, c + Vector3{0, half.y, 0}, c - Vector3{0, half.y, 0},
                                    c + Vector3{half.x, 0, 0}, c - Vector3{half.x, 0, 0}})
            if (n < 6) candidates[n++] = local;
    }
    if (n == 0) {
        if (cover) cover->clear();
        return Sight::Covered;
    }
    auto candidate = [&](int i) {
        if (!inWorld[i]) {
            candidates[i] = bodyTransform->TransformPoint(candidates[i]);
            inWorld[i] = true;
        }
        return candidates[i];
    };
    point = candidate(0);
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return Sight::InSight;
    const Vector3 eye = camera->transform().position();
    int loose = -1;
    Platform::RaycastHit first, looseHit;
    for (int i = 0; i < n; ++i) {
        const Vector3 to = candidate(i) - eye;
        const float distance = to.magnitude();
        Platform::RaycastHit hit;
        if (distance <= 0.0f || !Platform::PhysicsWorld::Current().Raycast(
                                    eye, to / distance, distance + 1.0f, shooter->layerMask, hit))
            continue;
        // A body aim wants the body itself, not the head in front of it.
        if (RatOf(hit.collider.get()) == &rat &&
            (head || !hit.collider->gameObject().GetComponent<HeadShoot>())) {
            point = candidates[i];
            return Sight::InSight;
        }
        if (!first.collider) first = hit;
        if (loose < 0 && hit.distance < distance && Loose(hit)) {
            loose = i;
            looseHit = hit;
        }
    }
    // Hidden: a shot at a dead rat or a loose thing in front pushes it aside; a wall stays.
    if (loose >= 0) {
        point = candidates[loose];
        if (cover) *cover = Describe(looseHit);
        return Sight::BehindLoose;
    }
    if (cover) *cover = Describe(first);
    return Sight::Covered;
}

Vector2 Aiming::AimError(Vector3 point) {
    const Platform::Transform& eye = CameraMove::Instance()->transform();
    const Vector2 want = Angles(point - eye.position());
    const Vector2 have = Angles(eye.forward());
    return {Platform::Mathf::DeltaAngle(have.x, want.x), want.y - have.y};
}

RatKillTrigger* Aiming::ChooseRat() {
    CurrentGroupRats(sightings_);
    RatKillTrigger* best = nullptr;
    float bestTurn = 0.0f;
    auto consider = [&](bool allowSkipped) {
        for (const RatSighting& seen : sightings_) {
            RatKillTrigger* rat = seen.rat.get();
            if (!rat || !Alive(*rat) || InFlight(rat)) continue;
            if (!allowSkipped && std::find(skipped_.begin(), skipped_.end(), rat->id()) != skipped_.end())
                continue;
            Vector3 point;
            // A hidden rat is chosen only when no rat is in sight, one behind a wall last.
            const Sight sight = AimPoint(*rat, point);
            const float hidden = sight == Sight::InSight       ? 0.0f
                                 : sight == Sight::BehindLoose ? 1000.0f
                                                               : 2000.0f;
            const float turn = AimError(point).magnitude() + hidden;
            if (!best || turn < bestTurn) {
                best = rat;
                bestTurn = turn;
            }
        }
    };
    consider(false);
    if (!best) consider(true);
    return best;
}

bool Aiming::Worth(const ExplosionScripts& barrel, std::vector<Platform::ObjectId>* victims) {
    if (!Alive(barrel)) return false;
    const auto* collider = barrel.GetComponent<Platform::Collider>();
    if (!collider || !collider->enabled()) return false;
    const Vector3 centre = barrel.transform().position();
    CurrentGroupRats(sightings_);
    // A rat may have several body volumes: it is counted once.
    blastRats_.clear();
    for (const RatSighting& seen : sightings_) {
        const RatKillTrigger* rat = seen.rat.get();
        if (!rat || !Alive(*rat) || InFlight(rat)) continue;
        if ((rat->AimPoint() - centre).magnitude() > barrel.radius) continue;
        if (victims) victims->push_back(rat->id());
        const Platform::Transform* root = rat->ratParent ? rat->ratParent.get() : &rat->transform();
        if (std::find(blastRats_.begin(), blastRats_.end(), root) == blastRats_.end())
            blastRats_.push_back(root);
    }
    return blastRats_.size() >= 2;
}

ExplosionScripts* Aiming::ChooseBarrel() {
    const Platform::SceneObject* level = LevelObject();
    const Platform::ObjectId id = level ? level->id() : Platform::ObjectId{};
    if (id != barrelsLevel_) {
        barrelsLevel_ = id;
        barrelsTried_.clear();
    }
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return nullptr;
    const Vector3 eye = camera->transform().position();
    ExplosionScripts* best = nullptr;
    std::size_t bestReach = 0;
    float bestTurn = 0.0f;
    for (const auto& ref : LevelBarrels()) {
        ExplosionScripts* barrel = ref.get();
        if (!barrel || std::find(barrelsTried_.begin(), barrelsTried_.end(), ref.id()) != barrelsTried_.end())
            continue;
        victims_.clear();
        if (!Worth(*barrel, &victims_)) continue;
        // Only a barrel in sight: a bullet at a hidden one hits what covers it.
        const auto* collider = barrel->GetComponent<Platform::Collider>();
        const Vector3 to = barrel->AimPoint() - eye;
        const float distance = to.magnitude();
        Platform::RaycastHit hit;
        if (distance <= 0.0f ||
            !Platform::PhysicsWorld::Current().Raycast(eye, to / distance, distance + 1.0f,
                                                       shooter->layerMask, hit) ||
            hit.collider.get() != collider)
            continue;
        const float turn = AimError(barrel->AimPoint()).magnitude();
        if (!best || victims_.size() > bestReach || (victims_.size() == bestReach && turn < bestTurn)) {
            best = barrel;
            bestReach = victims_.size();
            bestTurn = turn;
        }
    }
    return best;
}

bool Aiming::OnBarrel(const ExplosionScripts& barrel) {
    // The ray the release casts: what it hits is what the bullet flies to.
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return false;
    const Platform::Transform& eye = camera->transform();
    Platform::RaycastHit hit;
    return Platform::PhysicsWorld::Current().Raycast(eye.position(), eye.forward(), Platform::Mathf::Infinity,
                                                     shooter->layerMask, hit) &&
           hit.collider.get() == barrel.GetComponent<Platform::Collider>();
}

bool Aiming::OnRat(const RatKillTrigger& rat) {
    return RatOnRay() == &rat;
}

bool Aiming::OnLoose(float within) {
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return false;
    const Platform::Transform& eye = camera->transform();
    Platform::RaycastHit hit;
    return Platform::PhysicsWorld::Current().Raycast(eye.position(), eye.forward(), within,
                                                     shooter->layerMask, hit) &&
           Loose(hit);
}

const RatKillTrigger* Aiming::RatOnRay() {
    const ShootController* shooter = Shooter();
    if (!shooter || !shooter->lastTargetisMouse) return nullptr;
    const RatKillTrigger* rat = RatOf(shooter->targetHitInfo.collider.get());
    return rat && Alive(*rat) ? rat : nullptr;
}

bool Aiming::RayOnHead() {
    const ShootController* shooter = Shooter();
    const Platform::Collider* collider =
        shooter && shooter->lastTargetisMouse ? shooter->targetHitInfo.collider.get() : nullptr;
    return collider && collider->gameObject().GetComponent<HeadShoot>() != nullptr;
}

bool Aiming::WeaponReady() {
    // Right after a shot the weapon is still recovering: a release then fires nothing.
    const ShootController* shooter = Shooter();
    return shooter && shooter->isFire && !shooter->isAuto;
}

bool Aiming::PadAt(Vector2 point) {
    const FP_Lookpad* pad = FP_Lookpad::Instance().get();
    if (!pad) return false;
    Platform::EventSystem::RaycastAll(point, uiHits_);
    if (uiHits_.empty()) return false;
    for (const Platform::SceneObject* o = uiHits_.front().gameObject.get(); o; o = o->parent())
        if (o == &pad->gameObject()) return true;
    return false;
}

Aiming::Next Aiming::Begin(Platform::InputSystem& input, double now) {
    // The teaching level asks for the finger when it shows the tap hint.
    if (LevelTutorial() && TutorialHint() != Tutorial::TapAndHold) return Next::Wait;
    // A new group is looked at a moment before the first touch; each shot is followed by a pause.
    if (const Platform::SceneObject* level = LevelObject(); level) {
        const int group = CameraMove::Instance()->targetIndex;
        if (level->id() != groupLevel_ || group != group_) {
            groupLevel_ = level->id();
            group_ = group;
            notBefore_ = std::max(notBefore_, now + random_.Around(settings_.profile.reaction));
        }
    }
    if (now < notBefore_) return Next::Wait;
    barrel_ = ChooseBarrel();
    target_ = barrel_ ? nullptr : ChooseRat();
    if ((!target_ && !barrel_) || !FP_Lookpad::Instance()) return Next::Wait;
    DrawAim();
    Vector3 point;
    if (barrel_)
        point = barrel_->AimPoint();
    else
        AimPoint(*target_, point, nullptr, aimHead_);
    const Vector2 error = ErrorTo(point);
    const float w = static_cast<float>(Platform::Screen::width());
    const float h = static_cast<float>(Platform::Screen::height());
    const float m = settings_.margin;
    // Land so that the drag the error asks for fits between the margins.
    auto land = [&](float size, float err, float gain) {
        const float need = std::clamp(err / gain, -(1 - 2 * m) * size, (1 - 2 * m) * size);
        return std::clamp(0.5f * size - 0.5f * need, m * size, (1 - m) * size);
    };
    Vector2 at{land(w, error.x, gain_.x), land(h, error.y, gain_.y)};
    // Something over the pad there: try points closer to the middle.
    for (int i = 0; i < 8 && !PadAt(at); ++i) at = at + (Vector2{0.5f * w, 0.5f * h} - at) * 0.5f;
    if (!PadAt(at)) return Next::Stop;
    input.TouchDown(settings_.finger, at);
    finger_ = at;
    fingerDown_ = true;
    dragStarted_ = false;
    aimStart_ = now;
    steadyFrames_ = 0;
    lastForward_ = CameraMove::Instance()->transform().forward();
    lastAngles_ = Angles(lastForward_);
    dragged_ = {};
    turned_ = {};
    goal_ = at;
    edge_ = 0;
    return Next::Aim;
}

void Aiming::Lift(Platform::InputSystem& input) {
    if (fingerDown_) input.TouchUp(settings_.finger, finger_);
    fingerDown_ = false;
}

Aiming::Next Aiming::Fire(Platform::InputSystem& input, const RatKillTrigger* at, double now) {
    CountRelease();
    notBefore_ = now + random_.Around(settings_.profile.shotPause);
    Lift(input);
    if (at) pending_.push_back({at->id(), now, false});
    ++shots_;
    skipped_.clear();
    return Next::Fired;
}

Aiming::Next Aiming::FireAtBarrel(Platform::InputSystem& input, double now) {
    // The rats in the blast are left alone while its bullet flies, as if each were fired at.
    victims_.clear();
    Worth(*barrel_, &victims_);
    CountRelease();
    notBefore_ = now + random_.Around(settings_.profile.shotPause);
    Lift(input);
    for (const Platform::ObjectId rat : victims_) pending_.push_back({rat, now, false});
    ++shots_;
    skipped_.clear();
    barrelsTried_.push_back(barrel_.id());
    barrel_ = nullptr;
    return Next::Fired;
}

Aiming::Next Aiming::FireAtAim(Platform::InputSystem& input, const RatKillTrigger* at, double now) {
    return barrel_ ? FireAtBarrel(input, now) : Fire(input, at, now);
}

void Aiming::GiveUpOnAim() {
    if (barrel_) {
        barrelsTried_.push_back(barrel_.id());
        barrel_ = nullptr;
    } else if (target_) {
        skipped_.push_back(target_.id());
        target_ = nullptr;
    }
}

bool Aiming::KeepTarget(double now) {
    if (barrel_ && !Worth(*barrel_)) {
        barrel_ = nullptr;
        aimStart_ = now;
    }
    if (!barrel_ && (!target_ || !Alive(*target_) || InFlight(target_.get()))) {
        target_ = ChooseRat();
        aimStart_ = now;
        if (!target_) return false;
        headOption_ = HeadInSight(*target_);
    }
    return true;
}

void Aiming::WatchTurn(const CameraMove& camera) {
    const Vector3 forward = camera.transform().forward();
    const Vector2 angles = Angles(forward);
    const bool steady = Vector3::Angle(forward, lastForward_) < 0.01f;
    turned_ =
        turned_ + Vector2{Platform::Mathf::DeltaAngle(lastAngles_.x, angles.x), angles.y - lastAngles_.y};
    lastForward_ = forward;
    lastAngles_ = angles;
    steadyFrames_ = steady ? steadyFrames_ + 1 : 0;
}

Aiming::View Aiming::See(CameraMove& camera, bool hinted) {
    View view{&camera, {}, {}, Sight::InSight, hinted, false};
    if (barrel_)
        view.point = barrel_->AimPoint();
    else
        view.sight = AimPoint(*target_, view.point, nullptr, aimHead_);
    aimedAt_ = view.point;
    view.error = ErrorTo(view.point);
    // A player whose release lands off the point aimed at fires once the finger has brought the
    // crosshair where it means to, whatever is under it; a rat behind a wall is not fired at.
    view.spreadReady = Spread() && (barrel_ || view.sight != Sight::Covered) && !hinted &&
                       camera.zoomProgress == ZP::ZoomIn && WeaponReady();
    return view;
}

Aiming::Next Aiming::Aim(Platform::InputSystem& input, double now) {
    CameraMove* camera = CameraMove::Instance().get();
    // The camera moved on (a travel, a reload, the end): a lift now fires at nothing that counts.
    if (!camera || !AimOpen(*camera) || !KeepTarget(now)) {
        Lift(input);
        return Next::Wait;
    }
    // On the teaching level the hint on screen says what to do: nothing until it has seen the
    // finger, the lift once it asks for it, the drag otherwise.
    const int hint = LevelTutorial() ? TutorialHint() : -1;
    if (hint == Tutorial::TapAndHold) return Next::Aim;
    if (hint == Tutorial::Release) {
        if (camera->zoomProgress == ZP::ZoomIn && WeaponReady()) return Fire(input, RatOnRay(), now);
        return Next::Aim;
    }
    WatchTurn(*camera);
    const View view = See(*camera, hint >= 0);
    if (edge_ != 0) {
        if (const auto next = AtEdge(input, view, now)) return *next;
    } else if (finger_.x == goal_.x && finger_.y == goal_.y) {
        if (const auto next = AtGoal(input, view, now)) return *next;
    }
    MoveFinger(input);
    return Next::Aim;
}

std::optional<Aiming::Next> Aiming::AtEdge(Platform::InputSystem& input, const View& view, double now) {
    // Held at a side edge the view keeps turning slowly: fire as the crosshair crosses the rat,
    // and come back once the turn has gone past it.
    if (finger_.x != goal_.x) return std::nullopt;
    const bool release = Spread() ? view.spreadReady && view.error.magnitude() < 4.0f * kReleaseTolerance
                                  : !view.hinted && view.camera->zoomProgress == ZP::ZoomIn &&
                                        WeaponReady() && (barrel_ ? OnBarrel(*barrel_) : OnRat(*target_));
    if (release) return FireAtAim(input, target_.get(), now);
    // Held there with the view still, the view is at its turning limit: what it aims at is out of
    // reach, and coming back to hold again would end here again.
    const bool blocked = steadyFrames_ >= kBlockedFrames;
    if (blocked) GiveUpOnAim();
    if (blocked || view.error.x * static_cast<float>(edge_) <= 0.0f ||
        now - aimStart_ > settings_.aimPatience) {
        const float w = static_cast<float>(Platform::Screen::width());
        const float m = settings_.margin;
        goal_.x = edge_ > 0 ? (1 - m) * w : m * w;
        edge_ = 0;
        aimStart_ = now;
    }
    return std::nullopt;
}

bool Aiming::RatShotReady(const View& view, double now, const RatKillTrigger*& onRay) {
    // Whatever living rat the crosshair is on is worth the bullet, unless one is on its way to it.
    onRay = RatOnRay();
    const bool onOther = onRay && onRay != target_.get() && !InFlight(onRay);
    // A dead rat or a loose thing between the crosshair and the rat, whether it hides the whole rat
    // or only catches the aim ray: a shot there pushes it aside. Bullets leave a wall where it is:
    // none is spent on one.
    const float reach = (view.point - view.camera->transform().position()).magnitude();
    const bool push =
        view.error.magnitude() < 0.5f && now - aimStart_ > 0.5 * settings_.aimPatience && OnLoose(reach);
    // A body aim waits for the crosshair to leave the head it may cross on the way.
    const bool onAim = onRay == target_.get() && (aimHead_ || !RayOnHead());
    return onAim || onOther || push;
}

std::optional<Aiming::Next> Aiming::AtGoal(Platform::InputSystem& input, const View& view, double now) {
    // The view still turns from the last drag: watch where it settles before correcting.
    if (steadyFrames_ < 2) return Next::Aim;
    // What the drag did teaches how far a pixel turns the view.
    auto learn = [](float dragged, float turned, float& gain) {
        if (std::abs(dragged) < 8.0f || dragged * turned <= 0.0f) return;
        gain = std::clamp(turned / dragged, 0.003f, 1.0f);
    };
    learn(dragged_.x, turned_.x, gain_.x);
    learn(dragged_.y, turned_.y, gain_.y);
    dragged_ = {};
    turned_ = {};

    const bool ready = !view.hinted && view.camera->zoomProgress == ZP::ZoomIn && WeaponReady();
    if (Spread()) {
        if (view.spreadReady && view.error.magnitude() < kReleaseTolerance)
            return FireAtAim(input, RatOnRay(), now);
    } else if (barrel_) {
        if (ready && OnBarrel(*barrel_)) return FireAtBarrel(input, now);
    } else if (const RatKillTrigger* onRay = nullptr; RatShotReady(view, now, onRay) && ready) {
        return Fire(input, onRay, now);
    }
    if (now - aimStart_ > settings_.aimPatience) {
        GiveUpOnAim();
        return Next::Aim;
    }
    return SetGoal(input, view.error);
}

std::optional<Aiming::Next> Aiming::SetGoal(Platform::InputSystem& input, Vector2 error) {
    const float w = static_cast<float>(Platform::Screen::width());
    const float h = static_cast<float>(Platform::Screen::height());
    const float m = settings_.margin;
    Vector2 step{error.x / gain_.x, error.y / gain_.y};
    // The interface starts a drag only past a few pixels; a small correction overshoots a little.
    if (!dragStarted_) {
        const float length = step.magnitude();
        if (length < 12.0f) step = length > 0.0f ? step * (12.0f / length) : Vector2{12.0f, 0.0f};
    }
    goal_ = {std::clamp(finger_.x + step.x, m * w, (1 - m) * w),
             std::clamp(finger_.y + step.y, m * h, (1 - m) * h)};
    const bool stuckX = std::abs(goal_.x - finger_.x) < 0.5f && std::abs(step.x) >= 0.5f;
    const bool stuckY = std::abs(goal_.y - finger_.y) < 0.5f && std::abs(step.y) >= 0.5f;
    if (stuckX) {
        edge_ = step.x > 0 ? 1 : -1;
        goal_.x = edge_ > 0 ? 0.885f * w : 0.115f * w;
    } else if (stuckY) {
        // No room left to tilt: lift (the shot is lost) and take hold again, on something else,
        // since the view may be at its pitch limit and a new hold would end here again.
        GiveUpOnAim();
        Lift(input);
        return Next::Fired;
    }
    return std::nullopt;
}

void Aiming::MoveFinger(Platform::InputSystem& input) {
    const Vector2 move = goal_ - finger_;
    const float length = move.magnitude();
    if (length <= 0.0f) return;
    const Vector2 done = length > settings_.maxStep ? move * (settings_.maxStep / length) : move;
    finger_ = length > settings_.maxStep ? finger_ + done : goal_;
    dragged_ = dragged_ + done;
    input.TouchMove(settings_.finger, finger_);
    dragStarted_ = true;
    steadyFrames_ = 0;
}

std::string Aiming::WaitingFor() {
    const CameraMove* camera = CameraMove::Instance().get();
    if (camera && camera->handAnimation && camera->handAnimation->isReload) return "the reload to end";
    if (camera && camera->fpCameraLook && !camera->fpCameraLook->isMove)
        return "the camera to reach the group";
    if (barrel_) return "the barrel " + barrel_->gameObject().name() + " to come under the crosshair";
    RatKillTrigger* rat = target_ && Alive(*target_) ? target_.get() : ChooseRat();
    if (!rat) return "a living rat to show in the group";
    const std::string name = rat->ratParent ? rat->ratParent->gameObject().name() : rat->gameObject().name();
    Vector3 point;
    std::string cover;
    switch (AimPoint(*rat, point, &cover)) {
        case Sight::InSight:
            break;
        case Sight::BehindLoose:
            return name + ", hidden behind " + cover + " that the shots did not move aside";
        case Sight::Covered:
            return name + (cover.empty() ? ", out of the aim ray's reach" : ", hidden behind " + cover);
    }
    return name + ", in sight but never under the crosshair with the weapon ready";
}

}  // namespace Autoplay
