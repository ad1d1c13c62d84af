#pragma once
// The gameplay screen's night-vision switch. Switched on, it hides the level's global atmosphere
// volume. The switch unlocks for good from the second level on; the first time it is available a
// pointing finger draws attention to it until the player uses it once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"

namespace Platform {
class Toggle;
}

class NightVisionTutorial : public Platform::Component {
  public:
    Platform::Ref<Platform::SceneObject> tutorialFinger;  // with a single-clip animation

    // Shows the finger until `targetToggle` changes. Starting it again replaces the listener.
    void NVTutorial(Platform::Toggle* targetToggle);
    // The argument (the switch's new value) is unused.
    void NVTutorialCompleted(bool isTutorial);

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    Platform::Ref<Platform::Toggle> toggle;
};

class Nightvision : public Platform::Component {
  public:
    // Each level carries its own atmosphere volume, an object of this name; it is found again on
    // every level change.
    static constexpr std::string_view kVolumeName = "Global Volume";

    Platform::Ref<Platform::SceneObject> globalVolume;
    Platform::Ref<Platform::SceneObject> backGround;
    Platform::Ref<NightVisionTutorial> NVTutorial;

    void OnLevelChanged();
    // Bound to the switch's value change.
    void UserToggle(bool toggle);
    void ChangedToggleObject(bool active);
    // Unlocks the switch from the next level set-up on; for binding to a control.
    void SetEnabledNigthVision();

    void Start() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override;

  private:
    bool _subscribed = false;
};

// The named volume under `level`, or null.
Platform::SceneObject* FindGlobalVolume(Platform::SceneObject& level);
std::vector<std::string> CheckNightvision(const Nightvision& nightvision);
void RegisterNightvisionActions();
