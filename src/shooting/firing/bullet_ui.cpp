/*
 * Drives a row of magazine icons from two lists: the authored one, and the working copy of those
 * still to be spent. A reset rebuilds the row and refills the working list; each shot then takes
 * its front entry and slides the rest forward. A shot has nothing to remove until a reset has
 * filled that list.
 */
#include "shooting/firing/bullet_ui.hpp"

#include "framework/level/level_brain.hpp"
#include "platform/animation/animation_controller.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/tween/transform_tweens.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

// Time zero lets an icon whose clip has already run play it again on a later shot.
void PlayOut(Platform::Image& icon, const Platform::ClipTransition& clip, bool stopAtOnce) {
    auto* player = icon.GetComponent<Platform::AnimationPlayer>();
    if (!player || !clip.clip) return;
    Platform::PlayOptions options;
    options.speed = clip.speed;
    options.time = 0.0f;
    player->Play(*clip.clip, options);
    if (stopAtOnce) player->Stop(*clip.clip);
}

void SetAnimator(Platform::Image& icon, bool on) {
    if (auto* animator = icon.GetComponent<Platform::AnimationController>()) animator->SetEnabled(on);
}

}  // namespace

// A missing singleton, level or gun doesn't hide the display: each test only counts when its whole
// chain of pointers exists.
bool BulletUI::IsActive() const {
    auto* level = Vantor::Core::Level::LevelBrain::Instance().get();
    if (level && level->currentLevel &&
        level->currentLevel->levelType == Vantor::Core::Level::LevelType::Bonus)
        return false;
    auto* weapons = WeaponsBrain::Instance().get();
    if (weapons && weapons->currentGun && weapons->currentGun->gunName == "minigun") return false;
    auto* camera = CameraMove::Instance().get();
    return !(camera && camera->unlimitedAmmo);
}

void BulletUI::OnLevelChanged() {
    // The icons' states and the list of those left are made with the level, not at its first
    // reload of the gun.
    currentBullets.reserve(bullets.size());
    for (const auto& icon : bullets)
        if (auto* player = icon ? icon->GetComponent<Platform::AnimationPlayer>() : nullptr;
            player && bulletOutClip.clip)
            player->GetOrCreateState(*bulletOutClip.clip);
    Platform::SceneObject* holder = parent.get();
    if (!holder || !holder->parent()) return;
    holder->parent()->SetActive(IsActive());
}

// Hides surplus icons by alpha instead of deactivating them: with 8 icons and a target of 5, icons
// 0 to 4 turn white and 5 to 7 fully transparent. Each icon returns to its holder first, because
// the sibling index and local position set next are relative to that parent.
void BulletUI::ResetAllBullets(int targetBulletSize) {
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        Platform::Image* icon = bullets[i].get();
        if (!icon) continue;
        if (parent) icon->gameObject().SetParent(parent.get(), false);
        icon->gameObject().SetSiblingIndex(static_cast<int>(i));
        if (i < startPositions.size()) icon->transform().SetLocalPosition(startPositions[i]);
        icon->transform().SetLocalRotation(Platform::Quaternion::identity());
        icon->SetColor(static_cast<int>(i) >= targetBulletSize ? Platform::Color{0, 0, 0, 0}
                                                               : Platform::Color{1, 1, 1, 1});
        SetAnimator(*icon, false);
        PlayOut(*icon, bulletOutClip, true);
    }
    currentBullets = bullets;
}

// With three icons left, the first leaves and the other two move to slots 0 and 1, since slots are
// matched by position in the shortened list.
void BulletUI::LostBullet() {
    if (!IsActive() || currentBullets.empty()) return;
    if (Platform::Image* icon = currentBullets.front().get()) {
        icon->gameObject().SetParent(&gameObject(), true);
        SetAnimator(*icon, true);
        PlayOut(*icon, bulletOutClip, false);
    }
    currentBullets.erase(currentBullets.begin());

    // Finishing the previous slide first puts its icons on their slots, so fast shots don't start
    // from half-made moves.
    _seq.Complete();
    _seq = Platform::TweenEngine::Current().NewSequence(this);
    for (std::size_t i = 0; i < currentBullets.size() && i < startPositions.size(); ++i)
        if (Platform::Image* icon = currentBullets[i].get())
            _seq.Join(Platform::LocalMoveTo(icon->transform(), startPositions[i], 0.1f));
}

// Spare positions are accepted. Too few are reported, because a reset leaves an icon without a
// slot wherever it stands.
std::vector<std::string> CheckBulletUI(const BulletUI& ui) {
    if (ui.startPositions.size() >= ui.bullets.size()) return {};
    return {"the magazine display has " + std::to_string(ui.bullets.size()) + " icons but " +
            std::to_string(ui.startPositions.size()) + " start positions"};
}
