/*
 * Keeps a cycle going for as long as the button is enabled: DoAnim plays the animation if
 * something can be bought and starts Timer, and Timer calls DoAnim again after the interval. The
 * store is asked anew each round, so the button follows changes in what can be bought.
 */
#include "store/badges/store_button_notification.hpp"

#include "platform/core/transform.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "store/screen/store_ui_brain.hpp"

void StoreButtonNotification::Awake() {
    // Taken once, before any animation, so a half-scaled button never becomes the base size.
    originalScale = transform().localScale();
}

void StoreButtonNotification::OnEnable() {
    DoAnim();
}

void StoreButtonNotification::DoAnim() {
    auto store = StoreUIBrain::Instance();
    if (store && store->CheckBuyAnything()) {
        Platform::Transform& t = transform();
        anim_ = Platform::TweenEngine::Current()
                    .NewSequence(&t)
                    .Append(Platform::ScaleTo(t, originalScale * 1.3f, 0.2f))
                    .Append(Platform::LocalRotateTo(t, Platform::Vector3{0, 0, -20}, 0.12f))
                    .Append(Platform::LocalRotateTo(t, Platform::Vector3{0, 0, 20}, 0.12f))
                    .Append(Platform::LocalRotateTo(t, Platform::Vector3{0, 0, 0}, 0.12f))
                    .Append(Platform::ScaleTo(t, originalScale, 0.17f));
    }
    // Started even when nothing was played, otherwise the cycle would end at the first round
    // without a purchase.
    timerRoutine = StartCoroutine(Timer());
}

Platform::Routine StoreButtonNotification::Timer() {
    co_await Platform::WaitForSeconds(kInterval);
    // Cleared before DoAnim, which stores the next timer's handle; clearing it afterwards would
    // leave OnDisable nothing to stop.
    timerRoutine = {};
    DoAnim();
}

void StoreButtonNotification::OnDisable() {
    if (timerRoutine.IsValid()) StopCoroutine(timerRoutine);
    timerRoutine = {};
    Platform::TweenEngine::Current().CompleteTarget(&transform(), false);
}
