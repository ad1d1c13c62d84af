/*
 * Checks how a camera maps world points to the screen and back, and which camera Camera::main()
 * picks. The tests make their cameras through the fixture, whose engine member exists before the
 * first object is created. The screen size is static and shared by the cameras, so the fixture
 * sets it to 1920 by 1080 both before and after a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

using namespace Platform;

namespace {

struct CameraFixture : ::testing::Test {
    Engine engine;
    void SetUp() override { Camera::SetScreenSize(1920, 1080); }
    void TearDown() override { Camera::SetScreenSize(1920, 1080); }
    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        SceneObject* o = SceneObject::Create(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraFixture, WorldToScreenPointPutsWhatIsAheadAtTheCentreAndTheViewEdgesAtTheScreenEdges) {
    // Half of a 60 degree vertical field of view. At depth 10 the top edge is 10 * tan30 = 5.77
    // above the axis; sideways the reach is 16/9 times that.
    const float tan30 = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        Vector3 world;
        Vector3 screen;
    };
    // Screen z is the distance ahead of the camera: from x = 5, facing +x after a 90 degree turn,
    // a point at x = 9 gives 4. After a 180 degree turn the camera's right is -x, so the last case
    // has a negative x and still lands on column 1920.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {960, 540, 10}},
        {"ahead of a moved, turned camera", {5, 2, -3}, {0, 90, 0}, {9, 2, -3}, {960, 540, 4}},
        {"ahead of a camera looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {960, 540, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * tan30, 10}, {960, 1080, 10}},
        {"bottom left corner", {0, 0, 0}, {0, 0, 0}, {-5 * tan30 * aspect, -5 * tan30, 5}, {0, 0, 5}},
        {"right of a turned camera", {0, 0, 0}, {0, 180, 0}, {-2 * tan30 * aspect, 0, -2}, {1920, 540, 2}},
    };
    Camera* camera = MakeCamera("cam");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().SetPosition(c.position);
        camera->transform().SetEulerAngles(c.euler);
        const Vector3 screen = camera->WorldToScreenPoint(c.world);
        ExpectNear(screen, c.screen, 0.05f);
        ExpectNear(camera->ScreenToWorldPoint(screen), c.world, 1e-3f);
    }
}

TEST_F(CameraFixture, FieldOfViewAndScreenSizeShapeTheProjection) {
    Camera* camera = MakeCamera("cam");
    const Vector3 point{1, 1, 10};
    const Vector3 wide = camera->WorldToViewportPoint(point);
    camera->fieldOfView = 40.0f;  // zoomed in: the same point moves away from the centre
    const Vector3 narrow = camera->WorldToViewportPoint(point);
    EXPECT_GT(narrow.x, wide.x);
    EXPECT_GT(narrow.y, wide.y);
    // The half height of the view at depth 10 is 10 * tan(20) = 3.64, so y = 1 lies 0.5 / 3.64 =
    // 0.137 above the centre.
    EXPECT_NEAR(narrow.y - 0.5f, 0.5f * 0.1f / std::tan(20.0f * Mathf::Deg2Rad), 1e-5);

    Camera::SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    EXPECT_EQ(camera->pixelWidth(), 1080);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 3}), {540, 960, 3}, 1e-3f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("untagged", "Untagged");
    Camera* disabled = MakeCamera("disabled");
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera("inactive");
    // The camera itself stays enabled here; its inactive object is what rules it out.
    inactive->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Camera::main(), second);
    // Created before second but enabled again after it, so it now queues behind second.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), second) << "order is the order cameras were enabled in";
}

}  // namespace
