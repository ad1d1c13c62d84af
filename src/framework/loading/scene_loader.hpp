#pragma once
// The loading screen: loads the game scene in the background and fills a progress bar. The bar
// runs at most one unit per second, so it takes at least 0.9 s even for an instant load, and the
// game scene activates only once the bar has caught up.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/image.hpp"

namespace Platform {
class SceneLoadOperation;
}

class SceneLoader : public Platform::Component {
  public:
    static constexpr const char* kGameSceneName = "SampleScene";

    Platform::Ref<Platform::Image> targetFillImage;

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("targetFillImage", targetFillImage);
    }

    // The progress shown on the bar, 0 to 1.
    float shownProgress() const { return shownProgress_; }

  private:
    Platform::Routine LoadAsync();
    void SetFill(float value);

    std::shared_ptr<Platform::SceneLoadOperation> operation_;
    float shownProgress_ = 0.0f;
};
