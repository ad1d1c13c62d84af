// The bot playing the aim rig by touch: it aims at rats off the line of sight, waits out reloads
// and travels, leaves a rat alone while its bullet flies, and presses buttons only where a finger
// reaches them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "autoplay/bot.hpp"
#include "autoplay/play_watch.hpp"
#include "framework/states/states.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "shooting/aim/rig_fixture.hpp"
#include "targets/props/explosion_scripts.hpp"

namespace {

using namespace RigTest;
using Autoplay::Bot;
using Autoplay::PlayEvent;
using Platform::Vector3;

struct BotTest : RigFixture {
    Rig rig;
    Bot bot;
    Autoplay::PlayWatch watch;
    std::vector<PlayEvent> events;

    // Rats spread left and right, up and down of the line of sight, as the content places them.
    void Spread(float side = 2.0f) {
        auto* scenario = templates.back()->GetComponentInChildren<LevelScenario>(true);
        for (auto& group : scenario->targetsList) {
            group.rotateClamps = {true, 35, true, -35, true, 25, true, -25};
            for (std::size_t r = 0; r < group.mouseList.size(); ++r) {
                Platform::Transform& t = group.mouseList[r]->transform();
                const Vector3 p = t.localPosition();
                const float x = (r % 2 == 0 ? -1.0f : 1.0f) * side * static_cast<float>(r + 1) / 2.0f;
                t.SetLocalPosition({x, p.y + (r % 3 == 1 ? 1.0f : -0.5f), p.z});
            }
        }
    }
    void Start(const std::vector<int>& groups, float side = 2.0f) {
        BuildInterface();
        BuildLevel(groups);
        Spread(side);
        rig = Boot();
        ASSERT_NE(rig.camera, nullptr);
        input.SetSource(&bot);
    }
    // Frames until the predicate holds or `limit` game seconds pass; the watch sees every frame.
    template <class P>
    bool Play(P done, double limit) {
        for (double t = 0; t <= limit; t += kFrame) {
            if (done()) return true;
            Frame(kFrame);
            for (const PlayEvent& e : watch.Poll()) events.push_back(e);
        }
        return done();
    }
    bool Won() const {
        return gameBrain->CurrentState() == Vantor::Core::States::LevelSuccessState::Instance();
    }
    int Count(PlayEvent::Kind kind) const {
        int n = 0;
        for (const PlayEvent& e : events) n += e.kind == kind;
        return n;
    }
};

TEST_F(BotTest, ClearsEveryGroupWithOneShotPerRatAndStopsAtTheLevelEnd) {
    Start({2, 1, 3});
    ASSERT_TRUE(Play([&] { return bot.stopped(); }, 60.0)) << "shots " << bot.shotsFired();
    EXPECT_TRUE(Won());
    EXPECT_EQ(shots.size(), 6u) << "a rat off the line of sight takes one aimed shot";
    for (const ShotRecord& s : shots) EXPECT_TRUE(s.isMouse);
    // The fixture has no screens after the win: nothing to press, the bot gives up.
    EXPECT_EQ(bot.stopReason(), "no level has started and the screen offers nothing to press");
    EXPECT_EQ(Count(PlayEvent::Kind::Kill), 6);
    EXPECT_EQ(Count(PlayEvent::Kind::Group), 3);
    EXPECT_EQ(Count(PlayEvent::Kind::Cleared), 1);
    ASSERT_EQ(Count(PlayEvent::Kind::Won), 1);
    EXPECT_EQ(events.back().text, "level 1 won: 6 kills, 0 headshots, 0 explosions");
    // Group lines come before their group's kills.
    EXPECT_EQ(events.front().text, "group 1 of 3");
    EXPECT_EQ(events[1].text.rfind("kill Rat 0.", 0), 0u) << events[1].text;
}

TEST_F(BotTest, WaitsOutTheReloadAndFiresNoShotTheRigWouldRefuse) {
    SetMagazine(2);
    Start({5});
    ASSERT_TRUE(Play([&] { return bot.stopped(); }, 60.0));
    EXPECT_TRUE(Won());
    EXPECT_EQ(shots.size(), 5u);
    EXPECT_EQ(bot.shotsFired(), 5);
}

TEST_F(BotTest, HoldsAtTheScreenEdgeToTurnFurtherThanADragReaches) {
    // A finger kept to the middle tenth of the screen drags the view only a few degrees.
    Bot narrow({.margin = 0.45f});
    Start({1}, 3.5f);  // 16 degrees to the left
    input.SetSource(&narrow);
    ASSERT_TRUE(Play([&] { return narrow.stopped(); }, 30.0));
    EXPECT_TRUE(Won());
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(BotTest, ShootsARatInSightBeforeOneHiddenStraightAhead) {
    BuildInterface();
    BuildLevel({2});
    Spread();
    auto* scenario = templates.back()->GetComponentInChildren<LevelScenario>(true);
    Platform::SceneObject* hidden = scenario->targetsList[0].mouseList[0].get();
    hidden->transform().SetLocalPosition({0, 1.6f, 6});
    // A wall between the stand point and the first rat, clear of the second.
    Platform::SceneObject* wall = Platform::SceneObject::Create("Wall", templates.back().get());
    wall->transform().SetLocalPosition({0, 1.6f, 3});
    wall->AddComponent<Platform::BoxCollider>()->SetSize({1.0f, 1.0f, 0.2f});
    rig = Boot();
    input.SetSource(&bot);
    ASSERT_TRUE(Play([&] { return Count(PlayEvent::Kind::Kill) > 0; }, 20.0));
    EXPECT_EQ(events[1].text, "kill Rat 0.1 (group 1, 1 left)");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].isMouse);
}

// Something beyond the group's turning limits (above its pitch clamp, or aside past its yaw clamp,
// where a finger held at the edge no longer turns the view) is given up on like one the crosshair
// never reaches, and the bot goes on with what it can reach.
struct ReachCase {
    const char* name;
    RotateClamps clamps;
    Vector3 rats[2];
    bool barrel;  // a barrel at `barrelAt`, its blast reaching both rats
    Vector3 barrelAt;
    int reachable;  // rats the view can turn to
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}
struct BotBeyondReach : BotTest, testing::WithParamInterface<ReachCase> {};

TEST_P(BotBeyondReach, GivesUpOnItAndShootsWhatItCanReach) {
    const ReachCase& c = GetParam();
    BuildInterface();
    BuildLevel({2});
    auto* scenario = templates.back()->GetComponentInChildren<LevelScenario>(true);
    Targets& group = scenario->targetsList[0];
    group.rotateClamps = c.clamps;
    for (int r = 0; r < 2; ++r)
        group.mouseList[static_cast<std::size_t>(r)]->transform().SetLocalPosition(c.rats[r]);
    if (c.barrel) {
        Platform::SceneObject* barrel = Platform::SceneObject::Create("Barrel", templates.back().get());
        barrel->transform().SetLocalPosition(c.barrelAt);
        barrel->AddComponent<Platform::BoxCollider>()->SetSize({0.6f, 0.8f, 0.6f});
        barrel->AddComponent<ExplosionScripts>()->radius = 6.0f;
    }
    rig = Boot();
    ASSERT_NE(rig.camera, nullptr);
    input.SetSource(&bot);
    Play([&] { return bot.stopped() || Count(PlayEvent::Kind::Kill) >= c.reachable; }, 30.0);
    EXPECT_EQ(Count(PlayEvent::Kind::Kill), c.reachable) << bot.stopReason();
}

constexpr RotateClamps kLowPitch{true, 35, true, -35, true, 2, true, -25};
constexpr RotateClamps kShortRight{true, 2, true, -35, true, 25, true, -25};

INSTANTIATE_TEST_SUITE_P(
    Cases, BotBeyondReach,
    testing::Values(
        // The barrel 26 degrees up, the pitch stopping near 6.
        ReachCase{"BarrelAbove", kLowPitch, {{-1.5f, 1.6f, 6}, {1.5f, 1.6f, 6}}, true, {0, 4.6f, 6}, 2},
        // 20 degrees up against 34 to the right: the nearer turn is out of reach.
        ReachCase{"RatAbove", kLowPitch, {{0, 3.8f, 6}, {4.0f, 1.6f, 6}}, false, {}, 1},
        // The barrel 40 degrees to the right, the yaw stopping near 9.
        ReachCase{"BarrelAside", kShortRight, {{0.8f, 1.6f, 6}, {0.5f, 1.6f, 8}}, true, {5.0f, 1.6f, 6}, 2},
        // 27 degrees to the right, past where the view stops, against 34 to the left.
        ReachCase{"RatAside", kShortRight, {{3.0f, 1.6f, 6}, {-4.0f, 1.6f, 6}}, false, {}, 1}),
    [](const testing::TestParamInfo<ReachCase>& tested) { return tested.param.name; });

// A bullet that flies for a second and a half, longer than the bot's grace for bullets it never
// sees: the rat it was aimed at dies when it lands.
class SlowBullet : public Platform::Component, public IBulletMover {
  public:
    static inline std::vector<const RatKillTrigger*>* aimedAt = nullptr;
    void InitBullet(Vector3, Vector3, const Platform::RaycastHit& hit, bool isMouse) override {
        if (isMouse && hit.transform) rat_ = hit.transform->GetComponent<RatKillTrigger>();
        if (aimedAt) aimedAt->push_back(rat_.get());
    }
    void Update() override {
        if (--frames_ > 0) return;
        if (RatKillTrigger* rat = rat_.get(); rat && !rat->isDead) {
            rat->isDead = true;
            rat->ratParent->gameObject().SetActive(false);
            CameraMove::Instance()->DeadMouse();
        }
        Platform::Destroy(&gameObject());
    }

  private:
    Platform::Ref<RatKillTrigger> rat_;
    int frames_ = 90;
};

TEST_F(BotTest, NeverFiresAgainAtARatWhoseBulletIsStillFlying) {
    std::vector<const RatKillTrigger*> aimedAt;
    SlowBullet::aimedAt = &aimedAt;
    bulletTemplate = Platform::SceneObject::CreateTemplate("SlowBullet");
    bulletTemplate->SetTag("Bullet");
    bulletTemplate->AddComponent<SlowBullet>();
    starterGun.bullet = bulletTemplate.get();
    Start({2});
    const bool won = Play([&] { return bot.stopped(); }, 30.0);
    SlowBullet::aimedAt = nullptr;
    EXPECT_TRUE(won);
    EXPECT_TRUE(Won());
    ASSERT_EQ(aimedAt.size(), 2u);
    EXPECT_NE(aimedAt[0], nullptr);
    EXPECT_NE(aimedAt[0], aimedAt[1]);
}

TEST_F(BotTest, PressesAButtonThroughTheEventSystemOnlyWhereItIsOnTop) {
    BuildInterface();
    Platform::SceneObject* canvas = lookPadObject->parent();
    auto makeButton = [&](const char* name, Platform::Vector2 min, Platform::Vector2 max) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name, canvas);
        auto& rect = Platform::RequireRectTransform(*o);
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        rect.SetSizeDelta({0, 0});
        o->AddComponent<Platform::Image>();
        return o->AddComponent<Platform::Button>();
    };
    int clicks = 0;
    Platform::Button* button = makeButton("Next", {0.7f, 0.7f}, {0.9f, 0.9f});
    auto listening = button->onClick.Add(this, nullptr, [&] { ++clicks; });
    Platform::Button* covered = makeButton("Covered", {0.1f, 0.1f}, {0.2f, 0.2f});
    auto alsoListening = covered->onClick.Add(this, nullptr, [&] { clicks += 100; });
    makeButton("Cover", {0.05f, 0.05f}, {0.3f, 0.3f});  // later in the hierarchy: on top
    Platform::Button* greyed = makeButton("Greyed", {0.4f, 0.4f}, {0.5f, 0.5f});
    greyed->SetInteractable(false);
    input.SetSource(&bot);
    Frames(1);
    EXPECT_FALSE(bot.PressButton(covered->gameObject()));
    EXPECT_FALSE(bot.PressButton(greyed->gameObject())) << "a greyed-out button is not touched";
    ASSERT_TRUE(bot.PressButton(button->gameObject()));
    Frames(5);
    EXPECT_EQ(clicks, 1);
    button->gameObject().SetActive(false);
    EXPECT_FALSE(bot.PressButton(button->gameObject()));
}

// A swipe starts where a finger reaches the scroll view, and what it scrolls follows the finger
// all the way to where it is lifted.
TEST_F(BotTest, SwipesAScrollViewOnlyWhereItIsOnTop) {
    BuildInterface();
    Platform::SceneObject* canvas = lookPadObject->parent();
    auto place = [](Platform::SceneObject& o, Platform::Vector2 min, Platform::Vector2 max,
                    Platform::Vector2 grow) {
        auto& rect = Platform::RequireRectTransform(o);
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        rect.SetSizeDelta(grow);
        return &rect;
    };
    Platform::SceneObject* scroll = Platform::SceneObject::Create("Scroll", canvas);
    place(*scroll, {0.2f, 0.3f}, {0.8f, 0.7f}, {0, 0});
    Platform::SceneObject* content = Platform::SceneObject::Create("Content", scroll);
    Platform::RectTransform* cards = place(*content, {0, 0}, {1, 1}, {2000, 0});
    content->AddComponent<Platform::Image>();
    auto* view = scroll->AddComponent<Platform::ScrollRect>();
    view->SetContent(cards);
    view->SetVertical(false);
    input.SetSource(&bot);
    Frames(1);
    const Platform::Vector2 middle{static_cast<float>(Platform::Screen::width()) * 0.5f,
                                   static_cast<float>(Platform::Screen::height()) * 0.5f};
    const float before = content->transform().position().x;
    ASSERT_TRUE(bot.Drag(*scroll, middle, middle - Platform::Vector2{300, 0}));
    Frames(30);
    EXPECT_NEAR(content->transform().position().x - before, -300.0f, 0.5f);

    Platform::SceneObject* cover = Platform::SceneObject::Create("Cover", canvas);
    place(*cover, {0.4f, 0.4f}, {0.6f, 0.6f}, {0, 0});
    cover->AddComponent<Platform::Image>();
    Frames(1);
    EXPECT_FALSE(bot.Drag(*scroll, middle, middle + Platform::Vector2{300, 0}));
    EXPECT_TRUE(bot.Drag(
        *scroll, middle + Platform::Vector2{0, 0.15f * static_cast<float>(Platform::Screen::height())},
        middle + Platform::Vector2{300, 0.15f * static_cast<float>(Platform::Screen::height())}));
    Frames(30);
    EXPECT_NEAR(content->transform().position().x - before, 0.0f, 0.5f);
}

}  // namespace
