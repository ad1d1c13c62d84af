/*
 * Plays the sweep clip, keeps the multiplier its latest event carried and hands that to the screen
 * on a claim. SetCoeff overwrites currentCoeff at each event, so the value belongs to the segment
 * entered last, and Claim passes it on before freezing the sweep.
 */
#include "progression/loot/multiply_bar.hpp"

#include <string>

#include "framework/settings/prefs_brain.hpp"
#include "framework/sounds/sound_brain.hpp"
#include "framework/ui/ui_template.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/services/analytics.hpp"
#include "progression/analytics_events.hpp"

void MultiplyBar::StartAnimation() {
    Platform::AnimationPlayer* player = myAnimator.get();
    if (!player || !clip) return;
    Platform::AnimationState& sweep = player->Play(*clip, {.speed = 1.0f, .time = 0.0f});
    sweep.SetOnEvent(
        [this](const Platform::AnimationEvent& e) {
            if (e.functionName == kSetCoeffEvent) SetCoeff(e.floatParameter);
        },
        this);
}

void MultiplyBar::StopAnimation() {
    Platform::AnimationPlayer* player = myAnimator.get();
    if (!player || !clip) return;
    // Speed 0 freezes the needle where it stands instead of rewinding it.
    if (Platform::AnimationState* sweep = player->GetState(*clip)) sweep->SetSpeed(0.0f);
}

void MultiplyBar::Claim(bool isContinue) {
    if (!isContinue)
        Platform::Analytics::Current().DesignEvent(
            ProgressionEvents::ClaimMultiplier(Vantor::Core::PrefsBrain::LevelNumber()));
    if (const auto sounds = Vantor::Core::Sounds::SoundBrain::Instance())
        sounds->PlaySound(Vantor::Core::Sounds::Enum_Sounds::GunRifleFoley);
    // With currentCoeff at 3 a claim passes 3, while continuing passes 1 wherever the needle is.
    if (UITemplate* screen = template_.get()) screen->NextLevelButton(isContinue ? 1.0f : currentCoeff);
    StopAnimation();
}

void MultiplyBar::ToggleBar(bool newState) {
    Platform::Transform& t = transform();
    // Only the first child is switched; the object that carries this component stays active.
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(newState);
}

void MultiplyBar::Reflect(Platform::FieldVisitor& v) {
    Component::Reflect(v);
    v("template", template_);
    v("claimText", claimText);
    v("myAnimator", myAnimator);
    v("clip", clip);
}
