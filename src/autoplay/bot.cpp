#include "autoplay/bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "ads/ads_brain.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/look/fp_camera_look.hpp"
#include "shooting/look/fp_lookpad.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/rats/rat_sightings.hpp"
#include "targets/scenario/level_scenario.hpp"
#include "targets/shootable.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace Autoplay {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using ZP = CameraMove::ZoomProgress;
namespace States = Vantor::Core::States;

States::State* GameState() {
    auto* game = Vantor::Core::GameBrain::Instance().get();
    return game ? game->CurrentState() : nullptr;
}

ShootController* Shooter() {
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    Platform::SceneObject* object = level ? level->currentLevelObject.get() : nullptr;
    if (!object) return nullptr;
    // Looked up once per level: a large level's tree is long to walk every frame.
    static Platform::ObjectId cachedLevel{};
    static Platform::Ref<ShootController> cached;
    if (cachedLevel != object->id() || !cached) {
        cachedLevel = object->id();
        cached = object->GetComponentInChildren<ShootController>();
    }
    return cached.get();
}

Platform::SceneObject* LevelObject() {
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    return level ? level->currentLevelObject.get() : nullptr;
}

// The level's barrels (gas lamps only fall: no blast), looked up once per level.
const std::vector<Platform::Ref<ExplosionScripts>>& LevelBarrels() {
    static Platform::ObjectId cachedLevel{};
    static std::vector<Platform::Ref<ExplosionScripts>> barrels;
    Platform::SceneObject* object = LevelObject();
    const Platform::ObjectId id = object ? object->id() : Platform::ObjectId{};
    if (id != cachedLevel) {
        cachedLevel = id;
        barrels.clear();
        if (object)
            for (ExplosionScripts* prop : object->GetComponentsInChildren<ExplosionScripts>(true))
                if (!prop->isGaslight) barrels.emplace_back(prop);
    }
    return barrels;
}

Tutorial* LevelTutorial() {
    static Platform::ObjectId cachedLevel{};
    static Platform::Ref<Tutorial> cached;
    Platform::SceneObject* object = LevelObject();
    if (!object) return nullptr;
    if (cachedLevel != object->id()) {
        cachedLevel = object->id();
        cached = object->GetComponentInChildren<Tutorial>();
    }
    return cached.get();
}

// Degrees: yaw about the vertical, positive to the right; pitch, positive up.
Vector2 Angles(Vector3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return {std::atan2(direction.x, direction.z) * Platform::Mathf::Rad2Deg,
            std::atan2(direction.y, flat) * Platform::Mathf::Rad2Deg};
}

// Still set off by a bullet, and in the scene.
template <class Target>
bool Alive(const Target& target) {
    return static_cast<const IShootable&>(target).IsAlive() && target.gameObject().activeInHierarchy();
}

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

// Whether a point of the screen is where a touch reaches the look pad first.
bool PadAt(Vector2 point, const FP_Lookpad& pad) {
    static thread_local std::vector<Platform::RaycastResult> hits;
    Platform::EventSystem::RaycastAll(point, hits);
    if (hits.empty()) return false;
    for (const Platform::SceneObject* o = hits.front().gameObject.get(); o; o = o->parent())
        if (o == &pad.gameObject()) return true;
    return false;
}

bool Shown(const Platform::SceneObject* object) {
    return object && object->activeInHierarchy();
}

template <class T>
Platform::SceneObject* ObjectOf(const Platform::Ref<T>& ref) {
    return ref ? &ref->gameObject() : nullptr;
}

Platform::SceneObject* Child(const Platform::SceneObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Platform::Transform* child = parent->transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

// A screen as the bot answers it: the button that takes what it offers (or moves on) and the one
// that declines, if any.
struct Offer {
    std::string_view name;
    Platform::SceneObject* panel = nullptr;
    Platform::SceneObject* take = nullptr;
    Platform::SceneObject* decline = nullptr;
};

// What the bot has looked at on this visit of the map.
struct MapSeen {
    bool missions = false;
    bool daily = false;
};

// The screen on top: an offer over the map or the game before the panel under it. The map offers
// the daily reward first, then its missions, while their badges show and they were not looked at
// on this visit (the daily panel also opens by itself from some level on).
Offer ScreenOnTop(MapSeen seen) {
    using Vantor::Core::UI::UITemplate;
    auto ui = Vantor::Core::UI::UIBrain::Instance();
    const UITemplate* screens = ui ? ui->currentTemplate.get() : nullptr;
    if (!screens) return {};
    const MapBrain* map = screens->mapBrain.get();
    if (Platform::SceneObject* daily = map ? map->dailyRewardPanel.get() : nullptr; Shown(daily)) {
        // The waiting day is claimed first; its button hides once claimed, and Close follows.
        Platform::SceneObject* claim = Child(daily, "Claim");
        return {"daily reward", daily, Shown(claim) ? claim : Child(daily, "Close")};
    }
    if (const LootPanel* loot = screens->lootPanel.get(); loot && Shown(loot->parent.get()))
        return {"loot chest", loot->parent.get(), ObjectOf(loot->claimButton), ObjectOf(loot->closeButton)};
    for (const auto& [name, panel] :
         {std::pair{"out of time", screens->outOfAmmoPanel.get()},
          std::pair{"unlimited ammunition", screens->unlimitedAmmoOfferParent.get()}})
        if (Shown(panel)) return {name, panel, Child(panel, "ClaimButton"), Child(panel, "NoThanksButton")};
    if (Platform::SceneObject* win = screens->successParent.get(); Shown(win)) {
        Platform::SceneObject* claim = ObjectOf(screens->claimButton);
        return {"win", win, Shown(claim) ? claim : ObjectOf(screens->claim2xButton),
                ObjectOf(screens->continueButton)};
    }
    if (const auto missions = MissionsBrain::Instance(); missions && Shown(missions->parent.get()))
        return {"missions", missions->parent.get(), Child(missions->parent.get(), "CloseButton")};
    if (map && Shown(map->mapParent.get())) {
        if (!seen.daily && Shown(map->dailyRewardBadge.get()))
            return {"map's daily reward", map->mapParent.get(), Child(map->mapParent.get(), "DailyButton")};
        if (!seen.missions && Shown(map->missionsBadge.get()))
            return {"map", map->mapParent.get(), Child(map->mapParent.get(), "MissionsButton")};
        if (map->playButton) return {"map", map->mapParent.get(), &map->playButton->gameObject()};
    }
    if (Platform::SceneObject* fail = screens->failParent.get(); Shown(fail))
        return {"failure", fail, Child(fail, "RestartButton")};
    if (Platform::SceneObject* pause = screens->pauseParent.get(); Shown(pause))
        return {"pause", pause, Child(pause, "ResumeButton")};
    if (Platform::SceneObject* menu = screens->mainMenuParent.get(); Shown(menu))
        return {"menu", menu, Child(menu, "StartButton")};
    return {};
}

// The middle of the rat's head, when it has one that a bullet can hit. Not the rat's HeadPoint:
// that names a head whose volume is switched off too, and the bot would aim at nothing.
bool HeadCentre(const RatKillTrigger& rat, Vector3& centre) {
    const Platform::SceneObject* root = rat.ratParent ? &rat.ratParent->gameObject() : &rat.gameObject();
    for (const HeadShoot* head : root->GetComponentsInChildren<HeadShoot>())
        if (head->ratKillTrigger.get() == &rat)
            if (const auto* collider = head->GetComponent<Platform::Collider>();
                collider && collider->enabled()) {
                centre = head->AimPoint();
                return true;
            }
    return false;
}

// A screen's offer and the kind of chance a profile takes it by; none for what is no offer.
std::optional<OfferKind> KindOf(std::string_view screen) {
    if (screen == "win") return OfferKind::WinClaim;
    if (screen == "loot chest") return OfferKind::ChestClaim;
    if (screen == "out of time") return OfferKind::MoreTime;
    if (screen == "unlimited ammunition") return OfferKind::UnlimitedAmmo;
    return std::nullopt;
}

// Degrees within which a release of a profile with a spread counts as landing where it was meant to.
constexpr float kReleaseTolerance = 0.15f;

bool AdPending() {
    const auto ads = AdsBrain::Instance();
    return ads && ads->PendingCount() > 0;
}

}  // namespace

bool Bot::TakesOffer(OfferKind kind) {
    const Vantor::Core::PlayerProfile& p = settings_.profile;
    float chance = 1.0f;
    switch (kind) {
        case OfferKind::WinClaim:
            chance = p.winClaim;
            break;
        case OfferKind::ChestClaim:
            chance = p.chestClaim;
            break;
        case OfferKind::MissionDouble:
            chance = p.missionDouble;
            break;
        case OfferKind::MoreTime:
            chance = p.moreTime;
            break;
        case OfferKind::UnlimitedAmmo:
            chance = p.unlimitedAmmo;
            break;
        case OfferKind::StoreViews:
            chance = p.storeViews;
            break;
        case OfferKind::Count:
            break;
    }
    const bool take = random_.Chance(chance);
    const auto i = static_cast<std::size_t>(kind);
    ++stats_.offered[i];
    if (take) ++stats_.taken[i];
    return take;
}

void Bot::DrawAim() {
    aimHead_ = random_.Chance(settings_.profile.headChance);
    headOption_ = target_ && HeadInSight(*target_);
    // Drawn once per touch: a rat given up on for another keeps the touch's aim.
    const double spread = settings_.profile.aimSpread;
    releaseOffset_ = Spread() ? Vector2{static_cast<float>(spread * random_.Normal()),
                                        static_cast<float>(spread * random_.Normal())}
                              : Vector2{};
}

Vector2 Bot::ErrorTo(Vector3 point) const {
    const Vector2 error = AimError(point);
    return Spread() ? error + releaseOffset_ : error;
}

void Bot::CountRelease() {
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

bool Bot::ClaimMission() {
    const auto missions = MissionsBrain::Instance();
    if (!missions) return false;
    for (std::size_t i = 0; i < missions->missions.size(); ++i) {
        const Mission& mission = missions->missions[i];
        if (!mission.IsCompleted() || mission.IsRewardClaimed()) continue;
        // The doubled claim first; once its advertisement came back without the reward, the plain one.
        bool tried = std::find(doubledTried_.begin(), doubledTried_.end(), i) != doubledTried_.end();
        // A player who would not watch for the double takes the plain reward at once.
        if (!tried && mission.claim2XButton && !TakesOffer(OfferKind::MissionDouble)) {
            doubledTried_.push_back(i);
            tried = true;
        }
        if (!tried && mission.claim2XButton && PressButton(mission.claim2XButton->gameObject())) {
            doubledTried_.push_back(i);
            return true;
        }
        if (mission.claimButton && PressButton(mission.claimButton->gameObject())) return true;
    }
    return false;
}

bool Bot::Screens(double now) {
    const auto map = [] {
        auto ui = Vantor::Core::UI::UIBrain::Instance();
        const auto* screens = ui ? ui->currentTemplate.get() : nullptr;
        return screens ? screens->mapBrain.get() : nullptr;
    }();
    // A new visit of the map looks at the missions again.
    if (!map || !Shown(map->mapParent.get())) {
        missionsSeen_ = false;
        dailySeen_ = false;
        doubledTried_.clear();
    }
    const Offer offer = ScreenOnTop({.missions = missionsSeen_, .daily = dailySeen_});
    // The store is visited from the map once nothing else is left there but the play button.
    const bool mapReady = map && map->playButton && offer.take == &map->playButton->gameObject();
    if (store_.Step(*this, now, mapReady)) {
        lastBusy_ = now;
        return true;
    }
    if (!offer.panel) {
        screen_ = {};
        return false;
    }
    if (offer.name == "missions") missionsSeen_ = true;
    if (offer.panel->id() != screen_) {
        screen_ = offer.panel->id();
        screenSince_ = now;
        lastPress_ = now;
        offerTaken_ = false;
        if (offer.name == "failure") ++stats_.failures;
        // Declined from the start, the screen's other button is pressed after the same look.
        if (const auto kind = KindOf(offer.name); kind && offer.decline && !TakesOffer(*kind))
            offerTaken_ = true;
    }
    if (now - screenSince_ > 3.0 * settings_.idleLimit) {
        Stop("the " + std::string(offer.name) + " screen stays up whatever is pressed");
        return true;
    }
    // An advertisement is being watched: its outcome decides what the screen does next.
    if (AdPending() || now - lastPress_ < settings_.screenDelay) return true;
    // The missions panel: every reward waiting is claimed, one press at a time, then it closes.
    if (offer.name == "missions" && ClaimMission()) {
        lastPress_ = now;
        screenSince_ = now;  // each claim is progress
        return true;
    }
    if (!offerTaken_) {
        if (offer.take && PressButton(*offer.take)) {
            // Once opened, the daily panel is not asked for again on this visit, claimed or not.
            if (offer.name == "map's daily reward") dailySeen_ = true;
            offerTaken_ = true;
            lastPress_ = now;
        } else if (now - screenSince_ > 4.0 * settings_.screenDelay) {
            // Offered nothing pressable for long: decline instead.
            offerTaken_ = true;
        }
        return true;
    }
    // The offer was taken and the screen is still up: the advertisement was refused or missing.
    Platform::SceneObject* next = offer.decline ? offer.decline : offer.take;
    if (next && PressButton(*next)) lastPress_ = now;
    return true;
}

bool Bot::BulletsInFlight() {
    // Bullets fly as children of the level object.
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    const Platform::SceneObject* object = level ? level->currentLevelObject.get() : nullptr;
    if (!object) return false;
    for (int i = 0; i < object->childCount(); ++i) {
        const Platform::SceneObject* child = object->child(i);
        if (child->activeSelf() && child->CompareTag("Bullet")) return true;
    }
    return false;
}

bool Bot::Playable() const {
    if (GameState() != States::GamePlayState::Instance()) return false;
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

bool Bot::InFlight(const RatKillTrigger* rat) const {
    for (const Pending& p : pending_)
        if (p.rat == rat->id()) return true;
    return false;
}

bool Bot::HeadInSight(const RatKillTrigger& rat) {
    Vector3 head, point;
    return HeadCentre(rat, head) && AimPoint(rat, point) == Sight::InSight && point == head;
}

Bot::Sight Bot::AimPoint(const RatKillTrigger& rat, Vector3& point, std::string* cover, bool head) {
    // Points a player would try: the head, the middle of the body, then towards its edges.
    Vector3 candidates[6];
    int n = 0;
    if (head && HeadCentre(rat, candidates[n])) ++n;
    if (const auto* body = rat.GetComponent<Platform::Collider>()) {
        const Platform::ColliderShape shape = body->shape();
        const Vector3 c = shape.center;
        const Vector3 half = shape.kind == Platform::ColliderShape::Kind::Box
                                 ? shape.size * 0.3f
                                 : Vector3{shape.radius, shape.radius, shape.radius} * 0.6f;
        const Platform::Transform& t = body->transform();
        for (const Vector3 local : {c, c + Vector3{0, half.y, 0}, c - Vector3{0, half.y, 0},
                                    c + Vector3{half.x, 0, 0}, c - Vector3{half.x, 0, 0}})
            if (n < 6) candidates[n++] = t.TransformPoint(local);
    }
    if (n == 0) {
        if (cover) cover->clear();
        return Sight::Covered;
    }
    point = candidates[0];
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return Sight::InSight;
    const Vector3 eye = camera->transform().position();
    int loose = -1;
    Platform::RaycastHit first, looseHit;
    for (int i = 0; i < n; ++i) {
        const Vector3 to = candidates[i] - eye;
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

Vector2 Bot::AimError(Vector3 point) {
    const Platform::Transform& eye = CameraMove::Instance()->transform();
    const Vector2 want = Angles(point - eye.position());
    const Vector2 have = Angles(eye.forward());
    return {Platform::Mathf::DeltaAngle(have.x, want.x), want.y - have.y};
}

RatKillTrigger* Bot::ChooseRat() {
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

bool Bot::Worth(const ExplosionScripts& barrel, std::vector<Platform::ObjectId>* victims) {
    if (!Alive(barrel)) return false;
    const auto* collider = barrel.GetComponent<Platform::Collider>();
    if (!collider || !collider->enabled()) return false;
    const Vector3 centre = barrel.transform().position();
    CurrentGroupRats(sightings_);
    // A rat may have several body volumes: it is counted once.
    static thread_local std::vector<const Platform::Transform*> rats;
    rats.clear();
    for (const RatSighting& seen : sightings_) {
        const RatKillTrigger* rat = seen.rat.get();
        if (!rat || !Alive(*rat) || InFlight(rat)) continue;
        if ((rat->AimPoint() - centre).magnitude() > barrel.radius) continue;
        if (victims) victims->push_back(rat->id());
        const Platform::Transform* root = rat->ratParent ? rat->ratParent.get() : &rat->transform();
        if (std::find(rats.begin(), rats.end(), root) == rats.end()) rats.push_back(root);
    }
    return rats.size() >= 2;
}

ExplosionScripts* Bot::ChooseBarrel() {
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
    std::vector<Platform::ObjectId> victims;
    for (const auto& ref : LevelBarrels()) {
        ExplosionScripts* barrel = ref.get();
        if (!barrel || std::find(barrelsTried_.begin(), barrelsTried_.end(), ref.id()) != barrelsTried_.end())
            continue;
        victims.clear();
        if (!Worth(*barrel, &victims)) continue;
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
        if (!best || victims.size() > bestReach || (victims.size() == bestReach && turn < bestTurn)) {
            best = barrel;
            bestReach = victims.size();
            bestTurn = turn;
        }
    }
    return best;
}

bool Bot::OnBarrel(const ExplosionScripts& barrel) {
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

int Bot::TutorialHint() {
    const Tutorial* tutorial = LevelTutorial();
    if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return -1;
    for (std::size_t i = 0; i < tutorial->tutorialStateList.size(); ++i)
        if (Shown(tutorial->tutorialStateList[i].get())) return static_cast<int>(i);
    return -1;
}

bool Bot::OnRat(const RatKillTrigger& rat) {
    return RatOnRay() == &rat;
}

bool Bot::OnLoose(float within) {
    const ShootController* shooter = Shooter();
    CameraMove* camera = CameraMove::Instance().get();
    if (!shooter || !camera) return false;
    const Platform::Transform& eye = camera->transform();
    Platform::RaycastHit hit;
    return Platform::PhysicsWorld::Current().Raycast(eye.position(), eye.forward(), within,
                                                     shooter->layerMask, hit) &&
           Loose(hit);
}

const RatKillTrigger* Bot::RatOnRay() {
    const ShootController* shooter = Shooter();
    if (!shooter || !shooter->lastTargetisMouse) return nullptr;
    const RatKillTrigger* rat = RatOf(shooter->targetHitInfo.collider.get());
    return rat && Alive(*rat) ? rat : nullptr;
}

bool Bot::RayOnHead() {
    const ShootController* shooter = Shooter();
    const Platform::Collider* collider =
        shooter && shooter->lastTargetisMouse ? shooter->targetHitInfo.collider.get() : nullptr;
    return collider && collider->gameObject().GetComponent<HeadShoot>() != nullptr;
}

bool Bot::WeaponReady() {
    // Right after a shot the weapon is still recovering: a release then fires nothing.
    const ShootController* shooter = Shooter();
    return shooter && shooter->isFire && !shooter->isAuto;
}

void Bot::Begin(Platform::InputSystem& input, double now) {
    // The teaching level asks for the finger when it shows the tap hint.
    if (LevelTutorial() && TutorialHint() != Tutorial::TapAndHold) return;
    // A new group is looked at a moment before the first touch; each shot is followed by a pause.
    if (const Platform::SceneObject* level = LevelObject(); level) {
        const int group = CameraMove::Instance()->targetIndex;
        if (level->id() != groupLevel_ || group != group_) {
            groupLevel_ = level->id();
            group_ = group;
            notBefore_ = std::max(notBefore_, now + random_.Around(settings_.profile.reaction));
        }
    }
    if (now < notBefore_) return;
    barrel_ = ChooseBarrel();
    target_ = barrel_ ? nullptr : ChooseRat();
    FP_Lookpad* pad = FP_Lookpad::Instance().get();
    if ((!target_ && !barrel_) || !pad) return;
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
    for (int i = 0; i < 8 && !PadAt(at, *pad); ++i) at = at + (Vector2{0.5f * w, 0.5f * h} - at) * 0.5f;
    if (!PadAt(at, *pad)) {
        Stop("nothing on the screen lets a finger reach the look pad");
        return;
    }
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
    phase_ = Phase::Aiming;
}

void Bot::Fire(Platform::InputSystem& input, const RatKillTrigger* at, double now) {
    CountRelease();
    notBefore_ = now + random_.Around(settings_.profile.shotPause);
    Lift(input);
    if (at) pending_.push_back({at->id(), now, false});
    ++shots_;
    skipped_.clear();
    phase_ = Phase::Fired;
}

void Bot::FireAtBarrel(Platform::InputSystem& input, double now) {
    // The rats in the blast are left alone while its bullet flies, as if each were fired at.
    std::vector<Platform::ObjectId> victims;
    Worth(*barrel_, &victims);
    CountRelease();
    notBefore_ = now + random_.Around(settings_.profile.shotPause);
    Lift(input);
    for (const Platform::ObjectId rat : victims) pending_.push_back({rat, now, false});
    ++shots_;
    skipped_.clear();
    barrelsTried_.push_back(barrel_.id());
    barrel_ = nullptr;
    phase_ = Phase::Fired;
}

void Bot::Lift(Platform::InputSystem& input) {
    if (fingerDown_) input.TouchUp(settings_.finger, finger_);
    fingerDown_ = false;
}

void Bot::Aim(Platform::InputSystem& input, double now) {
    CameraMove* camera = CameraMove::Instance().get();
    if (!camera || Vantor::Core::Level::LevelHasEnded() || GameState() != States::GamePlayState::Instance() ||
        (camera->zoomProgress != ZP::ZoomIn && camera->zoomProgress != ZP::ZoomInLoading)) {
        // The camera moved on (a travel, a reload, the end): a lift now fires at nothing that counts.
        Lift(input);
        phase_ = Phase::Waiting;
        return;
    }
    if (barrel_ && !Worth(*barrel_)) {
        barrel_ = nullptr;
        aimStart_ = now;
    }
    if (!barrel_ && (!target_ || !Alive(*target_) || InFlight(target_.get()))) {
        target_ = ChooseRat();
        aimStart_ = now;
        if (!target_) {
            Lift(input);
            phase_ = Phase::Waiting;
            return;
        }
        headOption_ = HeadInSight(*target_);
    }
    // On the teaching level the hint on screen says what to do: nothing until it has seen the
    // finger, the lift once it asks for it, the drag otherwise.
    const int hint = LevelTutorial() ? TutorialHint() : -1;
    const bool hinted = hint >= 0;
    if (hint == Tutorial::TapAndHold) return;
    if (hint == Tutorial::Release) {
        if (camera->zoomProgress == ZP::ZoomIn && WeaponReady()) Fire(input, RatOnRay(), now);
        return;
    }
    const Vector3 forward = camera->transform().forward();
    const Vector2 angles = Angles(forward);
    const bool steady = Vector3::Angle(forward, lastForward_) < 0.01f;
    turned_ =
        turned_ + Vector2{Platform::Mathf::DeltaAngle(lastAngles_.x, angles.x), angles.y - lastAngles_.y};
    lastForward_ = forward;
    lastAngles_ = angles;
    steadyFrames_ = steady ? steadyFrames_ + 1 : 0;

    const float w = static_cast<float>(Platform::Screen::width());
    const float h = static_cast<float>(Platform::Screen::height());
    const float m = settings_.margin;
    Vector3 point;
    Sight sight = Sight::InSight;
    if (barrel_)
        point = barrel_->AimPoint();
    else
        sight = AimPoint(*target_, point, nullptr, aimHead_);
    aimedAt_ = point;
    const Vector2 error = ErrorTo(point);
    // A player whose release lands off the point aimed at fires once the finger has brought the
    // crosshair where it means to, whatever is under it; a rat behind a wall is not fired at.
    const bool spreadReady = Spread() && (barrel_ || sight != Sight::Covered) && !hinted &&
                             camera->zoomProgress == ZP::ZoomIn && WeaponReady();

    if (edge_ != 0) {
        // Held at a side edge the view keeps turning slowly: fire as the crosshair crosses the rat,
        // and come back once the turn has gone past it.
        if (finger_.x == goal_.x) {
            const bool release = Spread() ? spreadReady && error.magnitude() < 4.0f * kReleaseTolerance
                                          : !hinted && camera->zoomProgress == ZP::ZoomIn && WeaponReady() &&
                                                (barrel_ ? OnBarrel(*barrel_) : OnRat(*target_));
            if (release) {
                if (barrel_)
                    FireAtBarrel(input, now);
                else
                    Fire(input, target_.get(), now);
                return;
            }
            if (error.x * static_cast<float>(edge_) <= 0.0f || now - aimStart_ > settings_.aimPatience) {
                goal_.x = edge_ > 0 ? (1 - m) * w : m * w;
                edge_ = 0;
                aimStart_ = now;
            }
        }
    } else if (finger_.x == goal_.x && finger_.y == goal_.y) {
        // The view still turns from the last drag: watch where it settles before correcting.
        if (steadyFrames_ < 2) return;
        // What the drag did teaches how far a pixel turns the view.
        auto learn = [](float dragged, float turned, float& gain) {
            if (std::abs(dragged) < 8.0f || dragged * turned <= 0.0f) return;
            gain = std::clamp(turned / dragged, 0.003f, 1.0f);
        };
        learn(dragged_.x, turned_.x, gain_.x);
        learn(dragged_.y, turned_.y, gain_.y);
        dragged_ = {};
        turned_ = {};

        const bool ready = !hinted && camera->zoomProgress == ZP::ZoomIn && WeaponReady();
        if (Spread()) {
            if (spreadReady && error.magnitude() < kReleaseTolerance) {
                if (barrel_)
                    FireAtBarrel(input, now);
                else
                    Fire(input, RatOnRay(), now);
                return;
            }
        } else if (barrel_) {
            if (ready && OnBarrel(*barrel_)) {
                FireAtBarrel(input, now);
                return;
            }
        } else {
            // Whatever living rat the crosshair is on is worth the bullet, unless one is on its way to it.
            const RatKillTrigger* onRay = RatOnRay();
            const bool onOther = onRay && onRay != target_.get() && !InFlight(onRay);
            // A dead rat or a loose thing between the crosshair and the rat, whether it hides the
            // whole rat or only catches the aim ray: a shot there pushes it aside. Bullets leave a
            // wall where it is: none is spent on one.
            const float reach = (point - camera->transform().position()).magnitude();
            const bool push =
                error.magnitude() < 0.5f && now - aimStart_ > 0.5 * settings_.aimPatience && OnLoose(reach);
            // A body aim waits for the crosshair to leave the head it may cross on the way.
            const bool onAim = onRay == target_.get() && (aimHead_ || !RayOnHead());
            if (ready && (onAim || onOther || push)) {
                Fire(input, onRay, now);
                return;
            }
        }
        if (now - aimStart_ > settings_.aimPatience) {
            GiveUpOnAim();
            return;
        }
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
            // No room left to tilt: lift (the shot is lost) and take hold again, on something
            // else, since the view may be at its pitch limit and a new hold would end here again.
            GiveUpOnAim();
            Lift(input);
            phase_ = Phase::Fired;
            return;
        }
    }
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

void Bot::GiveUpOnAim() {
    if (barrel_) {
        barrelsTried_.push_back(barrel_.id());
        barrel_ = nullptr;
    } else if (target_) {
        skipped_.push_back(target_.id());
        target_ = nullptr;
    }
}

bool Bot::OnTop(const Platform::SceneObject& element, Vector2 at) {
    static thread_local std::vector<Platform::RaycastResult> hits;
    Platform::EventSystem::RaycastAll(at, hits);
    if (hits.empty()) return false;
    for (const Platform::SceneObject* o = hits.front().gameObject.get(); o; o = o->parent())
        if (o == &element) return true;
    return false;
}

bool Bot::PressButton(const Platform::SceneObject& element) {
    if (stopped() || fingerDown_) return false;
    const auto* rect = element.GetComponent<Platform::RectTransform>();
    if (!rect || !element.activeInHierarchy()) return false;
    // A greyed-out button is seen as such: no point in touching it.
    if (const auto* button = element.GetComponent<Platform::Button>(); button && !button->IsInteractable())
        return false;
    const Platform::Rect r = rect->screenRect();
    const Vector2 at{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    if (!OnTop(element, at)) return false;
    taps_.push_back({at, at, 0, 2, -1});
    return true;
}

bool Bot::Drag(const Platform::SceneObject& area, Vector2 from, Vector2 to, int frames) {
    if (stopped() || fingerDown_ || !area.activeInHierarchy() || !OnTop(area, from)) return false;
    // Held still before the lift, so that what follows the finger has seen where it stopped.
    taps_.push_back({from, to, std::max(frames, 1), 3, -1});
    return true;
}

bool Bot::FeedTap(Platform::InputSystem& input) {
    if (taps_.empty()) return false;
    Tap& tap = taps_.front();
    ++tap.frame;
    if (tap.frame == 0) {
        input.TouchDown(settings_.finger, tap.from);
    } else if (tap.frame <= tap.moveFrames) {
        const float t = static_cast<float>(tap.frame) / static_cast<float>(tap.moveFrames);
        input.TouchMove(settings_.finger, tap.from + (tap.to - tap.from) * t);
    } else if (tap.frame >= tap.moveFrames + tap.holdFrames) {
        input.TouchUp(settings_.finger, tap.to);
        taps_.erase(taps_.begin());
    }
    return true;
}

bool Bot::WatchProgress(Platform::InputSystem& input, const Platform::TimeState& time) {
    const double step = std::max(0.0, time.time - lastGameTime_);
    lastGameTime_ = time.time;
    const auto* brain = Vantor::Core::Level::LevelBrain::Instance().get();
    const Platform::SceneObject* level = brain ? brain->currentLevelObject.get() : nullptr;
    const CameraMove* camera = CameraMove::Instance().get();
    // Screens, the store and the level's end are not play: they have limits of their own.
    if (!level || !camera || Vantor::Core::Level::LevelHasEnded() ||
        GameState() != States::GamePlayState::Instance())
        return false;
    const int group = camera->targetIndex;
    if (level->id() != progressLevel_ || group != progressGroup_ ||
        brain->killedRatCountInLevel != progressKills_) {
        progressLevel_ = level->id();
        progressGroup_ = group;
        progressKills_ = brain->killedRatCountInLevel;
        stalled_ = 0.0;
        return false;
    }
    stalled_ += step;
    if (stalled_ < settings_.stallLimit) return false;
    Lift(input);
    const auto* scenario = LevelScenario::Instance().get();
    std::string where = "level " + std::to_string(Vantor::Core::PrefsBrain::LevelNumber());
    if (brain && brain->currentLevel) where += " \"" + brain->currentLevel->levelName + "\"";
    where += ", group " + std::to_string(group + 1) + " of " +
             std::to_string(scenario ? scenario->targetsList.size() : 0);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", settings_.stallLimit);
    Stop(where + ": no rat died and the camera did not move on for " + seconds +
         " s of game time, waiting for " + WaitingFor());
    return true;
}

std::string Bot::WaitingFor() {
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

void Bot::Stop(std::string why) {
    if (stopped()) return;
    stopReason_ = std::move(why);
    phase_ = Phase::Stopped;
}

void Bot::Feed(Platform::InputSystem& input, const Platform::TimeState& time) {
    if (stopped()) {
        Lift(input);
        return;
    }
    const double now = time.unscaledTime;
    // A rat fired at is left alone while its bullet is on its way: until the bullet is seen to
    // land, or for the grace when it is never seen.
    const bool flying = BulletsInFlight();
    for (Pending& p : pending_) p.seen = p.seen || flying;
    std::erase_if(pending_, [&](const Pending& p) {
        return p.seen ? !flying : now - p.firedAt >= settings_.bulletGrace;
    });

    States::State* state = GameState();
    // A level whose end brings up no screen is where the bot stops.
    const CameraMove* camera = CameraMove::Instance().get();
    if (!camera || !Vantor::Core::Level::LevelHasEnded())
        endedAt_ = -1.0;
    else if (endedAt_ < 0.0)
        endedAt_ = now;
    if (endedAt_ >= 0.0 && now - endedAt_ > settings_.idleLimit * 0.5 &&
        state == States::GamePlayState::Instance()) {
        Lift(input);
        Stop("the level ended and no screen came up");
        return;
    }
    if (WatchProgress(input, time)) return;
    if (lastBusy_ < 0.0 || state == States::GamePlayState::Instance() || !taps_.empty() ||
        screen_ != Platform::ObjectId{})
        lastBusy_ = now;
    if (now - lastBusy_ > settings_.idleLimit) {
        Stop("no level has started and the screen offers nothing to press");
        return;
    }
    if (phase_ != Phase::Aiming) {
        if (FeedTap(input)) return;
        if (Screens(now)) return;
    }

    switch (phase_) {
        case Phase::Waiting:
            if (Playable()) Begin(input, now);
            break;
        case Phase::Aiming:
            Aim(input, now);
            break;
        case Phase::Fired: {
            CameraMove* camera = CameraMove::Instance().get();
            if (!camera || camera->zoomProgress != ZP::ZoomIn) phase_ = Phase::Waiting;
            break;
        }
        case Phase::Stopped:
            break;
    }
}

}  // namespace Autoplay
