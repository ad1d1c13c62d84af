/*
 * Tests MapBrain, which turns a won level into a page of map points and animates the way to the
 * next one. Win stores the level and fires the success event, which builds the page; SetEnableMap
 * then shows it, moves the level on, pays a bonus of 100 and starts the line, the marks and the
 * play button. OnLevelPaid can move on and pay earlier, and SetEnableMap must then not repeat it.
 * A waiting daily reward stops the line part-way until OnDailyRewardClosed. Boot has to come first
 * in each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/settings/global_settings_holder.hpp"
#include "framework/settings/level_settings.hpp"
#include "framework/settings/prefs_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/calendar/daily_rewards.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "progression/coins/money_brain.hpp"
#include "progression/map/map_brain.hpp"
#include "support/memory_services.hpp"

namespace {

using Vantor::Core::PrefsBrain;
using Vantor::Core::Level::LevelBrain;
using Vantor::Core::Level::LevelData;
using Vantor::Core::Level::LevelType;

constexpr double kFrame = 1.0 / 60.0;

// An engine whose daily-rewards calendar has one day, never claimed, when `dailyWaiting`.
struct MapEngine {
    // The order matters: the calendar uses the preferences in services, the engine is built from
    // both, and the systems from the engine. They are destroyed in reverse.
    TestSupport::MemoryServices services;
    Platform::DailyRewards waiting{{Platform::DailyReward{50, "coins"}}, services.prefs, [] { return 100; }};
    Platform::Engine engine;
    TestSupport::EngineSystems systems;

    // Static because it runs while the engine member is still being built. A null calendar leaves
    // the record's own dailyRewards entry as it is.
    static Platform::EngineServices Record(TestSupport::MemoryServices& s, Platform::DailyRewards* daily) {
        Platform::EngineServices r = s.Record();
        if (daily) r.dailyRewards = daily;
        return r;
    }
    explicit MapEngine(bool dailyWaiting)
        : engine(Record(services, dailyWaiting ? &waiting : nullptr)), systems(engine, services.resources) {}
    // Scenes go while the engine, its systems and the services are all still alive.
    ~MapEngine() { engine.DestroyAllScenes(); }
};

// One map point as a player sees it: its label, the scale of its reached mark and the fill of its
// line, compared exactly.
struct PointView {
    std::string label;
    float mark;
    float line;
    bool operator==(const PointView&) const = default;
};
std::ostream& operator<<(std::ostream& o, const PointView& p) {
    return o << "{" << p.label << ", mark " << p.mark << ", line " << p.line << "}";
}

// Fifteen levels, the fifth a bonus level; a map of six points and two page pictures.
struct MapFixture : ::testing::Test {
    Platform::MemorySink log;
    Platform::ScopedLogSink logScope{log};
    std::unique_ptr<MapEngine> game;
    std::vector<std::unique_ptr<LevelData>> levels;
    Vantor::Core::LevelSettings settings;
    MapBrain* mapBrain = nullptr;
    MoneyBrain* money = nullptr;
    LevelBrain* levelBrain = nullptr;
    Platform::SceneObject* panel = nullptr;
    std::vector<MapPoint*> pts;

    void Boot(bool dailyWaiting = false) {
        game = std::make_unique<MapEngine>(dailyWaiting);
        for (int i = 0; i < 15; ++i) {
            auto level = std::make_unique<LevelData>();
            level->levelName = "L" + std::to_string(i + 1);
            if (i == 4) level->levelType = LevelType::Bonus;
            settings.Levels.push_back(level.get());
            levels.push_back(std::move(level));
        }
        // The lookup captures the fixture, so the destructor clears it; left in place, it would
        // point at a dead object when a later test looks up its settings.
        GlobalSettingsHolder::SetResourceLookup([this](std::string_view name) -> Platform::Asset* {
            return name == "Level Settings" ? &settings : nullptr;
        });

        money = Platform::SceneObject::Create("MoneyBrain")->AddComponent<MoneyBrain>();
        levelBrain = Platform::SceneObject::Create("LevelBrain")->AddComponent<LevelBrain>();
        Platform::SceneObject* root = Platform::SceneObject::Create("Map");
        root->SetActive(false);
        mapBrain = root->AddComponent<MapBrain>();
        mapBrain->mapParent = Platform::SceneObject::Create("Screen", root);
        mapBrain->mapParent->SetActive(false);
        mapBrain->map = Platform::SceneObject::Create("Background", root)->AddComponent<Platform::Image>();
        mapBrain->maps = {"page a", "page b"};
        mapBrain->playButton = &Platform::SceneObject::Create("Play", root)->transform();
        mapBrain->dailyRewardBadge = Platform::SceneObject::Create("DailyBadge", root);
        panel = Platform::SceneObject::Create("DailyPanel", root);
        panel->SetActive(false);
        mapBrain->dailyRewardPanel = panel;
        for (int i = 0; i < 6; ++i) {
            Platform::SceneObject* o = Platform::SceneObject::Create("Point" + std::to_string(i), root);
            auto* p = o->AddComponent<MapPoint>();
            p->reachedImage = Platform::SceneObject::Create("Reached", o)->AddComponent<Platform::Image>();
            p->lineImage = Platform::SceneObject::Create("Line", o)->AddComponent<Platform::Image>();
            p->numberText = Platform::SceneObject::Create("Number", o)->AddComponent<Platform::Text>();
            mapBrain->points.push_back(p);
            pts.push_back(p);
        }
        root->SetActive(true);
    }
    ~MapFixture() override { GlobalSettingsHolder::SetResourceLookup(nullptr); }

    // The level just won is `n`; the level list index follows it.
    void Win(int n) {
        PrefsBrain::SetLevelNumber(n);
        // The list has 15 entries, so the index stops at 14 while the number goes on: winning
        // level 19 stores number 19 and index 14.
        PrefsBrain::SetLevelIndex(std::min(n - 1, 14));
        // The page is built on this event, so both preferences must be stored before it.
        Vantor::Core::States::LevelSuccessState::Instance()->LevelSuccess_OnEntered.Invoke();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) game->engine.Step(kFrame);
    }
    static float Scale(const Platform::Transform& t) { return t.localScale().x; }
    PointView View(std::size_t i) const {
        return {pts[i]->numberText->text(), Scale(pts[i]->reachedImage->transform()),
                pts[i]->lineImage->fillAmount()};
    }
    std::vector<PointView> Page() const {
        std::vector<PointView> out;
        for (std::size_t i = 0; i < 6; ++i) out.push_back(View(i));
        return out;
    }
    float PlayScale() const { return Scale(*mapBrain->playButton); }
    std::vector<std::string> Designs() const {
        std::vector<std::string> out;
        for (const auto& e : game->services.events.Events())
            if (e.kind == Platform::AnalyticsEventKind::Design) out.push_back(e.name);
        return out;
    }
};

TEST_F(MapFixture, BuildsThePageOfTheLevelJustWon) {
    Boot();
    struct Case {
        int won;
        std::string picture;
        std::vector<PointView> page;
    };
    // The page is the won level divided by six, rounded down: 14 / 6 = 2, so the labels start at 2
    // * 6 + 1 = 13 and the picture is 2 % 2 = 0, page a. The label of level 20 comes from index 19
    // % 15 = 4, the bonus entry. The won level itself is still unmarked here unless it is the
    // first point, as its mark comes when the map is shown.
    const Case cases[] = {
        // Levels below the one won are reached; the first point always shows its mark.
        {5, "page a", {{"1", 1, 1}, {"2", 1, 1}, {"3", 1, 1}, {"4", 1, 1}, {"Bonus", 0, 0}, {"6", 0, 0}}},
        {1, "page a", {{"1", 1, 0}, {"2", 0, 0}, {"3", 0, 0}, {"4", 0, 0}, {"Bonus", 0, 0}, {"6", 0, 0}}},
        // A multiple of six turns the page.
        {6, "page b", {{"7", 1, 0}, {"8", 0, 0}, {"9", 0, 0}, {"10", 0, 0}, {"11", 0, 0}, {"12", 0, 0}}},
        {12, "page a", {{"13", 1, 0}, {"14", 0, 0}, {"15", 0, 0}, {"16", 0, 0}, {"17", 0, 0}, {"18", 0, 0}}},
        {14, "page a", {{"13", 1, 1}, {"14", 0, 0}, {"15", 0, 0}, {"16", 0, 0}, {"17", 0, 0}, {"18", 0, 0}}},
        // Past the list the labels wrap over it: level 20 is its fifth entry again.
        {19,
         "page b",
         {{"19", 1, 0}, {"Bonus", 0, 0}, {"21", 0, 0}, {"22", 0, 0}, {"23", 0, 0}, {"24", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        Win(c.won);
        EXPECT_EQ(mapBrain->map->sprite(), c.picture);
        EXPECT_EQ(Page(), c.page);
    }
}

TEST_F(MapFixture, ShowingTheMapChoosesTheNextLevelPaysTheBonusAndAnimatesTheWay) {
    Boot();
    Win(5);
    money->SetCurrentMoney(40);
    mapBrain->SetEnableMap();

    EXPECT_EQ(money->CurrentMoney(), 140);
    EXPECT_EQ(game->services.prefs.GetInt("money"), 140);  // saved whole, before the count-up
    // Winning level 5 moves the index from 4 to 5, the sixth entry, so the way runs from point 4
    // to point 5, both counted from 0.
    EXPECT_EQ(PrefsBrain::LevelIndex(), 5);
    EXPECT_EQ(levelBrain->currentLevel.get(), levels[5].get());
    EXPECT_TRUE(mapBrain->mapParent->activeSelf());
    EXPECT_EQ(PlayScale(), 0.0f);
    EXPECT_EQ(mapBrain->currentPoint(), pts[4]);
    EXPECT_EQ(mapBrain->currentTargetPoint(), pts[5]);

    Run(0.5);
    EXPECT_EQ(View(4).mark, 1.0f);
    EXPECT_GT(View(4).line, 0.2f);
    EXPECT_LT(View(4).line, 1.0f);
    EXPECT_EQ(View(5).mark, 0.0f);  // pops after 0.7 s
    EXPECT_EQ(PlayScale(), 0.0f);   // pops after 1 s
    Run(0.4);
    EXPECT_GT(View(5).mark, 0.0f);
    Run(1.0);
    EXPECT_EQ(View(4).line, 1.0f);
    EXPECT_EQ(View(5).mark, 1.0f);
    EXPECT_EQ(PlayScale(), 1.0f);
    EXPECT_TRUE(mapBrain->isToggled());

    mapBrain->SetDisableMap();
    EXPECT_FALSE(mapBrain->mapParent->activeSelf());
}

// The win's payout has chosen the next level and paid the bonus, the counters holding it back: the
// map opens on the level just won, counts the bonus up and moves on no further, however often it
// is shown for that win.
TEST_F(MapFixture, AMapOpenedAfterThePayoutShowsTheWinWithoutMovingOnOrPayingAgain) {
    Boot();
    Win(5);
    money->SetCurrentMoney(40);
    // Paying moves the level on and saves the bonus, but the counters stay at 40, since the bonus
    // is held until the map is on screen.
    mapBrain->OnLevelPaid();
    EXPECT_EQ(PrefsBrain::LevelIndex(), 5);
    EXPECT_EQ(PrefsBrain::LevelNumber(), 6);
    EXPECT_EQ(money->CurrentMoney(), 140);
    EXPECT_EQ(money->DisplayedMoney(), 40);
    EXPECT_EQ(levelBrain->currentLevel.get(), nullptr) << "nothing shown yet";
    // Called twice for one win, it must not advance or pay again: a repeat would give level 7 and
    // 240 coins.
    mapBrain->OnLevelPaid();
    EXPECT_EQ(PrefsBrain::LevelNumber(), 6);

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        mapBrain->SetEnableMap();
        EXPECT_EQ(PrefsBrain::LevelIndex(), 5);
        EXPECT_EQ(PrefsBrain::LevelNumber(), 6);
        EXPECT_EQ(money->CurrentMoney(), 140);
        EXPECT_EQ(levelBrain->currentLevel.get(), levels[5].get());
        EXPECT_EQ(mapBrain->currentPoint(), pts[4]) << "the point of level 5, the one won";
        Run(1.5);
        EXPECT_EQ(money->DisplayedMoney(), 140);
        EXPECT_EQ(View(4).line, 1.0f);
    }

    // The next win pays its own bonus.
    Win(6);
    mapBrain->SetEnableMap();
    EXPECT_EQ(money->CurrentMoney(), 240);
}

TEST_F(MapFixture, APageThatJustTurnedAnimatesNothingAndStillBringsThePlayButton) {
    Boot(true);
    // Level 4 with a waiting reward holds the line for the daily panel, which is never closed.
    Win(4);
    mapBrain->SetEnableMap();
    ASSERT_TRUE(mapBrain->currentPoint()->isdaily);
    mapBrain->SetDisableMap();

    // 6 / 6 = 1 turns to the second page, and level 6's own point was on the first. No point here
    // starts a line, and the daily pause left over from level 4 must not reach this page.
    Win(6);
    mapBrain->SetEnableMap();
    EXPECT_EQ(mapBrain->currentPoint(), nullptr);
    Run(1.5);
    EXPECT_EQ(Page(), (std::vector<PointView>{
                          {"7", 1, 0}, {"8", 0, 0}, {"9", 0, 0}, {"10", 0, 0}, {"11", 0, 0}, {"12", 0, 0}}));
    EXPECT_EQ(PlayScale(), 1.0f);
}

TEST_F(MapFixture, AWaitingDailyRewardIsForcedOpenFromLevelFourOnAndHoldsTheLine) {
    Boot(true);
    Win(3);
    mapBrain->SetEnableMap();
    // After the win of level 3 the waiting reward shows only its badge: the panel stays shut and
    // the line runs through to the next mark.
    Run(2.0);
    EXPECT_TRUE(mapBrain->dailyRewardBadge->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(mapBrain->isShowed());
    EXPECT_EQ(View(3).mark, 1.0f);  // no daily pause below level 4
    mapBrain->SetDisableMap();

    Win(4);
    mapBrain->SetEnableMap();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Scale(panel->transform()), 0.0f);
    EXPECT_TRUE(mapBrain->isShowed());
    EXPECT_EQ(Designs(), std::vector<std::string>{"Button_OpenDailyReward_Force"});
    Run(1.0);
    EXPECT_EQ(Scale(panel->transform()), 1.0f);
    EXPECT_FLOAT_EQ(View(3).line, 0.6f);  // held for the panel
    // Two more seconds prove that the line is held rather than slow. Closing the panel then takes
    // it on from 0.6 to 1 and pops the mark that waited.
    Run(2.0);
    EXPECT_FLOAT_EQ(View(3).line, 0.6f);
    EXPECT_EQ(View(4).mark, 0.0f);  // the next point waits
    EXPECT_EQ(PlayScale(), 1.0f);   // shown once the line stopped

    mapBrain->OnDailyRewardClosed();
    EXPECT_EQ(Designs().back(), "Button_CloseDailyReward");
    // Null right after the close although the line still has to move, so a null currentPoint does
    // not mean that the animation is over.
    EXPECT_EQ(mapBrain->currentPoint(), nullptr);
    Run(0.2);
    EXPECT_GT(View(3).line, 0.6f);
    Run(1.0);
    EXPECT_EQ(View(3).line, 1.0f);
    EXPECT_EQ(View(4).mark, 1.0f);
    EXPECT_FALSE(pts[3]->isdaily);
}

TEST_F(MapFixture, TheStoreOpenWhenTheLineStopsKeepsThePlayButtonUntilTheDailyPanelCloses) {
    Boot(true);
    Win(4);
    mapBrain->SetEnableMap();
    // Set after the map opens but before the line stops, the moment when the play button would
    // otherwise appear. Closing the daily panel gives the button a second chance, with the store
    // closed by then.
    mapBrain->isStore = true;
    Run(2.5);
    EXPECT_EQ(PlayScale(), 0.0f);
    mapBrain->isStore = false;
    mapBrain->OnDailyRewardClosed();
    Run(1.5);
    EXPECT_EQ(PlayScale(), 1.0f);
}

TEST_F(MapFixture, HidingThePlayButtonCancelsItsPopHalfWay) {
    Boot();
    Win(2);
    mapBrain->SetEnableMap();
    // The pop begins at 1 s, so 1.05 s catches it part-way. Without the cancel the running pop
    // would carry the button back to full scale in the 2 s that follow.
    Run(1.05);
    ASSERT_GT(PlayScale(), 0.0f);
    mapBrain->TogglePlayButton(false);
    Run(2.0);
    EXPECT_EQ(PlayScale(), 0.0f);
    EXPECT_FALSE(mapBrain->isToggled());
}

TEST_F(MapFixture, AMapWithoutPicturesOrPointsBuildsNothingRatherThanDividingByZero) {
    Boot();
    // Cleared before Win, because the page is built from these lists there: the point count
    // divides the level and the picture count wraps the page.
    mapBrain->maps.clear();
    mapBrain->points.clear();
    Win(5);
    mapBrain->SetEnableMap();
    Run(1.5);
    EXPECT_EQ(mapBrain->map->sprite(), "");
    EXPECT_EQ(PlayScale(), 1.0f);
    EXPECT_EQ(mapBrain->LevelOfPoint(0, 5), 0);
}

}  // namespace
