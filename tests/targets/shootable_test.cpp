// A kind of target the game does not know: one component implementing IShootable. Bullets set it
// off through the one gate (a "Bullet" body, the level not ended, the target alive), and the aim
// takes it for a rat exactly when it says it is one.
#include <gtest/gtest.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "targets/rats/default_level_fixture.hpp"
#include "targets/shootable.hpp"

namespace RatTest {
namespace {

class Dummy : public Platform::Component, public IShootable {
  public:
    int lives = 1;
    int arrivals = 0;
    bool mouse = false;

    bool IsAlive() const override { return arrivals < lives; }
    bool IsMouse() const override { return mouse; }
    Platform::Vector3 AimPoint() const override { return VolumeCentre(*this); }
    void OnTriggerEnter(Platform::Collider& other) override { TriggerEntered(other); }

  protected:
    void BulletArrived() override { ++arrivals; }
};

struct Shootable : DefaultLevel {
    // A target volume of radius 0.2 at `at`, owned by the level.
    static Dummy& Place(Platform::Vector3 at) {
        Platform::SceneObject* object =
            Platform::SceneObject::Create("Dummy", Level().currentLevelObject.get());
        object->transform().SetPosition(at);
        auto* volume = object->AddComponent<Platform::SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(0.2f);
        return *object->AddComponent<Dummy>();
    }
    // A bullet from above, clear of the level, into the target's middle.
    static void Shoot(const Dummy& target) {
        const Platform::Vector3 at = target.AimPoint();
        Fire(at + Platform::Vector3{0, 1.5f, 0}, at, false);
    }
};

TEST_F(Shootable, BulletsSetANewKindOffWhileItLivesAndTheLevelLasts) {
    Boot(1);
    const Platform::Vector3 sky = Camera().transform().position() + Platform::Vector3{0, 30, 0};
    struct Case {
        int lives;
        bool endLevel;
        int arrivals;  // after two bullets
    };
    const Case cases[] = {{1, false, 1}, {2, false, 2}, {2, true, 0}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, level ended " << c.endLevel);
        Dummy& target = Place(sky + Platform::Vector3{x += 2, 0, 0});
        target.lives = c.lives;
        if (c.endLevel) Level().MarkLevelEnded();
        for (int shot = 0; shot < 2; ++shot) {
            Shoot(target);
            Frames(20);
        }
        EXPECT_EQ(target.arrivals, c.arrivals);
    }
    // A loose body falling through it is no bullet.
    Restart();
    Boot(1);
    Dummy& target = Place(Camera().transform().position() + Platform::Vector3{0, 30, 0});
    Platform::SceneObject* stone = Platform::SceneObject::Create("Stone", Level().currentLevelObject.get());
    stone->transform().SetPosition(target.AimPoint() + Platform::Vector3{0, 1, 0});
    stone->AddComponent<Platform::SphereCollider>();
    stone->AddComponent<Platform::RigidBody>();
    Frames(40);
    EXPECT_LT(stone->transform().position().y, target.AimPoint().y - 0.5f) << "the stone fell through";
    EXPECT_EQ(target.arrivals, 0);
}

TEST_F(Shootable, TheAimTakesItForARatOnlyWhenItSaysSo) {
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse);
        Restart();
        Boot(0);  // the first stand point faces its only rat, straight ahead
        const Platform::Transform& eye = Camera().transform();
        Place(eye.position() + eye.forward() * 1.0f).mouse = mouse;
        script.Press(script.elapsed() + 0.01, ScreenCentre());
        Frames(70);
        ASSERT_EQ(Camera().zoomProgress, CameraMove::ZoomProgress::ZoomIn);
        EXPECT_EQ(Level().currentLevelObject->GetComponentInChildren<ShootController>()->lastTargetisMouse,
                  mouse);
        script.Release(script.elapsed() + 0.01);
        Frames(5);
    }
}

}  // namespace
}  // namespace RatTest
