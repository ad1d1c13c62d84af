/*
 * Drives a boss's health bar and the headshot picture. FixedUpdate turns and moves the bar's root,
 * while Hit and Dead both go through FillTo, which keeps at most one fill tween alive in _fill.
 * The headshot picture is shown at once and hidden by a delayed call.
 */
#include "targets/rats/health_bar.hpp"

#include "platform/animation/single_clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/look/fp_camera_look.hpp"

namespace {

// Two levels up from the fill image; null if either level is absent, and callers then do nothing.
Platform::Transform* BarRoot(const Platform::Component& fill) {
    Platform::Transform* parent = fill.transform().parent();
    return parent ? parent->parent() : nullptr;
}

}  // namespace

void HealthBar::FixedUpdate() {
    Platform::Transform* root = BarRoot(*this);
    if (!root) return;
    CameraMove* camera = CameraMove::Instance().get();
    if (camera && camera->fpCameraLook) root->LookAt(camera->fpCameraLook->transform().position());
    if (boddy) {
        const Platform::Vector3 at = boddy->position();
        // Only x and z follow the body. The bar keeps its own height, so a body at (3, 0, 7) and a
        // bar at height 2 give (3, 2, 7).
        root->SetPosition({at.x, root->position().y, at.z});
    }
}

void HealthBar::FillTo(float duration, bool hideAfter) {
    Platform::Image* image = healthImage();
    if (!image) return;
    // Stops the earlier tween first; otherwise a hit still running would write the same fill
    // amount as the new one.
    _fill.Kill();
    Platform::Ref<Platform::Image> target = image;
    _fill = Platform::TweenEngine::Current()
                .To([target] { return target ? target->fillAmount() : 0.0f; },
                    [target](float f) {
                        if (target) target->SetFillAmount(f);
                    },
                    0.5f, duration)
                .SetTarget(this);
    if (hideAfter)
        _fill.OnComplete([this] {
            if (Platform::Transform* root = BarRoot(*this)) root->gameObject().SetActive(false);
        });
}

void HealthBar::Hit() {
    FillTo(1.0f, false);
}

void HealthBar::Dead() {
    FillTo(0.5f, true);
}

void HeadshotUI::ShowHeadshotUI() {
    Platform::SceneObject* sprite = headshotSprite.get();
    if (!sprite) return;
    sprite->SetActive(true);
    if (auto* player = sprite->GetComponent<Platform::SingleClipPlayer>()) {
        player->Rewind();
        player->Play();
    }
    // The callback holds a Ref, not the raw pointer, so a picture destroyed within the 1.5 s is
    // skipped.
    Platform::Ref<Platform::SceneObject> hide = sprite;
    Platform::TweenEngine::Current()
        .DelayedCall(1.5f,
                     [hide] {
                         if (hide) hide->SetActive(false);
                     })
        .SetTarget(this);
}
