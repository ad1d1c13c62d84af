#pragma once
// Global tuning values; the defaults are those of a freshly created asset.
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Vantor::Core {

class GlobalSettings : public Platform::Asset {
  public:
    Platform::Ref<Platform::SceneObject> deadMouse;
    float slowlyLimit = 2.0f;
    float cameraMoveCoeff = 0.01f;
    float safeAreaRange = 0.1f;
    Platform::Vector2 minMaxSensitivity{0.4f, 1.0f};  // (min, max)
    float sensitivityDecraseRate = 0.08f;
    float sensitivityIncraseRate = 0.2f;
    // Real seconds a rewarded advertisement may leave a request unanswered before it counts as
    // unavailable.
    float rewardedTimeout = 30.0f;

    void Reflect(Platform::FieldVisitor& v) override {
        Asset::Reflect(v);
        v("deadMouse", deadMouse);
        v("slowlyLimit", slowlyLimit);
        v("cameraMoveCoeff", cameraMoveCoeff);
        v("safeAreaRange", safeAreaRange);
        v("minMaxSensitivity", minMaxSensitivity);
        v("sensitivityDecraseRate", sensitivityDecraseRate);
        v("sensitivityIncraseRate", sensitivityIncraseRate);
        v("rewardedTimeout", rewardedTimeout);
    }
};

}  // namespace Vantor::Core
