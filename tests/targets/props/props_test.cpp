// The default pack's props hit by real bullets: the barrel's blast with its slow motion, kills and
// thrown ragdolls, the gas lamp's fall, the bottle's shards and the chest's coins.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/sounds/sound_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/animation/single_clip_player.hpp"
#include "platform/content/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_particle.hpp"
#include "targets/props/explosion_scripts.hpp"
#include "targets/props/props.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/rats/ragdoll_force.hpp"

namespace RatTest {
namespace {

using Vantor::Core::Sounds::SoundBrain;

constexpr int kCellar = 1;  // a barrel beside its first group of two, a bottle and a book
constexpr int kPantry = 2;  // a gas lamp and a chest beside its first group
constexpr int kBonus = 4;   // a bonus level, without props of its own

struct Props : DefaultLevel {
    static Platform::SceneObject& Prop(std::string_view name) {
        Platform::SceneObject* props = Level().currentLevelObject->FindChild("Props");
        Platform::SceneObject* prop = props ? props->FindChild(name) : nullptr;
        if (!prop) throw std::runtime_error("no prop " + std::string(name));
        return *prop;
    }
    // A bullet from just above the prop into its middle.
    static LerpExample& FireAt(const Platform::SceneObject& prop, float height = 0.3f) {
        const Platform::Vector3 at = prop.transform().position() + Platform::Vector3{0, height, 0};
        return Fire(at + Platform::Vector3{0, 1.5f, 0}, at, false);
    }
    // A prop of another level's template, placed beside `at` in the level being played.
    Platform::SceneObject& Borrow(const std::string& level, const std::string& name, Platform::Vector3 at) {
        auto* tree = runtime->resources().Load<Platform::SceneObject>("Levels/Templates/" + level);
        Platform::SceneObject* prop = tree ? tree->FindChild("Props/" + name) : nullptr;
        if (!prop) throw std::runtime_error("no prop " + name + " in " + level);
        const Platform::Vector3 ground{at.x, prop->transform().position().y, at.z};
        return *Platform::Instantiate(*prop, ground, prop->transform().rotation(),
                                      &Level().currentLevelObject->transform());
    }
    static bool Playing(std::string_view sound) {
        for (const auto& s : SoundBrain::Instance()->soundClasses)
            if (s.data->audioName == sound) return s.audioSource->isPlaying();
        return false;
    }
    // Frames until the barrel goes off, at most `limit`.
    void UntilExploded(const ExplosionScripts& barrel, int limit = 30) {
        for (int i = 0; i < limit && !barrel.IsExploded(); ++i) Frames(1);
        ASSERT_TRUE(barrel.IsExploded());
    }
};

TEST_F(Props, ABarrelBlastKillsTheCurrentGroupInSlowMotionAndThrowsTheirRagdolls) {
    Boot(kCellar);
    Platform::SceneObject& object = Prop("Barrel");
    auto& barrel = *object.GetComponent<ExplosionScripts>();
    const std::vector<RatSighting> group = Seen();
    ASSERT_EQ(group.size(), 2u);
    const int waiting = LevelScenario::Instance()->targetsList[1].mouseCount;

    FireAt(object);
    UntilExploded(barrel);
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), ExplosionScripts::kSlowMotionScale);
    for (const RatSighting& rat : group) EXPECT_TRUE(rat.rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 2);
    EXPECT_EQ(Level().explosionCountInLevel, 1);
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const Platform::LogEntry& e) { return e.message == "fare öldü"; }),
              2);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "fare öldü"));
    EXPECT_EQ(LevelScenario::Instance()->targetsList[1].mouseCount, waiting) << "the next group is untouched";
    EXPECT_FALSE(barrel.barrel->activeSelf());
    EXPECT_FALSE(barrel.pointer->activeSelf());
    EXPECT_TRUE(barrel.particleSystem->isPlaying());
    EXPECT_FALSE(object.GetComponent<Platform::Collider>()->enabled());
    EXPECT_TRUE(Playing("ExplosiveBarrel"));

    // Each ragdoll hops up off the ground on a kinematic body, then falls under physics again.
    ASSERT_EQ(barrel.deadMouses.size(), 2u);
    std::vector<float> before;
    for (const auto& copy : barrel.deadMouses) {
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->GetComponent<RagdollForce>()->ragdoll.at(0)->isKinematic());
        before.push_back(copy->transform().position().y);
    }
    Frames(70);  // the 0.4 s hop, at 0.4
    for (std::size_t i = 0; i < barrel.deadMouses.size(); ++i) {
        Platform::SceneObject& copy = *barrel.deadMouses[i];
        // Up by 0.5 to 1, and away along the camera's view, which looks down a little.
        EXPECT_GT(copy.transform().position().y, before[i] + 0.2f);
        EXPECT_FALSE(copy.GetComponent<RagdollForce>()->ragdoll.at(0)->isKinematic());
    }
    Frames(60);
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(Camera().targetIndex, 1) << "the emptied group sends the camera on";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Props, ABarrelGoesOffOnceWhateverEntersItAndARatItKillsCountsOnce) {
    Boot(kCellar);
    Platform::SceneObject& object = Prop("Barrel");
    auto& barrel = *object.GetComponent<ExplosionScripts>();
    const RatSighting rat = Seen().at(0);
    // Two bullets into the barrel and one into a rat the blast kills, all in the same step.
    LerpExample& second = FireAt(object);
    FireAt(object);
    FireAtBody(rat);
    UntilExploded(barrel);
    // An engine that reports the second entry of that step although the collider went off.
    barrel.OnTriggerEnter(*second.GetComponent<Platform::Collider>());
    Frames(20);
    EXPECT_EQ(Level().explosionCountInLevel, 1);
    EXPECT_EQ(Level().killedRatCountInLevel, 2);
    int copies = 0;
    for (int i = 0; i < Level().currentLevelObject->childCount(); ++i)
        copies += Level().currentLevelObject->child(i)->CompareTag("deadRat") ? 1 : 0;
    EXPECT_EQ(copies, 2) << "one ragdoll per rat";
    // Later bullets find no collider to enter.
    FireAt(object);
    Frames(20);
    EXPECT_EQ(Level().explosionCountInLevel, 1);
}

TEST_F(Props, ARatBeyondTheBlastRadiusLives) {
    Boot(kCellar);
    Platform::SceneObject& object = Prop("Barrel");
    auto& barrel = *object.GetComponent<ExplosionScripts>();
    std::vector<RatSighting> group = Seen();
    const Platform::Vector3 centre = object.transform().position();
    std::sort(group.begin(), group.end(), [&](const RatSighting& a, const RatSighting& b) {
        return (a.body - centre).magnitude() < (b.body - centre).magnitude();
    });
    // To the near rat's middle: its volume is reached, the far one's is not.
    barrel.radius = (group[0].body - centre).magnitude();
    ASSERT_GT((group[1].body - centre).magnitude() - barrel.radius, 0.6f) << "the far volume lies beyond";
    FireAt(object);
    UntilExploded(barrel);
    Frames(20);
    EXPECT_TRUE(group[0].rat->isDead);
    EXPECT_FALSE(group[1].rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_EQ(Camera().targetIndex, 0);
}

TEST_F(Props, ABlastsSlowMotionEndsOneSecondOfGameTimeLaterEvenWhenItsLevelIsGone) {
    Boot(kCellar);
    Platform::SceneObject& object = Prop("Barrel");
    auto& barrel = *object.GetComponent<ExplosionScripts>();
    barrel.radius = 0.01f;  // reaches no rat, so no kill restores the time scale first
    FireAt(object);
    UntilExploded(barrel);
    EXPECT_EQ(Level().killedRatCountInLevel, 0);
    EXPECT_EQ(Level().explosionCountInLevel, 1);
    Level().LoadSameLevel(true, true);
    Frames(140);  // 1 s of game time at 0.4 is 150 frames
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), ExplosionScripts::kSlowMotionScale);
    Frames(15);
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(Props, APropABulletReachesAfterABonusLevelEndedChangesNothing) {
    struct Case {
        const char* level;
        const char* prop;
        float height;
    };
    const Case cases[] = {
        {"Level 02", "Barrel", 0.3f},
        {"Level 03", "Gas Lamp", 0.0f},
        {"Level 03", "Chest", 0.3f},
        {"Level 02", "Bottle", 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        Restart();
        Boot(kBonus);
        const std::vector<RatSighting> group = Seen();
        ASSERT_FALSE(group.empty());
        // Within a blast's reach of the group, clear of the rats' own volumes.
        Platform::SceneObject& prop = Borrow(c.level, c.prop, group[0].body + Platform::Vector3{1.5f, 0, 0});
        FireAt(prop, c.height);
        EndBonusLevel();  // the bullet is still in flight
        log.Clear();
        Frames(40);

        for (const RatSighting& rat : group) EXPECT_FALSE(rat.rat->isDead);
        EXPECT_EQ(Level().killedRatCountInLevel, 0);
        EXPECT_EQ(Level().explosionCountInLevel, 0);
        EXPECT_EQ(Level().earnedMoneyFromChest, 0);
        EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.0f);
        EXPECT_FALSE(log.Contains("aaaaa"));
        if (auto* blast = prop.GetComponent<ExplosionScripts>()) {
            EXPECT_FALSE(blast->IsExploded());
            if (blast->isGaslight) {
                EXPECT_FALSE(
                    prop.GetComponent<Platform::AnimationPlayer>()->IsPlaying(*blast->gaslightFalling.clip));
            } else {
                EXPECT_TRUE(blast->barrel->activeSelf());
            }
        }
        if (auto* chest = prop.GetComponent<OpenableChest>()) {
            EXPECT_FALSE(chest->isOpen);
        }
        if (auto* bottle = prop.GetComponent<BrokeBottle>()) {
            EXPECT_TRUE(bottle->bottle1->activeSelf());
        }
    }
}

TEST_F(Props, AGasLampFallsAndCountsForEveryBullet) {
    Boot(kPantry);
    Platform::SceneObject& object = Prop("Gas Lamp");
    auto& lamp = *object.GetComponent<ExplosionScripts>();
    auto& player = *object.GetComponent<Platform::AnimationPlayer>();
    ASSERT_TRUE(lamp.isGaslight);
    FireAt(object, 0.0f);
    Frames(20);
    EXPECT_EQ(Level().explosionCountInLevel, 1);
    EXPECT_TRUE(player.IsPlaying(*lamp.gaslightFalling.clip));
    EXPECT_TRUE(Playing("ObjectFire"));
    Frames(120);  // the fall ends
    EXPECT_FALSE(player.IsPlaying(*lamp.gaslightFalling.clip));
    FireAt(object, 0.0f);
    Frames(20);
    EXPECT_EQ(Level().explosionCountInLevel, 2);
    EXPECT_TRUE(player.IsPlaying(*lamp.gaslightFalling.clip)) << "the fall plays again";
    EXPECT_TRUE(object.GetComponent<Platform::Collider>()->enabled());
    EXPECT_EQ(Level().killedRatCountInLevel, 0) << "a lamp kills nobody";
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.0f);
}

TEST_F(Props, AChestPaysItsCoinsOnce) {
    Boot(kPantry);
    Platform::SceneObject& object = Prop("Chest");
    auto& chest = *object.GetComponent<OpenableChest>();
    auto& lid = *object.GetComponent<Platform::SingleClipPlayer>();
    EXPECT_TRUE(chest.pointer->GetComponent<Platform::SingleClipPlayer>()->isPlaying());
    Frames(30);
    EXPECT_FLOAT_EQ(lid.time(), 0.0f) << "the lid holds still until opened";
    // The interface's coin burst, which the win screen plays from where the chest was seen.
    auto& ui = *Vantor::Core::UI::UIBrain::Instance();
    Platform::SceneObject* burst = Platform::SceneObject::Create("Burst", &ui.gameObject());
    ui.goldParticle = burst->AddComponent<Platform::UIParticle>();
    FireAt(object);
    Frames(20);
    const Platform::Vector3 seen =
        Platform::Camera::main()->WorldToScreenPoint(chest.targetPoint->position());
    EXPECT_LT((burst->transform().position() - Platform::Vector3{seen.x, seen.y, 0}).magnitude(), 1e-3f);
    EXPECT_TRUE(chest.isOpen);
    EXPECT_EQ(Level().earnedMoneyFromChest, OpenableChest::kCoins);
    EXPECT_GT(lid.time(), 0.0f);
    EXPECT_FALSE(chest.pointer->activeSelf());
    EXPECT_TRUE(chest.goldParticle->isPlaying());
    EXPECT_TRUE(Playing("Chest"));
    FireAt(object);
    Frames(20);
    EXPECT_EQ(Level().earnedMoneyFromChest, OpenableChest::kCoins);
    EXPECT_EQ(Level().explosionCountInLevel, 0);
}

TEST_F(Props, ABottleShattersAndEveryBulletThrowsItsShards) {
    Boot(kCellar);
    Platform::SceneObject& object = Prop("Bottle");
    auto& bottle = *object.GetComponent<BrokeBottle>();
    FireAt(object, 0.15f);
    Frames(2);
    for (int i = 0; i < 20 && bottle.bottle1->activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(bottle.bottle1->activeSelf());
    ASSERT_TRUE(bottle.brokenBottle->activeSelf());
    ASSERT_EQ(bottle.brokenBottle->childCount(), 3);
    Frames(3);  // the force acts over the next physics step
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(bottle.brokenBottle->child(i)->GetComponent<Platform::RigidBody>()->velocity().y, 0.0f)
            << i;
    Frames(240);  // the shards come to rest on the ground
    std::vector<Platform::Vector3> resting;
    for (int i = 0; i < 3; ++i) resting.push_back(bottle.brokenBottle->child(i)->transform().position());
    // Wherever the shards lie, a bullet through the bottle's volume throws them.
    FireAt(object, 0.15f);
    Frames(20);
    float moved = 0.0f;
    for (int i = 0; i < 3; ++i)
        moved +=
            (bottle.brokenBottle->child(i)->transform().position() - resting[static_cast<std::size_t>(i)])
                .magnitude();
    EXPECT_GT(moved, 0.1f) << "the shards are thrown again";
    EXPECT_EQ(Level().explosionCountInLevel, 0);
}

TEST_F(Props, OnlyBulletsSetPropsOff) {
    Boot(kPantry);
    Platform::SceneObject* props = Level().currentLevelObject->FindChild("Props");
    // A loose body falls through every prop's volume.
    Platform::SceneObject* stone = Platform::SceneObject::Create("Stone", props);
    stone->AddComponent<Platform::SphereCollider>();
    stone->AddComponent<Platform::RigidBody>();
    for (const char* name : {"Gas Lamp", "Chest"}) {
        SCOPED_TRACE(name);
        stone->transform().SetPosition(Prop(name).transform().position() + Platform::Vector3{0, 1, 0});
        stone->GetComponent<Platform::RigidBody>()->SetVelocity(Platform::Vector3::zero());
        Frames(40);
    }
    EXPECT_EQ(Level().explosionCountInLevel, 0);
    EXPECT_EQ(Level().earnedMoneyFromChest, 0);
    EXPECT_FALSE(Prop("Chest").GetComponent<OpenableChest>()->isOpen);
}

TEST_F(Props, AThrowOfARagdollWithoutBodiesOnlyMovesIt) {
    Boot(kCellar);
    Platform::SceneObject* copy = Platform::SceneObject::Create("Bare", Level().currentLevelObject.get());
    auto* ragdoll = copy->AddComponent<RagdollForce>();
    const Platform::Vector3 start = copy->transform().position();
    ragdoll->Force(ExplosionScripts::kThrowPower, Platform::Vector3::zero());
    ragdoll->Force2({0, 10, 0});
    Frames(40);
    EXPECT_GT((copy->transform().position() - start).magnitude(), 0.4f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace RatTest
