// Firing through a booted game: hold to aim, release to fire, automatic fire, the magazine and
// its display, the reload, the aim ray's close-up and colour, and a whole level played by touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/level/level_brain.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "platform/prefs/preferences.hpp"
#include "shooting/aim/rig_fixture.hpp"
#include "shooting/weapons/attachment_data.hpp"

namespace {

using namespace RigTest;
using Platform::Color;
using Platform::Vector3;
using Vantor::Core::States::LevelSuccessState;

struct FiringTest : RigFixture {
    Rig rig;

    // Ends with the weapon lowered, the state in which a press can raise it. A failed ASSERT here
    // leaves this helper but not the calling test, whose later lines still run.
    void Start(const std::vector<int>& groups, LevelType type = LevelType::Normal) {
        BuildInterface();
        BuildLevel(groups, 0.5f, type);
        rig = Boot();
        ASSERT_NE(rig.camera, nullptr);
        ASSERT_TRUE(RunUntil([&] { return rig.camera->zoomProgress == ZP::ZoomOut; }));
    }
    // One press on the look pad held for `hold` seconds, then `after` seconds more.
    void Shoot(double hold = 0.25, double after = 0.3) {
        script.Press(Next(), {400, 300}).Release(Next() + hold);
        // Rounded to the nearest frame, because the division may land just under a whole number:
        // the default 0.55 s is 33 frames at 60 Hz, and truncation could lose the last one.
        Frames(static_cast<int>(std::lround((hold + after) / kFrame)));
    }
    // An icon counts while it is still a child of the display's row and not fully transparent, so
    // one that was moved out or has faded is left out even though it stays in bullets.
    int IconsShown() const {
        int n = 0;
        for (auto& icon : magazine->bullets)
            if (icon->gameObject().parent() == magazine->parent.get() && icon->color().a > 0) ++n;
        return n;
    }
};

TEST_F(FiringTest, HoldingOnlyAimsAndTheReleaseFiresOneBulletAtTheRat) {
    Start({3});
    script.Press(Next(), {400, 300});
    Frames(60);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(rig.shooter->lastTargetisMouse);
    EXPECT_FLOAT_EQ(rig.camera->crossAirSpeed, 7.0f);
    EXPECT_NEAR(rig.shooter->_target.z, 6.0f - 0.25f, 1e-2);  // the front face of the first rat
    script.Release(Next());
    Frames(1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].isMouse);
    EXPECT_EQ(haptics.MediumImpactCount(), 1);
    EXPECT_FALSE(rig.shooter->isFire);
    EXPECT_EQ(rig.shooter->reloadCount, 1);
    EXPECT_EQ(IconsShown(), 5);
    Frames(1);  // a frame with the weapon lowered allows the next single shot
    EXPECT_TRUE(rig.shooter->isFire);
}

TEST_F(FiringTest, AReleaseDuringTheRaiseFiresAtTheEarlierAimPoint) {
    Start({3});
    Shoot();
    ASSERT_EQ(shots.size(), 1u);
    Frames(30);
    script.Press(Next(), {400, 300}).Release(Next() + 0.05);
    const float y = rig.camera->transform().position().y;
    // Four frames are about 0.067 s: past the release at 0.05 s, but short of the 0.15 s raise, so
    // the shot is out while the camera is still in ZoomInLoading.
    Frames(4);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomInLoading);
    // The raise completes, and the same frame's late update lowers the weapon: no kick.
    Frames(8);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOut);
    EXPECT_FLOAT_EQ(rig.camera->transform().position().y, y);
}

TEST_F(FiringTest, NoAimPointYetMeansNoShot) {
    BuildInterface();
    BuildLevel({2});
    // Set on the template before Boot, because the running level is made from it.
    templates.back()->GetComponentInChildren<ShootController>()->layerMask = 0;  // the ray sees nothing
    rig = Boot();
    ASSERT_TRUE(RunUntil([&] { return rig.camera->zoomProgress == ZP::ZoomOut; }));
    Shoot();
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(rig.shooter->isFire);
    EXPECT_EQ(rig.shooter->reloadCount, 0);
}

TEST_F(FiringTest, TheLastBulletLowersTheWeaponAndTheReloadRefillsTheDisplay) {
    Start({10});
    // Five of the six bullets; ten rats in the group keep the level from moving on while the
    // magazine empties.
    for (int i = 0; i < 5; ++i) Shoot();
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(IconsShown(), 1);
    script.Press(Next(), {400, 300}).Release(Next() + 0.25);
    // Shoot is not used for the sixth bullet, since its 0.3 s of extra frames would run well into
    // the lowering; this stops on the frame of the shot.
    ASSERT_TRUE(RunUntil([&] { return shots.size() == 6u; }, 1.0));
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOutLoading);
    EXPECT_EQ(IconsShown(), 0);
    // The reload starts on the first frame after the 0.5 s lowering.
    Frames(29);
    EXPECT_FALSE(rig.hands->isReload);
    // 29 and 2 frames make 31, about 0.517 s, just past the 0.5 s lowering; the check before stood
    // at 0.483 s.
    Frames(2);
    EXPECT_TRUE(rig.hands->isReload);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::Reload);
    EXPECT_EQ(rig.shooter->reloadCount, 0);
    EXPECT_FALSE(uiBrain->laserPoint->gameObject().activeSelf());
    // 0.7 of the 1 s reload clip.
    Frames(41);
    EXPECT_FALSE(rig.hands->isReload);
    EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOut);
    EXPECT_EQ(IconsShown(), 6);
    EXPECT_TRUE(uiBrain->laserPoint->gameObject().activeSelf());
}

TEST_F(FiringTest, TheReloadHoldsOffSingleShots) {
    Start({10});
    rig.hands->ReloadAnimation();
    rig.camera->Wait();
    // Hold and wait last 0.55 s in all, less than the 0.7 s the reload takes, so the release falls
    // inside it.
    Shoot();
    EXPECT_TRUE(shots.empty());
}

TEST_F(FiringTest, AnAutomaticWeaponFiresEverySeventeenHundredthsWhileRaised) {
    starterGun.isAutoShot = true;
    SetMagazine(3);
    Start({40});
    starterGun.gunName = "minigun";
    // The weapon was renamed after the level had started, so the display is told again and takes
    // the new name into account.
    magazine->OnLevelChanged();
    EXPECT_FALSE(magazine->gameObject().activeSelf()) << "the minigun hides the display";
    script.Press(Next(), {400, 300});
    Frames(9);  // the raise takes 0.15 s
    // Shots fired up to the end of the raise are set aside, so the difference below covers the
    // next 60 frames alone. 0.17 s is 10.2 frames, hence a shot every 11 frames and five or six in
    // that second.
    const std::size_t first = shots.size();
    Frames(60);
    // One second of automatic fire: a shot each 0.17 s (0.1833 s on a 60 Hz frame clock).
    EXPECT_NEAR(static_cast<double>(shots.size() - first), 6.0, 1.0);
    // More shots have gone than the magazine of three holds, yet none was counted and no reload
    // began.
    EXPECT_EQ(rig.shooter->reloadCount, 0);
    EXPECT_EQ(haptics.MediumImpactCount(), 0);
    EXPECT_FALSE(rig.hands->isReload);
    script.Release(Next());
    Frames(2);
    const std::size_t held = shots.size();
    Frames(30);
    EXPECT_EQ(shots.size(), held);
    EXPECT_EQ(IconsShown(), 3);  // a magazine of three shows three icons, and loses none
}

TEST_F(FiringTest, ABonusLevelNeverRunsOutAndTurnsTheCrosshairRedAtOnce) {
    Start({10}, LevelType::Bonus);
    EXPECT_EQ(rig.shooter->magazine, 9'999'999);
    magazine->OnLevelChanged();
    EXPECT_FALSE(magazine->gameObject().activeSelf());
    script.Press(Next(), {400, 300});
    Frames(12);
    ASSERT_EQ(rig.camera->zoomProgress, ZP::ZoomIn);
    EXPECT_FLOAT_EQ(crosshair->color.g, 0.0f);
    EXPECT_FLOAT_EQ(rig.lens->fieldOfView, 40.0f) << "no close-up in a bonus level";
    script.Release(Next());
    Frames(2);
    // Eight shots would empty a magazine of six and start a reload; here the icons stay complete
    // too.
    for (int i = 0; i < 8; ++i) Shoot();
    EXPECT_FALSE(rig.hands->isReload);
    EXPECT_EQ(IconsShown(), 6);
}

TEST_F(FiringTest, ClaimingUnlimitedAmmunitionHidesTheDisplay) {
    Start({3});
    rig.camera->unlimitedAmmo = true;
    rig.shooter->CheckUnlimitedAmmo();
    magazine->OnLevelChanged();
    EXPECT_EQ(rig.shooter->magazine, 999'999);
    EXPECT_FALSE(magazine->gameObject().activeSelf());
    Shoot();
    EXPECT_EQ(IconsShown(), 6) << "a hidden display loses no icon";
}

TEST_F(FiringTest, AimingAtARatClosesInAndReddensUnlessTheSniperIsEquipped) {
    for (const char* gun : {"pistol", "sniper"}) {
        SCOPED_TRACE(gun);
        starterGun.gunName = gun;
        const bool sniper = std::string(gun) == "sniper";
        // The level is started on the first pass alone; the sniper pass goes on in the same level
        // with just the weapon's name changed.
        if (!rig.camera) Start({3});
        script.Press(Next(), {400, 300});
        Frames(30);
        ASSERT_EQ(rig.camera->zoomProgress, ZP::ZoomIn);
        EXPECT_TRUE(rig.shooter->lastTargetisMouse);
        EXPECT_FLOAT_EQ(rig.camera->crossAirSpeed, 7.0f);
        EXPECT_NEAR(rig.lens->fieldOfView, sniper ? 40.0f : 35.0f, 1e-3);
        EXPECT_EQ(crosshair->color, sniper ? (Color{1, 1, 1, 1}) : (Color{1, 0, 0, 1}));
        // Moving the rat away: the view returns to the resting field of view, red back to white.
        if (!sniper) {
            // All three go out of the ray's path: moving the first alone would leave the next one,
            // 2 units behind it, in the crosshair.
            rig.rats[0][0]->transform().SetPosition({50, 0, 0});
            rig.rats[0][1]->transform().SetPosition({51, 0, 0});
            rig.rats[0][2]->transform().SetPosition({52, 0, 0});
            Frames(15);
            EXPECT_FALSE(rig.shooter->lastTargetisMouse);
            EXPECT_FLOAT_EQ(rig.camera->crossAirSpeed, 0.0f);
            EXPECT_NEAR(rig.lens->fieldOfView, 40.0f, 1e-3);
            EXPECT_EQ(crosshair->color, (Color{1, 1, 1, 1}));
            for (int i = 0; i < 3; ++i)
                rig.rats[0][static_cast<std::size_t>(i)]->transform().SetPosition(
                    {0, 1.6f, 6.0f + 2.0f * static_cast<float>(i)});
        }
        script.Release(Next());
        Frames(40);
    }
}

TEST_F(FiringTest, EveryRaiseOntoARatClosesInAgain) {
    Start({3});
    // The second raise shows that the close-up is started afresh and was not used up by the first.
    for (int raise = 0; raise < 2; ++raise) {
        SCOPED_TRACE(raise);
        script.Press(Next(), {400, 300});
        Frames(30);
        EXPECT_NEAR(rig.lens->fieldOfView, 35.0f, 1e-3);
        // Lowered without a shot: the finger leaves the pad by a cancel.
        script.Cancel(Next());
        Frames(40);
        EXPECT_EQ(rig.camera->zoomProgress, ZP::ZoomOut);
    }
}

TEST_F(FiringTest, TheLaserSightSitsOnWhatTheCameraFacesWhenSwitchedOn) {
    Start({3});
    rig.shooter->GameUpdate();  // no laser attachment in the catalogue: not in use
    AttachmentData laser;
    laser.attachmentName = "lazer";
    WeaponsBrain::Instance()->attachments.emplace_back(&laser);
    laser.SetIsUsing(true);
    Frames(2);
    const Vector3 p = uiBrain->laserPoint->position();
    // The rat's front face is at 5.75 and the point sits 0.01 before it, at 5.74, facing back
    // towards the camera.
    EXPECT_NEAR(p.z, 6.0f - 0.25f - 0.01f, 1e-2);
    EXPECT_NEAR(Vector3::Distance(uiBrain->laserPoint->forward(), {0, 0, -1}), 0, 1e-3);
    // The attachment is a local of this test, so it must leave the catalogue before it goes out of
    // scope.
    WeaponsBrain::Instance()->attachments.clear();
}

TEST_F(FiringTest, TimersEndWithTheirLevel) {
    Start({10});
    Shoot();
    rig.hands->ReloadAnimation();
    const std::size_t icons = magazine->currentBullets.size();
    Platform::DestroyImmediate(LevelObject());
    // 90 frames are 1.5 s, past the 0.7 s at which the reload would have filled the five remaining
    // icons back up to six.
    Frames(90);
    ASSERT_EQ(icons, 5u);
    EXPECT_EQ(magazine->currentBullets.size(), icons) << "a destroyed level's reload ended";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(FiringTest, AWholeLevelPlayedByTouchWithAReload) {
    SetMagazine(4);
    Start({2, 1, 3});
    auto game = Vantor::Core::GameBrain::Instance();
    std::vector<int> groupAtShot;
    // The cap of 200 attempts makes a stuck level fail the checks below instead of looping for
    // ever.
    for (int attempt = 0; attempt < 200 && !Vantor::Core::Level::LevelHasEnded(); ++attempt) {
        if (rig.camera->zoomProgress != ZP::ZoomOut) {
            Frames(5);
            continue;
        }
        const std::size_t before = shots.size();
        script.Press(Next(), {400, 300}).MoveTo(Next() + 0.05, {403, 301}, 0.1).Release(Next() + 0.3);
        Frames(24);
        if (shots.size() > before) groupAtShot.push_back(rig.camera->targetIndex);
    }
    Frames(75);  // the 1.2 s success delay
    EXPECT_EQ(game->CurrentState(), LevelSuccessState::Instance());
    EXPECT_EQ(shots.size(), 6u);
    // Groups of 2, 1 and 3 rats: the first kill leaves group 0 current, the second moves on to 1,
    // the third to 2, two more stay at 2, and the last gives 3, one past the last group.
    EXPECT_EQ(groupAtShot, (std::vector<int>{0, 1, 2, 2, 2, 3}));  // the group after each shot's kill
    for (const auto& group : rig.rats)
        for (auto* r : group) EXPECT_FALSE(r->activeSelf()) << r->name();
    for (const auto& s : shots) EXPECT_TRUE(s.isMouse);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(FiringTest, ContentChecksNameWhatTheRigReliesOn) {
    Start({1});
    EXPECT_TRUE(CheckBulletUI(*magazine).empty());
    // One position fewer than the six icons; the message is compared whole, so its wording and
    // both counts are held fixed.
    magazine->startPositions.pop_back();
    EXPECT_EQ(CheckBulletUI(*magazine),
              (std::vector<std::string>{"the magazine display has 6 icons but 5 start positions"}));
    EXPECT_TRUE(CheckBulletTemplate(starterGun).empty());
    auto bare = Platform::SceneObject::CreateTemplate("Bare Bullet");
    starterGun.bullet = bare.get();
    EXPECT_EQ(CheckBulletTemplate(starterGun),
              (std::vector<std::string>{"the bullet of weapon Pistol has nothing that flies it"}));
    EXPECT_TRUE(CheckReloadClip(starterGun).empty());
    starterGun.gunReloadAnim.clip = nullptr;
    EXPECT_EQ(CheckReloadClip(starterGun),
              (std::vector<std::string>{"weapon Pistol: the reload clip is missing or has no length"}));
    GunPointsHolder points;
    points.gunPositions = rig.camera->gunPositions;
    EXPECT_TRUE(CheckGunPoints(points).empty());
    points.gunPositions.erase(points.gunPositions.begin());
    EXPECT_EQ(CheckGunPoints(points), (std::vector<std::string>{"no pose point for WaitStart"}));
}

}  // namespace
