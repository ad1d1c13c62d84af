#pragma once
// References to shared interface elements of the scene, set by authoring.
#include "framework/core/singleton.hpp"
#include "framework/settings/ui_settings.hpp"
#include "platform/core/scene_object.hpp"

class BulletUI;
class HeadshotUI;
namespace Vantor::Core::UI {
class UITemplate;
}

namespace Vantor::Core::UI {

class UIBrain : public Helpers::Singleton<UIBrain> {
  public:
    Platform::Ref<Platform::Component> goldParticle;  // the interface particle emitter

  private:
    Platform::Ref<Platform::Component> mainCanvas;

  public:
    Platform::Ref<BulletUI> bulletController;
    Platform::Ref<HeadshotUI> headshotUI;
    Platform::Ref<Platform::Transform> laserPoint;
    Platform::Ref<Platform::SceneObject> gameplayStoreButton;
    Platform::Ref<UITemplate> currentTemplate;          // the active screen controller
    Platform::Ref<Platform::Component> timerFillImage;  // the interface image of the bonus countdown

    static Platform::Ref<Core::UISettings> UISettings();
    void InitializeBrain() {}

    void Reflect(Platform::FieldVisitor& v) override;
};

}  // namespace Vantor::Core::UI
