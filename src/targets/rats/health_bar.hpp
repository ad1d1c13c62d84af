#pragma once
// A boss's floating health bar, on the bar's fill image. The bar's root (the image's grandparent)
// faces the camera and follows the rat's body on the ground plane.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"

class HealthBar : public Platform::Component {
  public:
    Platform::Ref<Platform::Transform> boddy;

    Platform::Image* healthImage() const { return GetComponent<Platform::Image>(); }

    // Down to half over a second.
    void Hit();
    // Down to half over half a second, then the bar goes.
    void Dead();

    void FixedUpdate() override;
    void OnDestroy() override { _fill.Kill(); }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("boddy", boddy);
    }

  private:
    void FillTo(float duration, bool hideAfter);
    Platform::Tween _fill;
};

// The headshot picture on the screen, shown for 1.5 s after a headshot.
class HeadshotUI : public Platform::Component {
  public:
    Platform::Ref<Platform::SceneObject> headshotSprite;

    // A second headshot restarts the picture's animation; the first one's end still hides it.
    void ShowHeadshotUI();

    void Awake() override {
        if (headshotSprite) headshotSprite->SetActive(false);
    }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("headshotSprite", headshotSprite);
    }
};
