#pragma once
// The hands: the equipped weapon's shoot, reload, walk and idle clips, and the reload timing.
#include <string>
#include <vector>

#include "platform/animation/animation_player.hpp"
#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"

class HandAnimation : public Platform::Component {
  public:
    Platform::ClipTransition shootClip;
    Platform::ClipTransition reloadClip;
    Platform::ClipTransition idleClip;
    Platform::ClipTransition walkClip;
    bool isReload = false;

    void Initialize();
    void ShootAnim();
    void WalkAnim();
    void IdleAnim();
    // The reload ends after 0.7 of the reload clip's length.
    void ReloadAnimation();
    void OnEndReload();
    void DestroyAllClips();

    void Awake() override;
    void OnDestroy() override { _reloadEnd.Kill(); }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("shootClip", shootClip);
        v("reloadClip", reloadClip);
        v("idleClip", idleClip);
        v("walkClip", walkClip);
        v("player", _player);
    }

  private:
    Platform::AnimationPlayer* Player();
    void PlayFromStart(const Platform::ClipTransition& clip);
    void ShowLaser(bool on);
    Platform::Ref<Platform::AnimationPlayer> _player;
    Platform::Tween _reloadEnd;
};

class GunData;
// Authoring problems of a weapon's hand clips: its reload needs a clip with a length, or the
// reload would end in the frame it starts.
std::vector<std::string> CheckReloadClip(const GunData& gun);
