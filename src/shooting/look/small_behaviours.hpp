#pragma once
// Small scene behaviours: a touch swerve of a camera, a slowly orbiting object and a relay for
// authored animation events.
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_event_receiver.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/touch.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_action.hpp"

// Turns a camera by how far the finger is from where it touched down.
class SwerveRotation : public Platform::Component {
  public:
    Platform::Touch initTouch{};
    Platform::Ref<Platform::Camera> Camera;
    float rotX = 0.0f;
    float rotY = 0.0f;
    Platform::Vector3 origRot{};
    float rotSpeed = 1.0f;
    float dir = -1.0f;

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("Camera", Camera);
        v("rotSpeed", rotSpeed);
        v("dir", dir);
    }
};

// Scrolls its image's texture sideways, one unit a second.
class MaterialOffsetMover : public Platform::Component {
  public:
    Platform::Ref<Platform::Image> targetImage;

    void FixedUpdate() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("targetImage", targetImage);
    }
};

// Orbits about the world vertical axis through its own position; a mouse drag not over the
// interface changes the rate.
class CameraMoveAround : public Platform::Component {
  public:
    Platform::Vector3 lastPosition{};

    void Update() override;
};

// Relays the authored animation event "TriggerEvent" of its object's clips to its listeners.
class AnimationEventTrigger : public Platform::Component, public Platform::AnimationEventReceiver {
  public:
    Platform::ActionEvent<> OnTrigged;

    void TriggerEvent() { OnTrigged.Invoke(); }
    void OnAnimationEvent(const Platform::AnimationEvent& event) override {
        if (event.functionName == "TriggerEvent") TriggerEvent();
    }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("OnTrigged", OnTrigged);
    }
};
