/*
 * Builds transform animations by pairing a getter and a setter for one property and handing both
 * to the current tween engine, which calls them as it steps. The start value is read when the
 * tween starts, not when the shortcut is called. Euler and single-float overloads convert their
 * argument and forward, so target and lambdas are set up in one place per property.
 */
#include "platform/tween/transform_tweens.hpp"

#include "platform/core/transform.hpp"

namespace Platform {
namespace {

TweenEngine& Tweens() {
    // Throws when the current engine has no tween engine attached, so a shortcut then fails before
    // creating a tween.
    return TweenEngine::Current();
}

}  // namespace

Tween MoveTo(Transform& transform, Vector3 end, float duration) {
    // Capturing just this pointer keeps both lambdas within the inline capacity, so storing them
    // allocates nothing.
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween MoveYTo(Transform& transform, float y, float duration) {
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->position().y; },
            [t](float v) {
                // Read afresh at each write: with the position at (1, 2, 3), v = 5 writes (1, 5,
                // 3). An x or z saved earlier would undo movement made since.
                Vector3 p = t->position();
                p.y = v;
                t->SetPosition(p);
            },
            y, duration)
        .SetTarget(t);
}

Tween LocalMoveTo(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(t);
}

Tween RotateTo(Transform& transform, Quaternion end, float duration) {
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, duration)
        .SetTarget(t);
}

Tween RotateTo(Transform& transform, Vector3 eulerAngles, float duration) {
    // Converted once, here, so whole turns are lost: from 0, a 350 degree turn about one axis runs
    // 10 degrees backwards, and 360 does not spin.
    return RotateTo(transform, Quaternion::Euler(eulerAngles), duration);
}

Tween LocalRotateTo(Transform& transform, Quaternion end, float duration) {
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration)
        .SetTarget(t);
}

Tween LocalRotateTo(Transform& transform, Vector3 eulerAngles, float duration) {
    return LocalRotateTo(transform, Quaternion::Euler(eulerAngles), duration);
}

Tween ScaleTo(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    return Tweens()
        .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration)
        .SetTarget(t);
}

Tween ScaleTo(Transform& transform, float end, float duration) {
    return ScaleTo(transform, Vector3{end, end, end}, duration);
}

Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomness mode) {
    Transform* t = &transform;
    return Tweens()
        .ShakeRotation([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                       duration, strength, vibrato, randomness, fadeOut, mode)
        .SetTarget(t);
}

Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut, ShakeRandomness mode) {
    // The Vector3 argument selects the overload above, so this does not call itself.
    return ShakeRotation(transform, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                         fadeOut, mode);
}

}  // namespace Platform
