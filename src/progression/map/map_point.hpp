#pragma once
// One numbered point of a map page: its "reached" mark and the line that leaves it towards the
// next point.
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

class MapPoint : public Platform::Component {
  public:
    Platform::Ref<Platform::Image> defaultImage;
    Platform::Ref<Platform::Image> reachedImage;  // hidden by scale 0
    Platform::Ref<Platform::Image> lineImage;     // its fill shows the way to the next point
    Platform::Ref<Platform::Text> numberText;
    bool isdaily = false;  // the point waits for the daily-reward panel

    bool isStore() const;

    // "Bonus" for a bonus level, else the level number; reached or empty, without animation.
    void TogglePointDirectly(bool newState, int levelNum);
    void TogglePointerImage(bool newState, bool directly);
    // Marks the point and fills its line (to 0.6 only while a daily panel holds it).
    void ReachPoint();
    void ContinueLine();
    void ContinuePoint();

    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("defaultImage", defaultImage);
        v("reachedImage", reachedImage);
        v("lineImage", lineImage);
        v("numberText", numberText);
        v("isdaily", isdaily);
    }

  private:
    void Pop(float wait);
    void SetMark(float scale);
    void SetLine(float fill);
    // A new animation of the line or the mark replaces the one running: a page rebuilt while an
    // earlier opening still animates must not be overwritten by it.
    void StopLine();
    void StopMark();

    Platform::Tween _lineSeq;
    Platform::Sequence _pointImageSequence;
};
