// The aim camera through a booted game: travel between groups, the aim state machine, the kick,
// sensitivity and spread adaptation, and the level-goal rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "shooting/aim/rig_fixture.hpp"

namespace {

using namespace RigTest;
using Platform::Vector2;
using Platform::Vector3;
using Vantor::Core::States::CutSceneState;
using Vantor::Core::States::GamePlayState;
using Vantor::Core::States::LevelSuccessState;

// Start builds and boots a level, Arrive waits out the first travel, and the tests then drive the
// camera either by scripted touches or by calling its methods directly. Frames run at about 60 a
// second, so 90 frames are 1.5 s.
struct AimTest : RigFixture {
    Rig rig;

    // Each entry of `groups` is the number of rats in that group: {2, 1, 3} makes three groups and
    // six rats. The interface and the level have to be built before Boot, which hands back the rig
    // that the tests use.
    void Start(const std::vector<int>& groups, float duration = 0.5f, LevelType type = LevelType::Normal) {
        BuildInterface();
        BuildLevel(groups, duration, type);
        rig = Boot();
        ASSERT_NE(rig.camera, nullptr);
    }
    // Runs until the camera stands at its group, ready to aim.
    void Arrive() {
        // Returns at once if the camera is already in ZoomOut, so after a kill it waits for
        // something only when that kill has put the camera in Move.
        ASSERT_TRUE(RunUntil([&] { return rig.camera->zoomProgress == ZP::ZoomOut; }));
    }

    // The states the camera passes through, one entry per change, while `frames` frames run.
    std::vector<ZP> Watch(int frames) {
        // Seeded with the current state, so the first entry is the state at the time of the call.
        // Sampling happens after each frame, and a state entered and left within one frame is not
        // recorded.
        std::vector<ZP> seen{rig.camera->zoomProgress};
        for (int i = 0; i < frames; ++i) {
            Frame(kFrame);
            if (rig.camera->zoomProgress != seen.back()) seen.push_back(rig.camera->zoomProgress);
        }
        return seen;
    }
};

TEST_F(AimTest, LevelStartTravelsToTheFirstGroupAndShowsOnlyIt) {
    Start({2, 1, 3});
    EXPECT_EQ(rig.camera->zoomProgress, ZP::Wait);
    EXPECT_EQ(rig.scenario->targetsList[0].mouseCount, 2);
    // The start takes two frames: the game reaches its play state in the first and the camera
    // begins its travel in the second.
    Frame(kFrame);
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->CurrentState(), GamePlayState::Instance());
    Frame(kFrame);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::Move);
    Arrive();
    // Travel moves the camera's parent, not the camera itself, so positions along the route are
    // read from the parent.
    const Vector3 parent = rig.camera->transform().parent()->position();
    EXPECT_NEAR(Vector3::Distance(parent, {0, 1.6f, 0}), 0.0f, 1e-4);
    for (auto* r : rig.rats[0]) EXPECT_TRUE(r->activeSelf());
    for (std::size_t g = 1; g < rig.rats.size(); ++g)
        for (auto* r : rig.rats[g]) EXPECT_FALSE(r->activeSelf()) << r->name();
    EXPECT_TRUE(rig.look->isMove);
    EXPECT_FLOAT_EQ(rig.look->minimumX, 20);
    EXPECT_FLOAT_EQ(rig.look->minimumY, 23);
}

TEST_F(AimTest, PressDragReleaseRaisesAimsFiresAndLowersInOrder) {
    Start({2, 1});
    Arrive();
    // The release comes 0.5 s after the press, and the 40 watched frames last about 0.67 s, enough
    // to see both the raise and the return to ZoomOut.
    script.Press(Next(), {400, 300}).MoveTo(Next() + 0.05, {404, 300}, 0.1).Release(Next() + 0.5);
    const std::vector<ZP> seen = Watch(40);
    EXPECT_EQ(seen, (std::vector<ZP>{ZP::ZoomOut, ZP::ZoomInLoading, ZP::ZoomIn, ZP::ZoomOut}));
    EXPECT_FLOAT_EQ(rig.camera->fov, 40.0f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].isMouse);
    EXPECT_FALSE(rig.rats[0][0]->activeSelf());
    // One of the two rats is left, so the group is not cleared and the camera stays where it is
    // instead of travelling.
    EXPECT_EQ(rig.scenario->targetsList[0].mouseCount, 1);
    // The lowering runs on after the state has gone back, and leaves it alone.
    Frames(40);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOut);
    EXPECT_FALSE(rig.camera->isTouchHolding);
}

TEST_F(AimTest, WeaponPosesFollowTheStates) {
    Start({1});
    // Looks up the pose's target transform at the time of the call, so the comparison follows the
    // rig wherever it has travelled.
    const auto pose = [&](GunPositionState s) {
        return rig.camera->GetState(s)->targetTransform->position();
    };
    EXPECT_NEAR(Vector3::Distance(rig.gun->transform().position(), pose(GunPositionState::WaitStart)), 0,
                1e-4);
    Arrive();
    // The weapon glides to a pose over time, so 1.5 s is allowed before its position is compared.
    Frames(90);
    EXPECT_NEAR(Vector3::Distance(rig.gun->transform().position(), pose(GunPositionState::Hold)), 0, 1e-4);
    script.Press(Next(), {400, 300});
    Frames(90);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomIn);
    EXPECT_NEAR(Vector3::Distance(rig.gun->transform().position(), pose(GunPositionState::Aim)), 0, 1e-4);
}

TEST_F(AimTest, TravelMovesOnAfterEachGroupIsClearedAndTheLastKillWinsLater) {
    Start({2, 1, 3});
    // The first travel sets off after 0.05 s, later ones after 0.63 s.
    const auto secondsUntilTheRigMoves = [&] {
        // Steps frame by frame until the rig's parent has shifted, and returns the time run,
        // including the frame that showed the movement. That is why one kFrame is added to the
        // expected waits. The 5 s cap turns a rig that never moves into a failed check instead of
        // an endless loop.
        const Vector3 from = rig.camera->transform().parent()->position();
        double t = 0;
        while (Vector3::Distance(rig.camera->transform().parent()->position(), from) < 1e-6 && t < 5) {
            Frame(kFrame);
            t += kFrame;
        }
        return t;
    };
    Frame(kFrame);  // the level starts at the end of this frame
    EXPECT_NEAR(secondsUntilTheRigMoves(), 0.05 + kFrame, kFrame + 1e-9);
    Arrive();
    struct Kill {
        int index;  // current group after the kill
        bool travels;
    };
    // Follows the groups {2, 1, 3}: the first kill leaves one rat in group 0, the second clears
    // it, the third clears the single rat of group 1, and the next two leave one rat in group 2.
    // The sixth kill is made after the loop because it ends the level.
    const Kill kills[] = {{0, false}, {1, true}, {2, true}, {2, false}, {2, false}};
    for (const Kill& k : kills) {
        // Reports a kill straight to the camera without a shot, so the counting is tested apart
        // from aiming and firing.
        rig.camera->DeadMouse();
        EXPECT_EQ(rig.camera->targetIndex, k.index);
        EXPECT_EQ(rig.camera->zoomProgress, k.travels ? ZP::Move : ZP::ZoomOut);
        if (!k.travels) continue;
        EXPECT_NEAR(secondsUntilTheRigMoves(), 0.63 + kFrame, kFrame + 1e-9);
        Arrive();
        for (auto* r : rig.rats[static_cast<std::size_t>(k.index)]) EXPECT_TRUE(r->activeSelf());
        // On arrival the group just left is hidden, while the one now faced is shown.
        for (auto* r : rig.rats[static_cast<std::size_t>(k.index - 1)]) EXPECT_FALSE(r->activeSelf());
    }
    EXPECT_TRUE(uiBrain->gameplayStoreButton->activeSelf());
    rig.camera->DeadMouse();  // the sixth kill
    EXPECT_FALSE(uiBrain->gameplayStoreButton->activeSelf());
    EXPECT_TRUE(Vantor::Core::Level::LevelHasEnded());
    auto game = Vantor::Core::GameBrain::Instance();
    // The success state is held back by a delay. It has not come after 70 frames but has by frame
    // 73, which puts the delay at about 1.2 s.
    Frames(70);  // 1.17 s
    EXPECT_EQ(game->CurrentState(), GamePlayState::Instance());
    Frames(3);
    EXPECT_EQ(game->CurrentState(), LevelSuccessState::Instance());
    EXPECT_EQ(crosshair->color, (Platform::Color{0, 0, 0, 0}));
    // A late kill changes nothing once the level has ended.
    rig.camera->DeadMouse();
    Frames(80);
    const auto progressions = Progressions();
    // Exactly two entries prove that the late kill did not report the level's completion again.
    // The rfind call with position 0 is a test for how the text begins.
    ASSERT_EQ(progressions.size(), 2u);
    EXPECT_EQ(progressions[1].rfind("complete Level_1", 0), 0u);
}

TEST_F(AimTest, AGroupWithNothingToKillIsPassedOver) {
    Start({1, 0, 1});
    Arrive();
    rig.camera->DeadMouse();
    // Clearing group 0 takes the index from 0 straight to 2. Stopping at the empty group 1 would
    // leave the player with no rat to kill and no way onward.
    EXPECT_EQ(rig.camera->targetIndex, 2);
    Arrive();
    rig.camera->DeadMouse();
    EXPECT_TRUE(Vantor::Core::Level::LevelHasEnded());
}

// Counts the calls instead of setting a flag, so a second offer for the same level end would show.
struct Bonus : BonusLevelContoller {
    int offers = 0;
    void LevelEndOffer() override { ++offers; }
};

TEST_F(AimTest, ANewTravelReplacesTheOneUnderWay) {
    Start({1, 1, 1});
    Arrive();
    rig.camera->DeadMouse();
    // Five frames are about 0.08 s, well inside the 0.63 s wait, so the second kill arrives before
    // the first travel has set off.
    Frames(5);
    rig.camera->DeadMouse();  // a bullet still in flight clears the next group too
    Arrive();
    EXPECT_EQ(rig.camera->targetIndex, 2);
    EXPECT_TRUE(rig.rats[2][0]->activeSelf());
    EXPECT_NEAR(Vector3::Distance(rig.camera->transform().parent()->position(), {0, 1.6f, 40}), 0, 1e-3);
    // A further second gives anything left over from the first travel time to run, since hiding a
    // group is done at a travel's end.
    Frames(60);
    EXPECT_TRUE(rig.rats[2][0]->activeSelf()) << "the replaced travel's end hid the current group";
}

TEST_F(AimTest, ABonusLevelHandsItsEndToTheBonusController) {
    BuildInterface();
    BuildLevel({1}, 0.5f, LevelType::Bonus);
    // The controller is attached to the template before Boot, so that the level made from it
    // already carries its reference when it starts.
    templates.back()->GetComponentInChildren<LevelScenario>()->bonusLevelContoller =
        templates.back()->AddComponent<Bonus>();
    rig = Boot();
    Arrive();
    rig.camera->DeadMouse();
    auto* bonus = static_cast<Bonus*>(rig.scenario->bonusLevelContoller.get());
    EXPECT_EQ(bonus->offers, 1);
    // 1.5 s is longer than the delay of about 1.2 s after which a normal level goes to its success
    // state, so staying in play shows that the bonus path does not start that delay.
    Frames(90);
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->CurrentState(), GamePlayState::Instance());
    EXPECT_TRUE(uiBrain->gameplayStoreButton->activeSelf());
}

TEST_F(AimTest, TheSuccessDelayEndsWithTheLevel) {
    Start({1});
    Arrive();
    rig.camera->DeadMouse();
    // Destroys the level while the success delay is still pending. The delay must go with it, or
    // the game would announce a win for a level that no longer exists.
    Platform::DestroyImmediate(LevelObject());
    Frames(90);
    EXPECT_NE(Vantor::Core::GameBrain::Instance()->CurrentState(), LevelSuccessState::Instance());
}

TEST_F(AimTest, ATouchDuringTheTravelRaisesTheWeaponWhenItEnds) {
    Start({1, 1});
    // The finger goes down at 0.02 s, before the camera starts to move, and is not lifted again.
    script.Press(0.02, {400, 300});
    Frames(3);
    ASSERT_EQ(rig.camera->zoomProgress, ZP::Move);
    EXPECT_EQ(Watch(60), (std::vector<ZP>{ZP::Move, ZP::ZoomInLoading, ZP::ZoomIn}))
        << "no zoom while travelling; at the end the held finger raises at once";
}

TEST_F(AimTest, ReloadEndingMidTravelWaitsForTheTravel) {
    Start({1, 1});
    Arrive();
    script.Press(Next(), {400, 300});
    Frames(2);
    // The reload ends at 0.7 s, while the travel lasts until about 1.13 s. The end of the reload
    // must therefore leave Move alone, and the finger still held raises the weapon on arrival.
    rig.hands->ReloadAnimation();  // 0.7 s
    rig.camera->Wait();
    rig.camera->DeadMouse();  // 0.63 s wait, then 0.5 s of travel
    const std::vector<ZP> seen = Watch(90);
    EXPECT_EQ(seen, (std::vector<ZP>{ZP::Move, ZP::ZoomInLoading, ZP::ZoomIn}));
    EXPECT_FALSE(rig.hands->isReload);
}

TEST_F(AimTest, TravelEndingMidReloadLeavesTheReloadInCharge) {
    // The reload runs for 0.7 of the clip's length, so 3.0 s gives 2.1 s. The travel ends first,
    // at about 1.13 s, and has to hand over to Reload instead of ZoomOut. With no finger down, the
    // reload then ends in ZoomOut.
    reloadClip.length = 3.0f;  // 2.1 s
    Start({1, 1});
    Arrive();
    rig.hands->ReloadAnimation();
    rig.camera->Wait();
    rig.camera->DeadMouse();
    EXPECT_EQ(Watch(150), (std::vector<ZP>{ZP::Move, ZP::Reload, ZP::ZoomOut}));
}

TEST_F(AimTest, AStaleLoweringDoesNotEndAReload) {
    Start({2});
    Arrive();
    script.Press(Next(), {400, 300});
    Frames(20);
    ASSERT_EQ(rig.camera->zoomProgress, ZP::ZoomIn);
    // The lowering would finish after 0.5 s, but Wait puts the camera in Reload straight away. The
    // 45 frames, 0.75 s, carry the test past that finish, which must not overwrite the newer
    // state.
    rig.camera->ZoomOut();  // 0.5 s
    rig.camera->Wait();
    Frames(45);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::Reload);
}

TEST_F(AimTest, TheKickRisesAndSettlesAndAFarLookEndsInTheReloadPose) {
    Start({2});
    Arrive();
    for (bool farLook : {false, true}) {
        SCOPED_TRACE(farLook);
        script.Press(Next(), {400, 300});
        Frames(20);
        ASSERT_EQ(rig.camera->zoomProgress, ZP::ZoomIn);
        // The height before the kick, used first to see the rise and later to check that the
        // camera has settled back to it.
        const float y = rig.camera->transform().position().y;
        rig.camera->isFarLook = farLook;
        rig.camera->Sekme();
        EXPECT_EQ(rig.camera->zoomProgress, ZP::SekmeLoading);
        Frames(6);
        EXPECT_GT(rig.camera->transform().position().y, y + 0.05f);
        // The far look alters two results of the kick: the weapon goes to the Reload pose instead
        // of Hold, and the field of view ends at 55 instead of 40.
        EXPECT_EQ(rig.gun->currentState.state, farLook ? GunPositionState::Reload : GunPositionState::Hold);
        Frames(30);
        EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOut);
        EXPECT_FLOAT_EQ(rig.camera->fov, farLook ? 55.0f : 40.0f);
        Frames(25);  // the settle follows the 0.5 s shake
        EXPECT_NEAR(rig.camera->transform().position().y, y, 1e-4);
        // The kick clears the flag itself, which is why the loop sets it anew in each pass.
        EXPECT_FALSE(rig.camera->isFarLook);
        // Lifts the finger and lets the weapon come down, so the next pass starts from a fresh
        // press and not from a touch still held.
        script.Release(Next());
        Frames(40);
    }
}

TEST_F(AimTest, AStillFingerLowersSensitivityAndSpreadToTheirFloors) {
    Start({1});
    Arrive();
    script.Press(Next(), {400, 300});
    Frames(1);
    // A single frame with a still finger already costs 0.08 of the starting sensitivity of 1.0.
    EXPECT_FLOAT_EQ(rig.camera->Sensitivity(), 1.0f - 0.08f);
    Frames(60);
    EXPECT_FLOAT_EQ(rig.camera->Sensitivity(), 0.4f);
    EXPECT_FLOAT_EQ(rig.camera->CrossairSize(), 0.35f);
    EXPECT_NEAR(crosshair->size, 20.0f, 0.05f);
}

TEST_F(AimTest, AFingerInTheRightEdgeZoneRaisesSensitivityAndSpread) {
    Start({1});
    Arrive();
    script.Press(Next(), {400, 300});
    Frames(60);
    ASSERT_FLOAT_EQ(rig.camera->Sensitivity(), 0.4f);
    script.MoveTo(Next(), {790, 300});
    // Two frames let the jump to the edge take effect, so the next frame measures a steady gain.
    Frames(2);
    const float before = rig.camera->Sensitivity();
    Frames(1);
    // 0.18 of movement a frame, times the 0.2 gain.
    EXPECT_NEAR(rig.camera->Sensitivity() - before, 0.18f * 0.2f, 1e-4);
    // At 0.036 a frame, the climb from 0.4 to 1.0 needs about 17 frames. After 50 the value must
    // sit exactly on its ceiling.
    Frames(50);
    EXPECT_FLOAT_EQ(rig.camera->Sensitivity(), 1.0f);
    EXPECT_FLOAT_EQ(rig.camera->CrossairSize(), 2.0f);
}

TEST_F(AimTest, AMissingPoseLeavesTheWeaponWhereItIs) {
    BuildInterface();
    BuildLevel({1});
    auto* camera = templates.back()->GetComponentInChildren<CameraMove>();
    // The pose is removed from the template before Boot, so the booted camera never has it.
    std::erase_if(camera->gunPositions,
                  [](const GunPositions& p) { return p.state == GunPositionState::Aim; });
    rig = Boot();
    Arrive();
    // Lets the weapon come to rest first, because the later comparison is exact and any leftover
    // glide would fail it.
    Frames(90);
    const Vector3 held = rig.gun->transform().localPosition();
    rig.gun->GoToState(GunPositionState::Aim);
    Frames(30);
    EXPECT_EQ(rig.gun->transform().localPosition(), held);
    EXPECT_EQ(rig.camera->GetState(GunPositionState::Aim), nullptr);
}

TEST_F(AimTest, AFieldOfViewDriverWithoutACameraSaysSo) {
    auto* fov = Platform::SceneObject::Create("NoCamera")->AddComponent<FovController>();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("[FovController] Camera Component Doesn't Exist."));
    // Without a camera the request must be ignored: canUpdate stays false, so no update runs
    // against a missing target.
    fov->SetFov(30, 0.1f, nullptr, nullptr);
    Frames(10);
    EXPECT_FALSE(fov->canUpdate);
}

}  // namespace
