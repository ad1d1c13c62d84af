// Rats of the default pack killed by real bullets: the bullet's body entering the rat's body or
// head volume during its flight, as a shot's bullet does.
#include <gtest/gtest.h>

#include "framework/startup/game_brain.hpp"
#include "framework/ui/ui_brain.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/image.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/rats/health_bar.hpp"
#include "targets/rats/ragdoll_force.hpp"
#include "targets/rats/rat_animation.hpp"

namespace RatTest {
namespace {

// Each test boots a level by its zero-based place in the level list, takes the rats in view from
// Seen(), causes a hit and reads the outcome from the rat, the group's mouseCount, the level's
// counters, the camera or the UI. Most hits are bullets that need frames to land, while the pose
// tests call Dead() directly so that nothing moves between measuring and copying. The frame counts
// assume 60 frames a second: 20 frames cover a bullet's 0.15 s flight, and delayed effects need
// more. The constants and the expected group sizes depend on the order and content of the pack.
constexpr int kTutorial = 0;  // one rat straight ahead
constexpr int kCellar = 1;    // ordinary rats: 2, 1 and 3 per group
constexpr int kBonus = 4;     // a bonus level
constexpr int kSewer = 5;     // its first group holds a boss as its second rat

// Searches only the direct children of the level object, so finding a ragdoll also proves that the
// level owns it. Returns the first in child order, or null when there is none.
Platform::SceneObject* FirstRagdoll() {
    Platform::SceneObject& level = *LevelBrain::Instance()->currentLevelObject;
    for (int i = 0; i < level.childCount(); ++i)
        if (level.child(i)->CompareTag("deadRat")) return level.child(i);
    return nullptr;
}

TEST_F(DefaultLevel, ABodyHitKillsAnOrdinaryRatOnceAndLeavesAPosedRagdollOwnedByTheLevel) {
    Boot(kCellar);
    const std::vector<RatSighting> group = Seen();
    ASSERT_EQ(group.size(), 2u);
    RatKillTrigger& rat = *group[0].rat;
    // Taken before the shot, because the kill changes mouseCount in place.
    const int left = LevelScenario::Instance()->targetsList[0].mouseCount;
    FireAtBody(group[0]);
    Frames(20);

    EXPECT_TRUE(rat.isDead);
    EXPECT_TRUE(rat.ratParent->GetComponent<RatAnimation>()->isDead);
    // The live rat is switched off rather than destroyed, which is why `rat` can still be read
    // after the kill.
    EXPECT_FALSE(rat.ratParent->gameObject().activeSelf());
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_EQ(Level().headshootCountInLevel, 0);
    EXPECT_EQ(LevelScenario::Instance()->targetsList[0].mouseCount, left - 1);
    Platform::SceneObject* copy = FirstRagdoll();
    ASSERT_NE(copy, nullptr) << "the ragdoll is a child of the level object";
    ASSERT_NE(copy->GetComponent<RagdollForce>(), nullptr);
    EXPECT_EQ(Seen().size(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

// A rat's clips pose it only when someone looks; the tests look first.
void ShowPose(const RatKillTrigger& rat) {
    // A rat without a RatAnimation or without a player has no clip pose to apply and is left as it
    // is.
    if (auto* animation = rat.ratParent->GetComponent<RatAnimation>(); animation && animation->_myAnimacer)
        animation->_myAnimacer->ApplyPendingPose();
}

// Reads the positions in the renderer's own bone order, so the same index in two results stands
// for the same bone. It works for live rats and ragdolls alike because both keep the skinned mesh
// on their second child.
std::vector<Platform::Vector3> BonePositions(const Platform::SceneObject& root) {
    std::vector<Platform::Vector3> out;
    for (const auto& bone : root.child(1)->GetComponent<Platform::SkinnedMeshRenderer>()->bones)
        out.push_back(bone->position());
    return out;
}

TEST_F(DefaultLevel, TheRagdollCopyTakesTheLivePoseBoneByBone) {
    Boot(kCellar);
    RatKillTrigger& rat = *Seen().at(0).rat;
    ShowPose(rat);
    // Bend the live rat so that its pose differs from the ragdoll template's.
    auto& bones = rat.ratParent->GetChild(1)->GetComponent<Platform::SkinnedMeshRenderer>()->bones;
    // The clip's pose was applied just before. Were it still pending, Dead() would apply it over
    // these changes and the copy would not show them.
    bones[1]->SetRotation(Platform::Quaternion::Euler(0, 40, 0));
    bones[3]->SetPosition(bones[3]->position() + Platform::Vector3{0.1f, 0.05f, 0});
    const std::vector<Platform::Vector3> pose = BonePositions(rat.ratParent->gameObject());
    const Platform::Quaternion bent = bones[1]->rotation();

    Platform::SceneObject* copy = rat.Dead();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), Level().currentLevelObject.get());
    EXPECT_TRUE(copy->CompareTag("deadRat"));
    const std::vector<Platform::Vector3> posed = BonePositions(*copy);
    ASSERT_EQ(posed.size(), pose.size());
    for (std::size_t i = 0; i < pose.size(); ++i) EXPECT_LT((posed[i] - pose[i]).magnitude(), 1e-4f) << i;
    const auto& copyBones = copy->child(1)->GetComponent<Platform::SkinnedMeshRenderer>()->bones;
    // The absolute value is needed because q and -q are the same rotation. A dot product of 0.9999
    // allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(Platform::Quaternion::Dot(copyBones[1]->rotation(), bent)), 0.9999f);
    // The first call marked the rat dead, so this one makes no ragdoll and the kill count below
    // stays at 1.
    EXPECT_EQ(rat.Dead(), nullptr) << "a second kill does nothing";
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
}

// No one draws the level here, so the rat's clip pose waits; the ragdoll must take it all the same.
TEST_F(DefaultLevel, TheRagdollTakesTheClipsPoseThatNoOneHasDrawnYet) {
    Boot(kCellar);
    RatKillTrigger& rat = *Seen().at(0).rat;
    Frames(3);
    Platform::AnimationPlayer* player = rat.ratParent->GetComponent<RatAnimation>()->_myAnimacer.get();
    ASSERT_NE(player, nullptr);
    // Makes sure the case is real: without a waiting pose the test would pass without proving
    // anything.
    ASSERT_TRUE(player->hasPendingPose());
    Platform::SceneObject* copy = rat.Dead();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(player->hasPendingPose());
    // Read after Dead(), unlike in the test above, because the live bones take the clip's pose
    // only during that call.
    const std::vector<Platform::Vector3> pose = BonePositions(rat.ratParent->gameObject());
    const std::vector<Platform::Vector3> posed = BonePositions(*copy);
    ASSERT_EQ(posed.size(), pose.size());
    for (std::size_t i = 0; i < pose.size(); ++i) EXPECT_LT((posed[i] - pose[i]).magnitude(), 1e-4f) << i;
}

TEST_F(DefaultLevel, ARagdollWithFewerBonesTakesTheCommonOnesWithAWarning) {
    Boot(kCellar);
    RatKillTrigger& rat = *Seen().at(0).rat;
    // This is the template that Dead() copies, so it has to be shortened before the kill. The live
    // rat keeps its full list.
    auto& templateBones = rat.deadMouse->child(1)->GetComponent<Platform::SkinnedMeshRenderer>()->bones;
    templateBones.pop_back();
    EXPECT_EQ(CheckRat(rat).size(), 1u) << "the validator reports the mismatch";
    ShowPose(rat);
    const std::vector<Platform::Vector3> pose = BonePositions(rat.ratParent->gameObject());
    Platform::SceneObject* copy = rat.Dead();
    ASSERT_NE(copy, nullptr);
    const std::vector<Platform::Vector3> posed = BonePositions(*copy);
    // The copy has one bone fewer, so the loop runs over `posed`; running over `pose` would read
    // past its end.
    ASSERT_EQ(posed.size(), pose.size() - 1);
    for (std::size_t i = 0; i < posed.size(); ++i) EXPECT_LT((posed[i] - pose[i]).magnitude(), 1e-4f) << i;
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
}

TEST_F(DefaultLevel, TwoBulletsEnteringOneRatInOneStepKillItOnce) {
    Boot(kCellar);
    const RatSighting first = Seen().at(0);
    FireAtBody(first);
    // Fired before any frame runs and along the same path, so both bullets reach the body in the
    // same step.
    FireAtBody(first);
    Frames(20);
    EXPECT_TRUE(first.rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    // The group starts with 2 rats. One kill leaves 1; counting both bullets would leave 0 and
    // send the camera on to the next group.
    EXPECT_EQ(LevelScenario::Instance()->targetsList[0].mouseCount, 1);
    EXPECT_EQ(Camera().targetIndex, 0) << "the group still has a rat";
}

TEST_F(DefaultLevel, AHeadHitKillsAndCountsAHeadshotOnlyWithItsKill) {
    Boot(kCellar);
    const RatSighting rat = Seen().at(0);
    ASSERT_TRUE(rat.hasHead);
    // A head volume left outside the rat's root stays in the world after the kill.
    Platform::SceneObject* head = rat.rat->ratParent->gameObject().FindChild("Head");
    ASSERT_NE(head, nullptr);
    // The kill switches off the rat's root and everything under it. Under the level object the
    // head stays active, so the later bullets really do meet it.
    head->SetParent(Level().currentLevelObject.get());
    FireAtHead(rat);
    Frames(20);
    EXPECT_TRUE(rat.rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_EQ(Level().headshootCountInLevel, 1);
    auto* overlay = Vantor::Core::UI::UIBrain::Instance()->headshotUI.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->headshotSprite->activeSelf());
    // More bullets into the head and where the body was: the rat is dead, nothing more counts.
    FireAtHead(rat);
    FireAtBody(rat);
    Frames(20);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_EQ(Level().headshootCountInLevel, 1);
    // The first bullet lands about 9 frames into its 20, so 11 + 20 + 60 = 91 frames have passed
    // since the headshot, just over 1.5 s.
    Frames(60);  // 1.5 s after the headshot
    EXPECT_FALSE(overlay->headshotSprite->activeSelf());
}

TEST_F(DefaultLevel, ABossSurvivesItsFirstBodyHitAndDiesOnTheSecond) {
    Boot(kSewer);
    const std::vector<RatSighting> group = Seen();
    ASSERT_EQ(group.size(), 2u);
    const RatSighting boss = group[1];
    ASSERT_TRUE(boss.isBoss);
    RatKillTrigger& rat = *boss.rat;
    ASSERT_TRUE(rat.healthBar);
    Platform::Image* fill = rat.healthBar->healthImage();
    ASSERT_NE(fill, nullptr);

    FireAtBody(boss);
    // About 9 frames of flight and 60 of tween make 69, so the bar has come to rest by frame 80.
    Frames(80);
    EXPECT_FALSE(rat.isDead);
    // The first body hit clears isBoss, which makes the next one kill as it would an ordinary rat.
    // The fact that it began as a boss remains in _isBoss.
    EXPECT_FALSE(rat.isBoss);
    EXPECT_TRUE(rat._isBoss);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-4) << "the bar tweened to half over a second";
    EXPECT_EQ(Level().killedRatCountInLevel, 0);
    EXPECT_FALSE(Seen().at(1).isBoss) << "the wounded boss is still seen, now as an ordinary rat";

    // The sighting from before the first hit still serves, as only its positions are used to aim.
    FireAtBody(boss);
    Frames(40);
    EXPECT_TRUE(rat.isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_FALSE(rat.healthBar->transform().parent()->parent()->gameObject().activeSelf());
}

TEST_F(DefaultLevel, ABossHitInTheHeadDiesAtOnceWithoutTouchingItsBar) {
    Boot(kSewer);
    const RatSighting boss = Seen().at(1);
    ASSERT_TRUE(boss.isBoss);
    FireAtHead(boss);
    Frames(20);
    EXPECT_TRUE(boss.rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_EQ(Level().headshootCountInLevel, 1);
    // A full bar shows that the head hit skipped the step in which a boss loses half its health.
    EXPECT_FLOAT_EQ(boss.rat->healthBar->healthImage()->fillAmount(), 1.0f);
}

TEST_F(DefaultLevel, OnlyBulletsKill) {
    Boot(kCellar);
    const RatSighting rat = Seen().at(0);
    LerpExample& bullet = FireAtBody(rat);
    // Retagged after launch but before any frame runs, so the bullet flies its usual path into the
    // rat and only the tag differs.
    bullet.gameObject().SetTag("Untagged");
    Frames(20);
    EXPECT_FALSE(rat.rat->isDead);
    EXPECT_EQ(Level().killedRatCountInLevel, 0);
}

TEST_F(DefaultLevel, AKillDuringSlowMotionRestoresTheTimeScaleHalfASecondLater) {
    Boot(kCellar);
    Platform::Time::SetTimeScale(0.4f);
    FireAtBody(Seen().at(0));
    // The bullet flies 0.15 s of game time; at 0.4 that takes under 30 frames.
    Frames(30);
    ASSERT_EQ(Level().killedRatCountInLevel, 1);
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 0.4f);
    // The flight takes 0.15 / 0.4 = 0.375 s, so the kill falls at about frame 23 and the restore
    // at about frame 98. The check comes at frame 30 + 80 = 110.
    Frames(80);  // 0.5 s of game time at 0.4 is 75 frames
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 1.0f);
}

TEST_F(DefaultLevel, ABulletInFlightWhenTheLevelIsReplacedKillsNothingInTheNext) {
    Boot(kTutorial);
    // Fired by touch through the firing code, which decides who owns the bullet; the first stand
    // point faces its only rat.
    WeaponsBrain::Instance()->currentGun->bullet->GetComponent<LerpExample>()->lerpTime = 1.0f;
    script.Press(script.elapsed() + 0.01, ScreenCentre());
    Frames(70);
    ASSERT_EQ(Camera().zoomProgress, CameraMove::ZoomProgress::ZoomIn);
    ASSERT_TRUE(Level().currentLevelObject->GetComponentInChildren<ShootController>()->lastTargetisMouse);
    script.Release(script.elapsed() + 0.01);
    // Enough frames for the release to be read and the bullet to start, but far fewer than the 60
    // its lengthened flight takes.
    Frames(3);
    ASSERT_EQ(Level().killedRatCountInLevel, 0) << "still in flight";

    // The same level is loaded again, so its new rat stands where the old one stood, in the path
    // of a bullet that outlived its level.
    Level().LoadSameLevel(true, true);
    for (int i = 0; i < 600 && Camera().zoomProgress != CameraMove::ZoomProgress::ZoomOut; ++i) Frames(1);
    // Longer than the whole 1 s flight, so a surviving bullet would have arrived by now.
    Frames(90);
    EXPECT_EQ(Level().killedRatCountInLevel, 0);
    EXPECT_EQ(Seen().size(), 1u) << "the new level's rat lives";
}

TEST_F(DefaultLevel, AKillAfterTheLevelEndedChangesNothing) {
    Boot(kBonus);
    const std::vector<RatSighting> group = Seen();
    ASSERT_GE(group.size(), 2u);
    EndBonusLevel();
    Platform::Time::SetTimeScale(0.4f);  // a blast's slow motion, which a kill would end
    auto& overlay = *Vantor::Core::UI::UIBrain::Instance()->headshotUI->headshotSprite;
    EXPECT_EQ(group[0].rat->Dead(), nullptr);
    // The second rat takes the headshot path, so both ways of killing are tried on an ended level.
    group[1].rat->HeadShoot();
    Frames(90);  // past 0.5 s of game time at 0.4
    for (const RatSighting& rat : group) {
        EXPECT_FALSE(rat.rat->isDead);
        EXPECT_TRUE(rat.rat->ratParent->gameObject().activeSelf());
    }
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(FirstRagdoll(), nullptr);
    EXPECT_EQ(Level().killedRatCountInLevel, 0);
    EXPECT_EQ(Camera().targetIndex, 0);
    // Still 0.4 after 90 frames, which are 0.6 s of game time. A kill would have set it back to
    // 1.0 after 0.5 s.
    EXPECT_FLOAT_EQ(Platform::Time::timeScale(), 0.4f);
}

TEST_F(DefaultLevel, TheLastKillOfTheLastGroupWinsTheLevelLater) {
    Boot(kTutorial);
    ASSERT_EQ(LevelScenario::Instance()->targetsList.size(), 1u);
    FireAtBody(Seen().at(0));
    // The kill is logged at once, while the state change waits, so the checks up to the next
    // Frames call see the time between the two.
    Frames(20);
    EXPECT_TRUE(log.Contains("Level won: the last rat is dead"));
    EXPECT_TRUE(Seen().empty());
    auto* game = Vantor::Core::GameBrain::Instance().get();
    EXPECT_EQ(game->CurrentState(), Vantor::Core::States::GamePlayState::Instance())
        << "1.2 s later, not at once";
    // With the kill at about frame 9, frame 90 is some 81 frames or 1.35 s later, past the 1.2 s
    // delay.
    Frames(70);
    EXPECT_EQ(game->PreviousState(), Vantor::Core::States::LevelSuccessState::Instance());
    EXPECT_EQ(game->CurrentState(), Vantor::Core::States::CutSceneState::Instance())
        << "the win screen is up";
}

}  // namespace
}  // namespace RatTest
