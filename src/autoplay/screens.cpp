#include "autoplay/screens.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ads_brain.hpp"
#include "autoplay/bot.hpp"
#include "autoplay/scene_reads.hpp"
#include "framework/ui/ui_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/missions/missions_brain.hpp"

namespace Autoplay {
namespace {

using Platform::Vector2;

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

// A screen's offer and the kind of chance a profile takes it by; none for what is no offer.
std::optional<OfferKind> KindOf(std::string_view screen) {
    if (screen == "win") return OfferKind::WinClaim;
    if (screen == "loot chest") return OfferKind::ChestClaim;
    if (screen == "out of time") return OfferKind::MoreTime;
    if (screen == "unlimited ammunition") return OfferKind::UnlimitedAmmo;
    return std::nullopt;
}

bool AdPending() {
    const auto ads = AdsBrain::Instance();
    return ads && ads->PendingCount() > 0;
}

const MapBrain* Map() {
    auto ui = Vantor::Core::UI::UIBrain::Instance();
    const auto* screens = ui ? ui->currentTemplate.get() : nullptr;
    return screens ? screens->mapBrain.get() : nullptr;
}

}  // namespace

Screens::Screens(const BotSettings& settings, BotStats& stats) : settings_(settings), stats_(stats) {
    taps_.reserve(8);
    hits_.reserve(64);
    doubledTried_.reserve(16);
}

bool Screens::ClaimMission(Bot& bot) {
    const auto missions = MissionsBrain::Instance();
    if (!missions) return false;
    for (std::size_t i = 0; i < missions->missions.size(); ++i) {
        const Mission& mission = missions->missions[i];
        if (!mission.IsCompleted() || mission.IsRewardClaimed()) continue;
        // The doubled claim first; once its advertisement came back without the reward, the plain one.
        bool tried = std::find(doubledTried_.begin(), doubledTried_.end(), i) != doubledTried_.end();
        // A player who would not watch for the double takes the plain reward at once.
        if (!tried && mission.claim2XButton && !bot.TakesOffer(OfferKind::MissionDouble)) {
            doubledTried_.push_back(i);
            tried = true;
        }
        if (!tried && mission.claim2XButton && bot.PressButton(mission.claim2XButton->gameObject())) {
            doubledTried_.push_back(i);
            return true;
        }
        if (mission.claimButton && bot.PressButton(mission.claimButton->gameObject())) return true;
    }
    return false;
}

Screens::Answer Screens::Step(Bot& bot, double now) {
    const MapBrain* map = Map();
    // A new visit of the map looks at the missions again.
    if (!map || !Shown(map->mapParent.get())) {
        missionsSeen_ = false;
        dailySeen_ = false;
        doubledTried_.clear();
    }
    const Offer offer = ScreenOnTop({.missions = missionsSeen_, .daily = dailySeen_});
    // The store is visited from the map once nothing else is left there but the play button.
    const bool mapReady = map && map->playButton && offer.take == &map->playButton->gameObject();
    if (store_.Step(bot, now, mapReady)) return Answer::Store;
    if (!offer.panel) {
        screen_ = {};
        return Answer::None;
    }
    if (offer.name == "missions") missionsSeen_ = true;
    if (offer.panel->id() != screen_) {
        screen_ = offer.panel->id();
        screenSince_ = now;
        lastPress_ = now;
        offerTaken_ = false;
        if (offer.name == "failure") ++stats_.failures;
        // Declined from the start, the screen's other button is pressed after the same look.
        if (const auto kind = KindOf(offer.name); kind && offer.decline && !bot.TakesOffer(*kind))
            offerTaken_ = true;
    }
    if (now - screenSince_ > 3.0 * settings_.idleLimit) {
        bot.Stop("the " + std::string(offer.name) + " screen stays up whatever is pressed");
        return Answer::Screen;
    }
    // An advertisement is being watched: its outcome decides what the screen does next.
    if (AdPending() || now - lastPress_ < settings_.screenDelay) return Answer::Screen;
    // The missions panel: every reward waiting is claimed, one press at a time, then it closes.
    if (offer.name == "missions" && ClaimMission(bot)) {
        lastPress_ = now;
        screenSince_ = now;  // each claim is progress
        return Answer::Screen;
    }
    if (!offerTaken_) {
        if (offer.take && bot.PressButton(*offer.take)) {
            // Once opened, the daily panel is not asked for again on this visit, claimed or not.
            if (offer.name == "map's daily reward") dailySeen_ = true;
            offerTaken_ = true;
            lastPress_ = now;
        } else if (now - screenSince_ > 4.0 * settings_.screenDelay) {
            // Offered nothing pressable for long: decline instead.
            offerTaken_ = true;
        }
        return Answer::Screen;
    }
    // The offer was taken and the screen is still up: the advertisement was refused or missing.
    Platform::SceneObject* next = offer.decline ? offer.decline : offer.take;
    if (next && bot.PressButton(*next)) lastPress_ = now;
    return Answer::Screen;
}

bool Screens::OnTop(const Platform::SceneObject& element, Vector2 at) {
    Platform::EventSystem::RaycastAll(at, hits_);
    if (hits_.empty()) return false;
    for (const Platform::SceneObject* o = hits_.front().gameObject.get(); o; o = o->parent())
        if (o == &element) return true;
    return false;
}

bool Screens::Press(const Platform::SceneObject& element) {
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

bool Screens::Drag(const Platform::SceneObject& area, Vector2 from, Vector2 to, int frames) {
    if (!area.activeInHierarchy() || !OnTop(area, from)) return false;
    // Held still before the lift, so that what follows the finger has seen where it stopped.
    taps_.push_back({from, to, std::max(frames, 1), 3, -1});
    return true;
}

bool Screens::FeedTap(Platform::InputSystem& input) {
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

}  // namespace Autoplay
