#pragma once
// A level's rats in visiting order: the groups the aim camera travels to, and the operations
// that show, hide, outline and re-animate them.
#include <string>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/look/rotate_clamps.hpp"
#include "targets/bonus/bonus_level_contoller.hpp"

struct Targets {
    Platform::Ref<Platform::Transform> target;  // the camera's stand point
    float duration = 0.0f;                      // seconds of the camera move
    int mouseCount = 0;                         // rats of the group still alive
    RotateClamps rotateClamps;
    std::vector<Platform::Ref<Platform::SceneObject>> mouseList;

    template <class V>
    void Reflect(V& v) {
        v("target", target);
        v("duration", duration);
        v("mouseCount", mouseCount);
        v("rotateClamps", rotateClamps);
        v("mouseList", mouseList);
    }
};

class LevelScenario : public Vantor::Helpers::SingletonS<LevelScenario> {
  public:
    std::vector<Targets> targetsList;
    Platform::Ref<BonusLevelContoller> bonusLevelContoller;

    // Dead rats are never shown again.
    void SetIndexMouseActivity(bool isActive, int targetIndex);
    void SetAllMouseActivity(bool isActive, bool isExceptional, int exceptionIndex);
    void SetAllOutlineActivity(bool isActive);
    void SetIndexOutlineActivity(bool isActive, int targetIndex);
    // Re-animates the living rats of the group shown last (of every group before any was shown),
    // so that a kill always counts against the group it belongs to.
    void RandomAllMoussePlayAnim();

    // The group the camera made visible last; -1 before the first.
    int shownGroup() const { return _shownGroup; }

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override {
        SingletonS::Reflect(v);
        v("targetsList", targetsList);
        v("bonusLevelContoller", bonusLevelContoller);
    }

  private:
    int _shownGroup = -1;
};

// Authoring problems of a scenario: no group, or a group without a rat (it could never be cleared).
std::vector<std::string> CheckLevelScenario(const LevelScenario& scenario);
