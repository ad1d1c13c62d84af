/*
 * Drives a run one frame at a time: Feed lets two watchdogs end it, then offers the frame to the
 * screens, and reaches Play only when they have no use for it. Play turns the aim's answer into
 * the next phase. While the phase is Aiming the screens are passed over, so a tap cannot cut into
 * a drag. Stopping is final, because Feed then returns before anything that could set another
 * phase. Idle limits run on unscaled time, the stall limit on game time.
 */
#include "autoplay/bot.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "autoplay/scene_reads.hpp"
#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/aim/camera_move.hpp"
#include "targets/scenario/level_scenario.hpp"

namespace Autoplay {

// Each call is a fresh draw and counts as one more offer, so call it once per offer. `kind` must
// not be Count, whose index is one past the end of both arrays.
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
    // A chance of 0 or 1 uses up no draw. At 0.25, a draw of 0.2 takes the offer and one of 0.25
    // declines it.
    const bool take = random_.Chance(chance);
    const auto i = static_cast<std::size_t>(kind);
    ++stats_.offered[i];
    if (take) ++stats_.taken[i];
    return take;
}

bool Bot::PressButton(const Platform::SceneObject& element) {
    return !stopped() && !aiming_.fingerDown() && screens_.Press(element);
}

bool Bot::Drag(const Platform::SceneObject& area, Platform::Vector2 from, Platform::Vector2 to, int frames) {
    return !stopped() && !aiming_.fingerDown() && screens_.Drag(area, from, to, frames);
}

bool Bot::WatchProgress(Platform::InputSystem& input, const Platform::TimeState& time) {
    const double step = std::max(0.0, time.time - lastGameTime_);
    // Updated before the early returns below, so time spent on a screen is not added in one lump
    // when play resumes.
    lastGameTime_ = time.time;
    const auto* brain = Vantor::Core::Level::LevelBrain::Instance().get();
    const Platform::SceneObject* level = brain ? brain->currentLevelObject.get() : nullptr;
    const CameraMove* camera = CameraMove::Instance().get();
    // Screens, the store and the level's end are not play: they have limits of their own.
    if (!level || !camera || Vantor::Core::Level::LevelHasEnded() || !InGameplay()) return false;
    const int group = camera->targetIndex;
    // Any difference restarts the count, including a kill count that drops back.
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
    aiming_.Lift(input);
    const auto* scenario = LevelScenario::Instance().get();
    // Groups are told from one: targetIndex 0 with three targets reads "group 1 of 3".
    std::string where = "level " + std::to_string(Vantor::Core::PrefsBrain::LevelNumber());
    if (brain->currentLevel) where += " \"" + brain->currentLevel->levelName + "\"";
    where += ", group " + std::to_string(group + 1) + " of " +
             std::to_string(scenario ? scenario->targetsList.size() : 0);
    char seconds[32];
    // %g drops trailing zeros, so 60.0 reads "60".
    std::snprintf(seconds, sizeof seconds, "%g", settings_.stallLimit);
    Stop(where + ": no rat died and the camera did not move on for " + seconds +
         " s of game time, waiting for " + aiming_.WaitingFor());
    return true;
}

// Keeps the first reason only. It has no input to lift the finger with: callers lift it
// beforehand, or the next Feed does.
void Bot::Stop(std::string why) {
    if (stopped()) return;
    stopReason_ = std::move(why);
    phase_ = Phase::Stopped;
}

bool Bot::WatchIdle(Platform::InputSystem& input, double now) {
    // A level whose end brings up no screen is where the bot stops.
    const CameraMove* camera = CameraMove::Instance().get();
    if (!camera || !Vantor::Core::Level::LevelHasEnded())
        endedAt_ = -1.0;
    else if (endedAt_ < 0.0)
        endedAt_ = now;
    const bool playing = InGameplay();
    // Neither other limit covers this case: the stall count pauses once the level has ended, and
    // gameplay keeps refreshing lastBusy_. With the default idleLimit of 10, the wait is 5
    // seconds.
    if (endedAt_ >= 0.0 && now - endedAt_ > settings_.idleLimit * 0.5 && playing) {
        aiming_.Lift(input);
        Stop("the level ended and no screen came up");
        return true;
    }
    return false;
}

void Bot::Feed(Platform::InputSystem& input, const Platform::TimeState& time) {
    if (stopped()) {
        aiming_.Lift(input);
        return;
    }
    const double now = time.unscaledTime;
    aiming_.ForgetLanded(now);
    if (WatchIdle(input, now) || WatchProgress(input, time)) return;
    if (lastBusy_ < 0.0 || InGameplay() || screens_.tapsQueued() || screens_.onScreen()) lastBusy_ = now;
    if (now - lastBusy_ > settings_.idleLimit) {
        Stop("no level has started and the screen offers nothing to press");
        return;
    }
    if (phase_ != Phase::Aiming) {
        if (screens_.FeedTap(input)) return;
        const Screens::Answer answer = screens_.Step(*this, now);
        // Time in the store does not count as idle.
        if (answer == Screens::Answer::Store) lastBusy_ = now;
        if (answer != Screens::Answer::None) return;
    }
    Play(input, now);
}

void Bot::Play(Platform::InputSystem& input, double now) {
    Aiming::Next next = Aiming::Next::Aim;
    switch (phase_) {
        case Phase::Waiting:
            if (!aiming_.Playable()) return;
            next = aiming_.Begin(input, now);
            if (next == Aiming::Next::Wait) return;
            break;
        case Phase::Aiming:
            next = aiming_.Aim(input, now);
            break;
        case Phase::Fired: {
            const CameraMove* camera = CameraMove::Instance().get();
            // Returning here leaves the next touch to a later frame.
            if (!camera || camera->zoomProgress != CameraMove::ZoomProgress::ZoomIn) phase_ = Phase::Waiting;
            return;
        }
        // Step is handed the bot and may stop it within the same frame.
        case Phase::Stopped:
            return;
    }
    switch (next) {
        case Aiming::Next::Aim:
            phase_ = Phase::Aiming;
            break;
        case Aiming::Next::Wait:
            phase_ = Phase::Waiting;
            break;
        case Aiming::Next::Fired:
            phase_ = Phase::Fired;
            break;
        case Aiming::Next::Stop:
            Stop("nothing on the screen lets a finger reach the look pad");
            break;
    }
}

}  // namespace Autoplay
