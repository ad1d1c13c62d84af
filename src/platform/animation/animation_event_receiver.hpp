#pragma once
// Components that react to authored animation events by name derive from this interface as well
// as from Component. Every enabled receiver on the animated object gets every authored event of
// its players (timed events and a clip's named end event), in component order.
namespace Platform {

struct AnimationEvent;

class AnimationEventReceiver {
  public:
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

  protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace Platform
