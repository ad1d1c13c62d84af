// The bot on levels of the default pack: the teaching level played as its hints ask, barrels
// shot when their blast takes several rats at once, a dead rat in the way shot aside, and a level
// that cannot go on left with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/bot.hpp"
#include "autoplay/level_ledger.hpp"
#include "autoplay/play_watch.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/services/haptics.hpp"
#include "progression/coins/money_brain.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/props/props.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/tutorial/tutorial.hpp"

namespace RatTest {
namespace {

using Autoplay::Bot;
using Autoplay::PlayEvent;

// What the finger did in one frame, next to the hint the teaching level showed when it did it.
struct Act {
    enum Kind { Down, Drag, Release } kind;
    int hint;
};

// Feeds the bot and notes each of its acts against the hint on screen at that moment.
class HintWatch final : public Platform::InputSource {
  public:
    explicit HintWatch(Bot& bot) : bot_(bot) {}
    void Feed(Platform::InputSystem& input, const Platform::TimeState& time) override {
        const int hint = Hint();
        const bool wasDown = bot_.fingerDown();
        const Platform::Vector2 was = bot_.finger();
        const int shots = bot_.shotsFired();
        bot_.Feed(input, time);
        if (bot_.shotsFired() > shots) acts.push_back({Act::Release, hint});
        if (!wasDown && bot_.fingerDown()) acts.push_back({Act::Down, hint});
        if (wasDown && bot_.fingerDown() && (bot_.finger() - was).magnitude() > 0.0f)
            acts.push_back({Act::Drag, hint});
    }
    std::vector<Act> acts;

  private:
    static int Hint() {
        const auto* level =
            LevelBrain::Instance() ? LevelBrain::Instance()->currentLevelObject.get() : nullptr;
        const Tutorial* tutorial = level ? level->GetComponentInChildren<Tutorial>() : nullptr;
        if (!tutorial) return -1;
        for (std::size_t i = 0; i < tutorial->tutorialStateList.size(); ++i)
            if (tutorial->tutorialStateList[i] && tutorial->tutorialStateList[i]->activeInHierarchy())
                return static_cast<int>(i);
        return -1;
    }
    Bot& bot_;
};

struct BotOnDefaultLevel : DefaultLevel {
    static bool Ended() { return Level().IsLevelEnded(); }
    // Frames until the level ends or `seconds` pass; the onlooker's calls go to `events`.
    void PlayLevel(Autoplay::PlayWatch& watch, std::vector<PlayEvent>& events, double seconds) {
        for (double t = 0; t < seconds && !Ended(); t += kFrame) {
            Frames(1);
            for (const PlayEvent& e : watch.Poll()) events.push_back(e);
        }
        for (const PlayEvent& e : watch.Poll()) events.push_back(e);
    }
};

TEST_F(BotOnDefaultLevel, PlaysTheTeachingLevelAsItsHintsAsk) {
    Bot bot;
    Autoplay::PlayWatch watch;
    std::vector<PlayEvent> events;
    HintWatch hints(bot);
    runtime->input().SetSource(&hints);
    Boot(0);
    ASSERT_NE(Level().currentLevelObject->GetComponentInChildren<Tutorial>(), nullptr);
    // The rat off the line of sight, so that the aim needs a drag.
    const std::vector<RatSighting> rats = Seen();
    ASSERT_EQ(rats.size(), 1u);
    Platform::Transform& rat = *rats.front().rat->ratParent;
    rat.SetPosition(rat.position() + Platform::Vector3{1.5f, 0.0f, 0.0f});
    PlayLevel(watch, events, 30.0);
    ASSERT_TRUE(Ended()) << "shots " << bot.shotsFired();
    EXPECT_EQ(Level().killedRatCountInLevel, 1);

    int seen[3] = {0, 0, 0};
    for (const Act& act : hints.acts) {
        SCOPED_TRACE(act.kind);
        // Down on the tap hint, drag on the drag hint, lift on the release hint.
        EXPECT_EQ(act.hint, static_cast<int>(act.kind));
        ++seen[act.kind];
    }
    for (const int n : seen) EXPECT_GT(n, 0) << "each hint is followed at least once";
    ASSERT_FALSE(hints.acts.empty());
    EXPECT_EQ(hints.acts.front().kind, Act::Down);
    EXPECT_EQ(hints.acts[1].kind, Act::Drag);
    runtime->input().SetSource(nullptr);
}

struct BarrelCase {
    int index;
    const char* what;
    int explosions;
    bool oneKilledBeforehand = false;  // one of the barrel's two rats, by hand
};

// Kills, as a shot would, one of the living rats within a barrel's blast.
void KillOneRatBesideABarrel() {
    Platform::SceneObject* level = Vantor::Core::Level::LevelBrain::Instance()->currentLevelObject.get();
    for (ExplosionScripts* barrel : level->GetComponentsInChildren<ExplosionScripts>())
        if (!barrel->isGaslight)
            for (RatKillTrigger* rat : level->GetComponentsInChildren<RatKillTrigger>())
                if ((rat->transform().position() - barrel->transform().position()).magnitude() <=
                    barrel->radius) {
                    rat->Dead();
                    return;
                }
    FAIL() << "no rat beside a barrel";
}

TEST_F(BotOnDefaultLevel, ShootsABarrelWhoseBlastTakesTwoRatsButNeverALamp) {
    for (const BarrelCase c :
         {BarrelCase{1, "a barrel beside the first group's two rats", 1},
          BarrelCase{1, "the same barrel once one of them is dead: one rat is a shot", 0, true},
          BarrelCase{2, "a gas lamp over the first group: no blast", 0}}) {
        SCOPED_TRACE(c.what);
        runtime.reset();
        Vantor::Core::States::ResetStateInstances();
        runtime = std::make_unique<Platform::Runtime>(
            Platform::RuntimeOptions{.contentDir = RATSHOT_DEFAULT_CONTENT, .seed = 11});
        Bot bot;
        Autoplay::PlayWatch watch;
        std::vector<PlayEvent> events;
        runtime->input().SetSource(&bot);
        Boot(c.index);
        if (c.oneKilledBeforehand) KillOneRatBesideABarrel();
        PlayLevel(watch, events, 60.0);
        ASSERT_TRUE(Ended()) << "shots " << bot.shotsFired();
        EXPECT_EQ(watch.kills(), c.oneKilledBeforehand ? 5 : 6);
        EXPECT_EQ(Level().explosionCountInLevel, c.explosions);
        EXPECT_EQ(watch.explosions(), c.explosions);
        // The blast's kills are called out with it, before anything else happens.
        int blastKills = 0;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].kind == PlayEvent::Kind::Explosion)
                for (std::size_t k = i + 1; k < events.size() && events[k].kind == PlayEvent::Kind::Kill; ++k)
                    ++blastKills;
        EXPECT_EQ(blastKills >= 2, c.explosions > 0) << blastKills;
        // One bullet for the rats of the blast.
        if (c.explosions > 0) {
            EXPECT_LT(bot.shotsFired(), watch.kills());
        }
        // Each single shot is felt once.
        EXPECT_EQ(runtime->haptics().MediumImpactCount(), bot.shotsFired());
        runtime->input().SetSource(nullptr);
    }
}

TEST_F(BotOnDefaultLevel, TheLevelRecordCarriesItsBlastsChestCoinsAndTheMissionsClaimedMeanwhile) {
    Bot bot;
    Autoplay::PlayWatch watch;
    std::vector<PlayEvent> events;
    Autoplay::LevelLedger ledger(0);
    runtime->input().SetSource(&bot);
    Boot(6);  // a barrel and a chest
    ledger.Poll();
    // A chest shot open by hand: the bot leaves chests alone.
    auto* chest = Level().currentLevelObject->GetComponentInChildren<OpenableChest>();
    ASSERT_NE(chest, nullptr);
    const Platform::Vector3 at =
        chest->transform().TransformPoint(chest->GetComponent<Platform::Collider>()->center());
    Fire(at + Platform::Vector3{0, 2, 0}, at);
    MoneyBrain::Instance()->IncraseMoney(120, true, "mission");
    // Under way, the record counts what was played so far.
    for (int i = 0; i < 3600 && watch.kills() < 2; ++i) {
        Frames(1);
        for (const PlayEvent& e : watch.Poll()) events.push_back(e);
    }
    ASSERT_FALSE(Ended());
    const std::optional<Autoplay::LevelRecord> underWay = ledger.Unfinished();
    ASSERT_TRUE(underWay);
    EXPECT_EQ(underWay->result, "unfinished");
    EXPECT_EQ(underWay->kills, watch.kills());
    EXPECT_EQ(underWay->headshots, watch.headshots());
    EXPECT_GT(underWay->kills, 0);
    PlayLevel(watch, events, 60.0);
    for (int i = 0; i < 300 && !ledger.Unfinished()->result.starts_with("won"); ++i) {
        Frames(1);
        ledger.Poll();
    }
    const std::optional<Autoplay::LevelRecord> record = ledger.Unfinished();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->result, "won");
    EXPECT_GT(watch.explosions(), 0);
    EXPECT_EQ(record->explosions, watch.explosions());
    EXPECT_EQ(record->chestCoins, OpenableChest::kCoins);
    EXPECT_EQ(record->kills, watch.kills());
    EXPECT_EQ(record->coins.missionRewards, 120);
    EXPECT_EQ(record->coins.Closing(), MoneyBrain::Instance()->CurrentMoney());
    runtime->input().SetSource(nullptr);
}

// What hides the last rat of the first group once the other is dead.
enum class Cover {
    Ragdoll,       // the dead rat's ragdoll, on a crate between the stand point and the last rat
    StuckRagdoll,  // the same, wedged so that no shot moves it
    Wall,          // a wall
};

struct CoverCase {
    Cover cover;
    const char* what;
    bool killed;         // the bot gets the rat
    bool fires;          // it spends bullets on what hides the rat
    const char* reason;  // why the bot stops otherwise
};

TEST_F(BotOnDefaultLevel, ShootsADeadRatAsideThatHidesTheLastRatAndStopsWhereNothingHelps) {
    for (const CoverCase c : {
             CoverCase{Cover::Ragdoll, "a dead rat hides it: shot aside", true, true, ""},
             CoverCase{Cover::StuckRagdoll, "a dead rat no shot moves", false, true,
                       "a dead rat that the shots did not move aside"},
             CoverCase{Cover::Wall, "a wall: no bullet spent on it", false, false, "Wall"},
         }) {
        SCOPED_TRACE(c.what);
        Restart();
        Boot(7);  // two rats side by side in the first group, no barrel
        const std::vector<RatSighting> rats = Seen();
        ASSERT_EQ(rats.size(), 2u);
        // The first rat dies by hand; what hides the other stands a third of the way to it.
        FireAtBody(rats[0]);
        Frames(30);
        ASSERT_EQ(Seen().size(), 1u);
        const Platform::Vector3 eye = Camera().transform().position();
        const Platform::Vector3 at = eye + (rats[1].body - eye) * 0.35f;
        Platform::SceneObject* level = Level().currentLevelObject.get();
        auto* ragdoll = level->GetComponentInChildren<RagdollForce>();
        ASSERT_NE(ragdoll, nullptr);
        Platform::RigidBody& body = *ragdoll->ragdoll.front();
        if (c.cover == Cover::Wall) {
            Platform::SceneObject* wall = Platform::SceneObject::Create("Wall", level);
            wall->transform().SetPosition(at);
            wall->AddComponent<Platform::BoxCollider>()->SetSize({1.0f, 1.0f, 0.2f});
        } else {
            // Below the line of sight: only the ragdoll on it is in the way.
            Platform::SceneObject* crate = Platform::SceneObject::Create("Crate", level);
            crate->transform().SetPosition(at - Platform::Vector3{0, 0.2f, 0});
            crate->AddComponent<Platform::BoxCollider>()->SetSize({0.4f, 0.1f, 0.4f});
            body.transform().SetPosition(at);
            body.SetVelocity({});
            if (c.cover == Cover::StuckRagdoll) body.SetIsKinematic(true);
        }
        Frames(30);
        // Neither the head nor the middle of the body is in sight of the aim ray.
        const int mask = level->GetComponentInChildren<ShootController>()->layerMask;
        for (const Platform::Vector3 point : {Seen()[0].head, Seen()[0].body}) {
            Platform::RaycastHit hit;
            ASSERT_TRUE(
                Platform::PhysicsWorld::Current().Raycast(eye, (point - eye).normalized(), 20.0f, mask, hit));
            EXPECT_EQ(hit.collider->gameObject().name(), c.cover == Cover::Wall ? "Wall" : "Body");
            EXPECT_EQ(hit.collider->GetComponent<Platform::RigidBody>() != nullptr, c.cover != Cover::Wall);
        }
        const Platform::Vector3 laid = body.transform().position();

        Bot bot;
        runtime->input().SetSource(&bot);
        double played = 0.0;
        for (; played < 90.0 && Seen().size() == 1u && !bot.stopped(); played += kFrame) Frames(1);
        runtime->input().SetSource(nullptr);
        EXPECT_EQ(Seen().size() != 1u, c.killed) << "after " << played << " s, " << bot.stopReason();
        EXPECT_EQ(bot.shotsFired() > 0, c.fires);
        if (c.killed) {
            EXPECT_LT(played, 10.0);
            EXPECT_GT((body.transform().position() - laid).magnitude(), 0.5f) << "the ragdoll was shot aside";
            EXPECT_FALSE(bot.stopped());
            continue;
        }
        EXPECT_EQ(bot.stopReason(),
                  "level 8 \"" + Level().currentLevel->levelName +
                      "\", group 1 of 4: no rat died and the camera did not move on for 60 s of "
                      "game time, waiting for Rat 2, hidden behind " +
                      c.reason);
        EXPECT_NEAR(played, 60.0, 0.5);
        EXPECT_FALSE(bot.fingerDown());
    }
}

}  // namespace
}  // namespace RatTest
