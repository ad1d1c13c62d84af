#pragma once
// The weapon's pose points, one per pose of the aim state machine.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"

enum class GunPositionState : int { Aim = 0, Hold = 1, Reload = 2, WaitStart = 3 };

struct GunPositions {
    GunPositionState state = GunPositionState::Aim;
    Platform::Ref<Platform::Transform> targetTransform;

    template <class V>
    void Reflect(V& v) {
        v("state", state);
        v("targetTransform", targetTransform);
    }
};

// On each weapon's pose-points template.
class GunPointsHolder : public Platform::Component {
  public:
    std::vector<GunPositions> gunPositions;

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("gunPositions", gunPositions);
    }
};

// Authoring problems: a weapon's pose points need every pose of the aim state machine.
std::vector<std::string> CheckGunPoints(const GunPointsHolder& holder);

PLATFORM_ENUM_NAMES(GunPositionState, "Aim", "Hold", "Reload", "WaitStart");
