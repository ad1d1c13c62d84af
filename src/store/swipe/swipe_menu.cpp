/*
 * Converts between a scroll bar's value and a page index, and uses the result each frame to settle
 * a card list on one page. While the pointer is held the bar drives `_scrollPos`; after release
 * `_scrollPos` stays put and the bar eases towards the page it picks. `SwipeMenu` also passes that
 * page's card name to the store screen, and a requested turn hands the bar to a tween, with
 * `isSwiping` pausing the per-frame work until it ends.
 */
#include "store/swipe/swipe_menu.hpp"

#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "store/screen/store_ui_brain.hpp"

namespace SwipePages {

// With 5 pages the step is 0.25, so index 3 sits at 0.75. The early return keeps a single page
// from dividing by zero.
float Position(int index, int count) {
    if (count <= 1) return 0.0f;
    return static_cast<float>(index) * (1.0f / static_cast<float>(count - 1));
}

// With 5 pages `half` is 0.125: 0.6 falls inside page 2's band (0.375 to 0.625), while exactly
// 0.625 matches no page.
int PageAt(float position, int count) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    const float half = 0.5f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        const float p = Position(i, count);
        if (position > p - half && position < p + half) return i;
    }
    return -1;
}

bool PointerHeld() {
    return Platform::Input::GetMouseButton(0) || Platform::Input::touchCount() > 0;
}

}  // namespace SwipePages

namespace {

void Recompute(std::vector<float>& pos, int count) {
    if (static_cast<int>(pos.size()) != count) pos.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) pos[static_cast<std::size_t>(i)] = SwipePages::Position(i, count);
}

// Eases the bar a tenth of the way to the page whose band holds `scrollPos`.
void Snap(Platform::Scrollbar& bar, float scrollPos, int count) {
    // The page comes from `scrollPos`, not from the moving bar, so the target holds still while
    // the bar eases. From 0.6 towards 0.5, one call gives 0.59.
    const int page = SwipePages::PageAt(scrollPos, count);
    if (page < 0) return;
    const float value = bar.value();
    bar.SetValue(value + (SwipePages::Position(page, count) - value) * 0.1f);
}

// A page of -1 matches no index, so every dot goes dark.
void LightIndicators(Platform::Transform* points, int page) {
    if (!points) return;
    for (int i = 0; i < points->childCount(); ++i) {
        Platform::Transform* dot = points->GetChild(i);
        if (dot->childCount() > 0) dot->GetChild(0)->gameObject().SetActive(i == page);
    }
}

}  // namespace

void StoreAssetSetter::SetAsset() {
    if (auto store = StoreUIBrain::Instance()) store->ChangeAsset(assetName);
}

int SwipeMenu::PageCount() const {
    return transform().childCount();
}

int SwipeMenu::CurrentPage() const {
    return SwipePages::PageAt(_scrollPos, PageCount());
}

void SwipeMenu::Awake() {
    FindSetters();
}

void SwipeMenu::FindSetters() {
    const int count = PageCount();
    // Pages without a setter keep a null slot, so slot numbers still match page numbers.
    assetSetters.assign(static_cast<std::size_t>(count), nullptr);
    for (int i = 0; i < count; ++i)
        assetSetters[static_cast<std::size_t>(i)] = transform().GetChild(i)->GetComponent<StoreAssetSetter>();
}

// Slot i must hold page i's card whatever pages came, went or moved since creation: a stale list
// would select another card than the one whose dot is lit.
StoreAssetSetter* SwipeMenu::SetterOf(int page) {
    const auto slot = static_cast<std::size_t>(page);
    Platform::SceneObject& card = transform().GetChild(page)->gameObject();
    // Stale means the slot is past the end, holds another page's setter, or is empty although the
    // card now has one.
    const bool stale = slot >= assetSetters.size() ||
                       (assetSetters[slot] ? &assetSetters[slot]->gameObject() != &card
                                           : card.GetComponent<StoreAssetSetter>() != nullptr);
    if (stale) FindSetters();
    return assetSetters[slot].get();
}

void SwipeMenu::Update() {
    // During a turn the tween owns the bar; snapping here would pull it back to the old page.
    if (isSwiping || !scrollBar) return;
    const int count = PageCount();
    Recompute(pos, count);
    if (SwipePages::PointerHeld())
        _scrollPos = scrollBar->value();
    else
        Snap(*scrollBar, _scrollPos, count);
    const int page = SwipePages::PageAt(_scrollPos, count);
    LightIndicators(pagePoints.get(), page);
    if (page < 0) return;
    // Runs each frame a page is current, not just when it changes, so the store receives the same
    // name repeatedly.
    if (StoreAssetSetter* setter = SetterOf(page)) setter->SetAsset();
}

void SwipeMenu::Swipe(bool isLeft) {
    if (isSwiping || !scrollBar) return;
    isSwiping = true;
    _scrollPos = scrollBar->value();
    const int count = PageCount();
    const int page = SwipePages::PageAt(_scrollPos, count);
    // No current page must stay -1: adding 1 would give 0 and turn to the first page.
    const int target = page < 0 ? -1 : page + (isLeft ? -1 : 1);
    if (target < 0 || target >= count) {
        isSwiping = false;
        return;
    }
    Platform::Ref<Platform::Scrollbar> bar = scrollBar;
    turn_ = Platform::TweenEngine::Current()
                .Value(bar->value(), SwipePages::Position(target, count), 0.1f,
                       [bar](float v) {
                           if (bar) bar->SetValue(v);
                       })
                .SetEase(Platform::Ease::Linear)
                .SetTarget(this)
                .OnComplete([this] {
                    // Without this the next `Update` would snap back to the page the turn started
                    // from.
                    if (scrollBar) _scrollPos = scrollBar->value();
                })
                // Killed or finished, the menu takes input again.
                .OnKill([this] { isSwiping = false; });
}

// Both values are reset together; a leftover `_scrollPos` would ease the bar back to the old page
// once updates resume.
void SwipeMenu::OnDisable() {
    if (scrollBar) scrollBar->SetValue(0.0f);
    _scrollPos = 0.0f;
}

void SwipeMenuHorizontal::Update() {
    if (!scrollBar) return;
    const int count = transform().childCount();
    Recompute(pos, count);
    if (SwipePages::PointerHeld())
        _scrollPos = scrollBar->value();
    else
        Snap(*scrollBar, _scrollPos, count);
    LightIndicators(pagePoints.get(), SwipePages::PageAt(_scrollPos, count));
}

void SwipeMenuHorizontal::OnDisable() {
    if (scrollBar) scrollBar->SetValue(0.0f);
    _scrollPos = 0.0f;
}

void SwipeMenuVertical::Update() {
    if (!scrollBar) return;
    const int count = transform().childCount();
    Recompute(pos, count);
    if (SwipePages::PointerHeld()) {
        _scrollPos = scrollBar->value();
        // While held, the bar is left to the pointer; easing starts on release.
        return;
    }
    Snap(*scrollBar, _scrollPos, count);
}

void SwipeMenuVertical::OnDisable() {
    if (scrollBar) scrollBar->SetValue(0.0f);
    _scrollPos = 0.0f;
}

// Parts that are not set are skipped, and closing leaves the badge as it was.
void StoreUIPanel::Toggle(bool newState) {
    if (newState && panelBadgeObject) panelBadgeObject->SetActive(false);
    if (panelSwitchImage) panelSwitchImage->SetRaycastTarget(!newState);
    if (panelScrollParent) panelScrollParent->SetActive(newState);
}
