#pragma once
// The aim camera: carries the player from rat group to rat group, runs the aim state machine that
// raises, kicks and lowers the weapon, adapts look sensitivity and crosshair spread to the
// finger's speed, and ends the level when the last group is cleared. Created with the level.
#include <array>
#include <string_view>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"
#include "shooting/aim/fov_controller.hpp"
#include "shooting/aim/gun_controller.hpp"
#include "shooting/aim/gun_positions.hpp"

class CrosshairReticle;
class HandAnimation;
class FP_CameraLook;

class CameraMove : public Vantor::Helpers::Singleton<CameraMove> {
  public:
    enum class ZoomProgress : int {
        Wait = 0,
        Reload = 1,
        Move = 2,
        ZoomInLoading = 3,
        ZoomIn = 4,
        SekmeLoading = 5,
        ZoomOutLoading = 6,
        ZoomOut = 7,
    };

    std::vector<GunPositions> gunPositions;
    float crossAirSpeed = 0.0f;
    Platform::Ref<::FovController> FovController;
    Platform::Ref<::GunController> GunController;
    Platform::Ref<CrosshairReticle> crosshair;
    bool unlimitedAmmo = false;
    bool isTouchHolding = false;
    float fov = 60.0f;
    bool isFarLook = false;
    Platform::Ref<HandAnimation> handAnimation;
    Platform::Ref<FP_CameraLook> fpCameraLook;

  private:
    float _sensitivity = 1.0f;
    float _crosshairSize = 1.0f;
    Platform::Vector3 _lastPosition{};

  public:
    int targetIndex = 0;
    ZoomProgress zoomProgress = ZoomProgress::ZoomOut;

    float Sensitivity() const { return _sensitivity; }
    void SetSensitivity(float value);
    float CrossairSize() const { return _crosshairSize; }
    void SetCrossairSize(float value);
    Platform::Vector2 MinMaxSensitivity() const;
    bool CanControlCamera() const {
        return zoomProgress != ZoomProgress::Wait && zoomProgress != ZoomProgress::Move;
    }

    void Initialize();
    void StartX();
    void LateUpdateX();
    void MoveTarget(int targetIndex);
    void DeadMouse();
    void Wait();
    void EndWait();
    void ZoomIn();
    void ZoomOut();
    void Sekme();
    // The first pose point for the state, or null.
    const GunPositions* GetState(GunPositionState targetState) const;

    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    void EndTravel(int index);
    void EndLevel();
    void Subscribe(bool on);
    bool _subscribed = false;
    Platform::Sequence _travel;
    Platform::Sequence _kick;
    Platform::Tween _success;
};

PLATFORM_ENUM_NAMES(CameraMove::ZoomProgress, "Wait", "Reload", "Move", "ZoomInLoading", "ZoomIn",
                    "SekmeLoading", "ZoomOutLoading", "ZoomOut");
