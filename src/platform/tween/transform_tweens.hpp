#pragma once
// Tween shortcuts for a transform, on the current tween engine. Each tween's target is the
// transform, so destroying it kills them. Rotations take the shortest path; Euler angles are
// turned into the rotation they describe.
#include "platform/core/math.hpp"
#include "platform/tween/tween.hpp"

namespace Platform {

class Transform;

// World position.
Tween MoveTo(Transform& transform, Vector3 end, float duration);
// World height only; x and z are left to whatever else moves them.
Tween MoveYTo(Transform& transform, float y, float duration);
Tween LocalMoveTo(Transform& transform, Vector3 end, float duration);

// World rotation.
Tween RotateTo(Transform& transform, Quaternion end, float duration);
Tween RotateTo(Transform& transform, Vector3 eulerAngles, float duration);
Tween LocalRotateTo(Transform& transform, Quaternion end, float duration);
Tween LocalRotateTo(Transform& transform, Vector3 eulerAngles, float duration);

// Local scale.
Tween ScaleTo(Transform& transform, Vector3 end, float duration);
Tween ScaleTo(Transform& transform, float end, float duration);

// Shakes the local rotation and ends exactly on the rotation it started from (see
// TweenEngine::ShakeRotation). A float strength shakes every axis by that much.
Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true,
                    ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true,
                    ShakeRandomness mode = ShakeRandomness::Full);

}  // namespace Platform
