#pragma once
// Paged horizontal card lists. The pages are the children of the content object the menu sits on;
// the scroll bar's value (0 to 1) is the scroll position. Page i of n sits at i / (n - 1) and owns
// the open band half a step either side of it, so a position exactly between two pages belongs to
// neither. A lone page sits at 0 and owns every position.
//
// SwipeMenu snaps to the page under the last held position, lights that page's indicator, selects
// its card on the store screen and turns pages on request. The two variants drive other scroll
// views: SwipeMenuHorizontal snaps and lights indicators, SwipeMenuVertical only snaps.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scrollbar.hpp"

namespace SwipePages {

// Position of page `index` of `count`.
float Position(int index, int count);
// The page whose band holds `position`, or -1 (no pages, or on a band edge).
int PageAt(float position, int count);
// Whether the primary pointer (mouse button 0 or the first touch) is held.
bool PointerHeld();

}  // namespace SwipePages

// The card a page shows: selecting it selects that catalogue entry on the store screen.
class StoreAssetSetter : public Platform::Component {
  public:
    std::string assetName;

    void SetAsset();

    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("assetName", assetName);
    }
};

class SwipeMenu : public Platform::Component {
  public:
    Platform::Ref<Platform::Scrollbar> scrollBar;
    bool isSwiping = false;  // a page turn is animating

  private:
    float _scrollPos = 0.0f;

  public:
    std::vector<float> pos;
    std::vector<Platform::Ref<StoreAssetSetter>> assetSetters;  // page i's card, kept in step with the pages
    Platform::Ref<Platform::Transform> pagePoints;

    // One page towards page 0 (left) or away from it; ignored while a turn animates and at either end.
    void Swipe(bool isLeft);

    float ScrollPos() const { return _scrollPos; }
    // The page under the scroll position, -1 for none.
    int CurrentPage() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("scrollBar", scrollBar);
        v("pagePoints", pagePoints);
    }

  private:
    int PageCount() const;
    void FindSetters();
    StoreAssetSetter* SetterOf(int page);
    Platform::Tween turn_;
};

class SwipeMenuHorizontal : public Platform::Component {
  public:
    Platform::Ref<Platform::Scrollbar> scrollBar;

  private:
    float _scrollPos = 0.0f;

  public:
    std::vector<float> pos;
    Platform::Ref<Platform::Transform> pagePoints;

    void Update() override;
    void OnDisable() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("scrollBar", scrollBar);
        v("pagePoints", pagePoints);
    }
};

class SwipeMenuVertical : public Platform::Component {
  public:
    Platform::Ref<Platform::Scrollbar> scrollBar;

  private:
    float _scrollPos = 0.0f;

  public:
    std::vector<float> pos;

    void Update() override;
    void OnDisable() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("scrollBar", scrollBar);
    }
};

// One store tab: its button, its name plate, its cards and their swipe menu.
struct StoreUIPanel {
    std::string panelName;
    Platform::Ref<Platform::Image> panelSwitchImage;
    Platform::Ref<Platform::Image> panelNameImage;
    Platform::Ref<Platform::SceneObject> panelScrollParent;
    Platform::Ref<Platform::SceneObject> panelBadgeObject;
    Platform::Ref<SwipeMenu> panelSwipe;

    // Opening hides the tab's badge (only the badge checks show it again); an open tab takes no
    // clicks; the cards show while the panel is open.
    void Toggle(bool newState);

    template <class V>
    void Reflect(V& v) {
        v("panelName", panelName);
        v("panelSwitchImage", panelSwitchImage);
        v("panelNameImage", panelNameImage);
        v("panelScrollParent", panelScrollParent);
        v("panelBadgeObject", panelBadgeObject);
        v("panelSwipe", panelSwipe);
    }
};
