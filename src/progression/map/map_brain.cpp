/*
 * Carries the player from a won level to the next. OnLevelCompleted runs on entry to the success
 * state and draws the page for the saved level number; OnLevelPaid then advances the level and
 * pays the bonus, keeping a copy of the won number. SetEnableMap shows the map, paying first if
 * that has not happened, and animates the won point. The play button follows at once, unless a
 * daily reward holds the point; then OnDailyRewardClosed resumes the line and brings the button
 * in.
 */
#include "progression/map/map_brain.hpp"

#include "framework/level/level_brain.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "framework/utilities/utilities.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/core/saturating.hpp"
#include "platform/services/analytics.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "progression/analytics_events.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/missions/missions_brain.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace {

using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;
using Vantor::Core::States::LevelSuccessState;

bool DailyAvailable() {
    return Platform::DailyRewards::Current().IsAvailable();
}

void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool on) {
    if (Platform::SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void MapBrain::Awake() {
    LevelSuccessState::Instance()->LevelSuccess_OnEntered.Add<&MapBrain::OnLevelCompleted>(this);
}

void MapBrain::OnDestroy() {
    LevelSuccessState::Instance()->LevelSuccess_OnEntered.Remove<&MapBrain::OnLevelCompleted>(this);
    // The kill callback captures this object, so it has to run now, while the members still exist.
    playSeq_.Kill();
    dailySeq_.Kill();
}

int MapBrain::LevelOfPoint(int index, int levelNumber) const {
    const int count = static_cast<int>(points.size());
    if (count == 0) return 0;
    // With six points and level 8 the base is 6: index 0 shows 7, and index 5, where k wraps to 0,
    // shows 12. A multiple of six already belongs to the next page: level 6 gives 7 to 12, so no
    // point carries the won level.
    const int base = kLevelsPerPage * (levelNumber / kLevelsPerPage);
    const int k = (index + 1) % count;
    return Platform::SaturatingAdd(base, k == 0 ? kLevelsPerPage : k);
}

MapPoint* MapBrain::Point(std::size_t index) const {
    // Null for an index past the end as well as for an unset entry, so asking for the neighbour of
    // the last point is allowed.
    return index < points.size() ? points[index].get() : nullptr;
}

int MapBrain::WonLevelNumber() const {
    return levelPaid_ ? wonLevelNumber_ : PrefsBrain::LevelNumber();
}

void MapBrain::OnLevelCompleted() {
    // Left set from the previous win, this flag would make OnLevelPaid return at once, and the new
    // win would get neither a next level nor a bonus.
    levelPaid_ = false;
    nextLevel_.Reset();
    const int n = PrefsBrain::LevelNumber();
    const int page = n / kLevelsPerPage;
    // Pictures repeat when the pages outnumber them: level 26 is on page 4, which with three
    // pictures shows index 1.
    if (Platform::Image* background = map.get(); background && !maps.empty())
        background->SetSprite(maps[static_cast<std::size_t>(page) % maps.size()]);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int level = LevelOfPoint(static_cast<int>(i), n);
        // The won level itself is drawn as not reached, because SetEnableMap marks it later
        // through ReachPoint. For level 8 only the point of level 7 starts out reached.
        if (MapPoint* point = Point(i)) point->TogglePointDirectly(level < n, level);
    }
    if (MapPoint* first = Point(0)) first->TogglePointerImage(true, true);
}

void MapBrain::SetEnableMap() {
    // Forces the hide below to take effect: with the flag already false, TogglePlayButton(false)
    // returns before it touches the scale.
    isToggled_ = true;
    TogglePlayButton(false);
    isShowed_ = false;

    Platform::DailyRewards::Current().Recompute();
    // Has to come before the next two steps, which hand over the level chosen here and count up
    // the bonus held here. It does nothing if the win was paid earlier.
    OnLevelPaid();
    if (const Platform::Ref<LevelBrain> level = LevelBrain::Instance()) level->currentLevel = nextLevel_;
    if (const Platform::Ref<MoneyBrain> money = MoneyBrain::Instance()) money->CountUpHeld();
    SetActive(mapParent, true);
    // Without the missions the label keeps its authored text and the badge stays as it is.
    if (MissionsBrain* missions = MissionsBrain::Instance().get()) {
        const Mission* kills = missions->GetMission("killrat");
        if (totalKilledRatText && kills)
            totalKilledRatText->SetText(
                Vantor::Scripts::Utilities::Utilities::FormatScore(kills->CurrentValue()));
        SetActive(missionsBadge, missions->CanClaim());
    }

    const int n = WonLevelNumber();
    std::size_t found = points.size();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (LevelOfPoint(static_cast<int>(i), n) == n) {
            found = i;
            break;
        }
    if (found < points.size()) {
        // CheckDailyReward opens the panel under the same three conditions. This has to be worked
        // out before that call, which sets isShowed_, and stored in the points before ReachPoint,
        // whose line stops short for a waiting point.
        const bool daily = DailyAvailable() && !isShowed_ && n >= kFirstForcedDailyLevel;
        MapPoint* point = Point(found);
        // With six points the match is at index 4 at the latest, as for level 11, so the next
        // point is on the same page.
        MapPoint* next = Point(found + 1);
        if (point) point->isdaily = daily;
        if (next) next->isdaily = daily;
        currentPoint_ = point;
        currentTargetPoint_ = next;
        if (point) {
            point->TogglePointerImage(true, true);
            point->ReachPoint();
        }
        if (next) next->TogglePointerImage(true, false);
    } else {
        // A page that just turned animates nothing; a point left over from an earlier opening must
        // not decide the play button.
        currentPoint_ = nullptr;
        currentTargetPoint_ = nullptr;
    }

    MapPoint* current = currentPoint_.get();
    // Without a current point, as after level 6, no line is held for the panel, so the button
    // comes in now even if a daily reward is waiting.
    if (!current || !current->isdaily) TogglePlayButton(true);
    CheckDailyReward();
    if (const Platform::Ref<StoreUIBrain> store = StoreUIBrain::Instance()) store->CanBuyAnything();
}

void MapBrain::OnLevelPaid() {
    if (levelPaid_) return;
    levelPaid_ = true;
    // Copied before AdvanceLevel moves the saved number on; WonLevelNumber answers from this copy
    // until the next win.
    wonLevelNumber_ = PrefsBrain::LevelNumber();
    if (const Platform::Ref<LevelBrain> level = LevelBrain::Instance()) nextLevel_ = level->AdvanceLevel();
    if (const Platform::Ref<MoneyBrain> money = MoneyBrain::Instance())
        money->IncraseMoneyHeld(kMapBonus, "map bonus");
}

void MapBrain::SetDisableMap() {
    SetActive(mapParent, false);
}

void MapBrain::TogglePlayButton(bool state) {
    if (!state) {
        if (!isToggled_) return;
        // Killing runs the pop's end, which shows the button: hide it after.
        playSeq_.Kill();
        SetPlayButtonScale(0.0f);
        // The kill callback sets this flag to true as well, so it is cleared last.
        isToggled_ = false;
        return;
    }
    if (isToggled_) return;
    isToggled_ = true;
    Platform::Transform* button = playButton.get();
    if (!button) return;
    playSeq_ = Platform::TweenEngine::Current().NewSequence(this);
    // The pop takes 1.32 seconds: a wait of one second, then four swings that settle at 1. The
    // callback restores full scale and the flag even if the sequence is cut short halfway through
    // a swing.
    playSeq_.AppendInterval(1.0f)
        .Append(Platform::ScaleTo(*button, 1.2f, 0.1f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(*button, 0.8f, 0.1f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(*button, 1.1f, 0.07f).SetEase(Platform::Ease::Linear))
        .Append(Platform::ScaleTo(*button, 1.0f, 0.05f).SetEase(Platform::Ease::Linear))
        .OnKill([this] {
            SetPlayButtonScale(1.0f);
            isToggled_ = true;
        });
}

void MapBrain::CheckDailyReward() {
    const bool available = DailyAvailable();
    SetActive(dailyRewardBadge, available);
    // The badge follows availability on every call, but the panel is forced open at most once per
    // showing of the map, since only SetEnableMap clears isShowed_.
    if (!available || isShowed_ || WonLevelNumber() < kFirstForcedDailyLevel) return;
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::openDailyRewardForced);
    isShowed_ = true;
    Platform::SceneObject* panel = dailyRewardPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    Platform::Transform& t = panel->transform();
    t.SetLocalScale(Platform::Vector3{0.0f, 0.0f, 0.0f});
    // An earlier pop still running would drive the same scale as the new one.
    dailySeq_.Kill();
    dailySeq_ = Platform::TweenEngine::Current().NewSequence(&t);
    dailySeq_.AppendInterval(0.6f)
        .Append(Platform::ScaleTo(t, 1.2f, 0.105f))
        .Append(Platform::ScaleTo(t, 1.0f, 0.08f));
}

void MapBrain::OnDailyRewardClosed() {
    Platform::Analytics::Current().DesignEvent(ProgressionEvents::closeDailyReward);
    if (MapPoint* point = currentPoint_.get()) {
        point->ContinueLine();
        if (MapPoint* next = currentTargetPoint_.get()) next->ContinuePoint();
    }
    // Makes the resume a one-time step: closing the panel again during this showing finds no point
    // to continue.
    currentPoint_ = nullptr;
    currentTargetPoint_ = nullptr;
    // The line held for the panel did not bring the button in while the store was open.
    if (Platform::SceneObject* parent = mapParent.get(); parent && parent->activeInHierarchy())
        TogglePlayButton(true);
}

void MapBrain::SetPlayButtonScale(float scale) {
    if (Platform::Transform* button = playButton.get())
        button->SetLocalScale(Platform::Vector3{scale, scale, scale});
}
