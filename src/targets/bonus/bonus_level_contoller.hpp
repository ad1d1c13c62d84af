#pragma once
// A bonus level's clock and end. The first countdown drains the timer bar from full to half; when
// it runs out the game stops for the extra-time offer: an advertisement buys 45 seconds more (a
// yellow bar from full to empty), declining ends the level. A bonus level always ends as a win,
// from whichever cause comes first: every rat dead, the offer declined, the extra time gone.
//
// It ends once. From then on every entry point is a no-op and the aim camera's end latch is set,
// so bullets still in flight count nothing; the timer tween dies with the controller and an
// advertisement's result arriving after it is dropped.
#include "ads/ads_brain.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"

class BonusLevelContoller : public Platform::Component {
  public:
    int bonusLevelTime = 30;     // seconds of the first countdown
    int currCountdownValue = 0;  // seconds of the countdown started last
    Platform::Tween _timerTweener;
    int leftCountDown = 0;  // seconds of the extra time, once granted
    static constexpr int kExtraTimeSeconds = 45;

    // The first gameplay frame of the level: the first countdown starts.
    void StartX();
    void StartCountdown(int countdownValue);
    // The first countdown ran out: the offer of more time, the game held in the cut-scene state.
    void OnAmmoOut();
    // The offer's buttons (the screen controller forwards them).
    virtual void OutOfAmmoClaimed();
    virtual void OutOfAmmoRejected();
    // The advertisement was watched: 45 seconds more in gameplay.
    void AfterClaimAds();
    // The end from any cause; the aim camera calls it when the last group is cleared.
    virtual void LevelEndOffer();
    // Declares the level won, without the ordinary level's pause.
    void LevelEnd();

    bool IsEnded() const { return _ended; }
    // The offer is up: time ran out and no answer has come yet.
    bool IsOutOfTime() const { return _outOfTime; }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("bonusLevelTime", bonusLevelTime);
    }

  private:
    void ShowTimer(bool visible);
    void SetFill(float amount);
    void SetFillColor(Platform::Color color);
    void ShowOutOfTimePanel(bool visible);

    bool _started = false;
    bool _outOfTime = false;
    bool _ended = false;
    RewardedRequest _extraTimeAd;
};
