#pragma once
// The teaching level's hand hints: tap and hold while no finger is down, drag while the finger is
// down and the aim is off every rat, release once the aim is on a rat. The first time gameplay is
// left (pause, store, the level's end, an offer) the hints retire for good.
#include <string>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/raycast_hit.hpp"

class Tutorial : public Platform::Component {
  public:
    enum Hint { TapAndHold = 0, Drag = 1, Release = 2 };

    Platform::Ref<Platform::AnimationClip> TapAndAimAnim;
    Platform::Ref<Platform::AnimationClip> DragToAimAnim;
    Platform::Ref<Platform::AnimationClip> ReleaseToShotAnim;
    Platform::RaycastHit pointInfo;
    std::vector<Platform::Ref<Platform::SceneObject>> tutorialStateList;

    // Every physics step of gameplay.
    void TutorialStateChanger();
    void OnTutorialCompleted();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    void Show(int hint, const Platform::Ref<Platform::AnimationClip>& clip);
    bool _subscribed = false;
    int _ratMask = 0;
};

// Authoring problems: three hint objects, none unset, and the three hand clips.
std::vector<std::string> CheckTutorial(const Tutorial& tutorial);
