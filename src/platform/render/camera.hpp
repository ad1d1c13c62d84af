#pragma once
// A perspective camera placed by its object: it looks along the object's forward axis (+Z) with
// +Y up. Scale on the camera's object is ignored. The screen's pixel size is process-wide.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    ~Camera() override;

    // Screen size in pixels (1920 x 1080 until set).
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    int pixelWidth() const { return screenWidth(); }
    int pixelHeight() const { return screenHeight(); }
    // Width over height.
    float aspect() const;

    // The first enabled camera on an active object tagged "MainCamera", in the order cameras
    // were enabled; null when there is none.
    static Camera* main();

    // x and y from 0 to 1 across the view (0, 0 at the bottom left), z the depth in world units
    // in front of the camera. Points behind the camera come out mirrored, with a negative z.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // As WorldToViewportPoint, with x and y in pixels.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse: a pixel position and a depth in front of the camera to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

  private:
    bool listed_ = false;
};

}  // namespace Platform
