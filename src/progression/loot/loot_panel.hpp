#pragma once
// The loot chest that opens after every twelfth win: it reveals the next prize of a rotation, and
// the player takes it by watching a rewarded advertisement or declines it. A declined prize stays
// in the rotation; the rotation moves on by one per chest either way.
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_brain.hpp"
#include "framework/core/singleton.hpp"
#include "platform/animation/animation_clip.hpp"
#include "platform/animation/animation_player.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particle.hpp"
#include "progression/loot/loot_panel_prizes.hpp"
#include "progression/saved_keys.hpp"

namespace Vantor::Core::UI {
class UITemplate;
}

class LootPanel : public Vantor::Helpers::Singleton<LootPanel> {
  public:
    using UITemplate = Vantor::Core::UI::UITemplate;

    std::vector<LootPanelPrizes> prizes;  // the rotation, in order
    LootPanelPrizes coinPrize;            // once every listed prize has been given
    Platform::Ref<Platform::SceneObject> parent;
    Platform::Ref<Platform::Image> closeButton;
    Platform::Ref<Platform::Button> claimButton;
    Platform::Ref<Platform::Image> prizeImage;
    Platform::Ref<Platform::Text> percentText;
    Platform::Ref<Platform::AnimationPlayer> prizeImageAnimator;
    Platform::Ref<Platform::AnimationPlayer> chestAnimator;
    Platform::Ref<Platform::AnimationClip> prizeClip;
    Platform::Ref<Platform::AnimationClip> openChestClip;
    Platform::Ref<Platform::UIParticle> particle;
    bool isAnimCompleted = false;
    std::optional<LootPanelPrizes> currentPrize;
    Platform::Ref<UITemplate> template_;  // the screen controller that opened the panel

    static constexpr std::string_view KEY_TARGETPRIZEINDEX = ProgressionKeys::targetPrizeIndex;
    static int TargetPrizeIndex();
    static void SetTargetPrizeIndex(int value);

    // Chooses the prize and plays the reveal.
    void Execute(const Platform::Ref<UITemplate>& screen);
    void AnimCompleted();
    void Claim();
    void ClosePanel(bool isClaimed);
    void DisablePanel();

    // The prize the next chest shows, without moving the rotation. Stores the rotation position
    // taken into [0, count).
    const LootPanelPrizes& ChoosePrize();
    // An advertisement asked for by Claim is on its way.
    bool IsClaimPending() const;

    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    void SetPercent(int percent);
    void CancelClaim();
    // The prize was captured when the claim was made: a panel closed and opened again in the
    // meantime must not change what the advertisement pays for.
    void OnClaimRewarded(const LootPanelPrizes& prize);

    Platform::Sequence _seq;
    Platform::Sequence _seq2;
    Platform::Tween closeFade_;
    RewardedRequest claimRequest_;
    bool isOpen_ = false;
};
