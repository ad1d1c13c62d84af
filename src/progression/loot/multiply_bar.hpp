#pragma once
// The win screen's multiplier bar: a needle sweeps over segments and the player stops it on the
// multiplier to claim. The segments' values live in the sweep clip's events, not in code.
#include <string_view>

#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/text.hpp"

namespace Vantor::Core::UI {
class UITemplate;
}

class MultiplyBar : public Platform::Component {
  public:
    using UITemplate = Vantor::Core::UI::UITemplate;

    // The clip event that carries a segment's multiplier in its float parameter.
    static constexpr std::string_view kSetCoeffEvent = "SetCoeff";

    float currentCoeff = 1.0f;
    Platform::Ref<UITemplate> template_;
    Platform::Ref<Platform::Text> claimText;
    Platform::Ref<Platform::AnimationPlayer> myAnimator;
    Platform::Ref<Platform::AnimationClip> clip;

    void StartAnimation();
    void StopAnimation();
    void SetCoeff(float newCoeff) { currentCoeff = newCoeff; }
    void Claim(bool isContinue);
    void ContinueWithoutClaim() { Claim(true); }
    void ToggleBar(bool newState);

    void OnDisable() override { StopAnimation(); }
    void Reflect(Platform::FieldVisitor& v) override;
};
