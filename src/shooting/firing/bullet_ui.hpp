#pragma once
// The magazine display: a row of bullet icons; a shot sends the front one out and the row closes
// up, a reload puts every icon back.
#include <string>
#include <vector>

#include "platform/animation/clip_transition.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"

class BulletUI : public Platform::Component {
  public:
    Platform::Ref<Platform::SceneObject> parent;  // the layout holder of the icons
    std::vector<Platform::Ref<Platform::Image>> bullets;
    std::vector<Platform::Vector3> startPositions;  // slot i of the row
    std::vector<Platform::Ref<Platform::Image>> currentBullets;
    Platform::ClipTransition bulletOutClip;

    // Shown unless the level is a bonus level, the minigun is equipped or ammunition is unlimited.
    bool IsActive() const;
    void OnLevelChanged();
    void ResetAllBullets(int targetBulletSize);
    void LostBullet();

    void OnDestroy() override { _seq.Kill(); }
    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("parent", parent);
        v("bullets", bullets);
        v("startPositions", startPositions);
        v("bulletOutClip", bulletOutClip);
    }

  private:
    Platform::Sequence _seq;
};

// Authoring problems: every icon needs its slot.
std::vector<std::string> CheckBulletUI(const BulletUI& ui);
