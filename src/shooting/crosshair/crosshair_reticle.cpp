/*
 * Keeps the crosshair's look in plain fields such as size, color and width, and copies them to the
 * images in Update. Fade and PresetPlay change those fields through tweens, and other code may
 * write them directly, so the last write before Update is what shows. Start must run first, since
 * it gathers the images, whose order decides which one is which line. While the sniper is equipped
 * Update keeps the images switched off and skips the copying.
 */
#include "shooting/crosshair/crosshair_reticle.hpp"

#include <functional>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "shooting/weapons/weapons_brain.hpp"

namespace {

// The one place this file reaches the tween engine.
Platform::TweenEngine& Tweens() {
    return Platform::TweenEngine::Current();
}

bool SniperEquipped() {
    WeaponsBrain* weapons = WeaponsBrain::Instance().get();
    return weapons && weapons->currentGun && weapons->currentGun->gunName == "sniper";
}

// Images that are active when the widget's tree is: in a template, those whose objects are all
// switched on; in a scene, those active in the hierarchy.
void CollectActiveImages(const Platform::SceneObject& object, std::vector<Platform::Image*>& out) {
    // An inactive object hides its whole branch. The rest is visited parent first, then children
    // in order, which fixes the indices Update relies on.
    if (!object.activeSelf()) return;
    object.GetComponents(out);
    for (int i = 0; i < object.childCount(); ++i) CollectActiveImages(*object.child(i), out);
}

}  // namespace

void CrosshairReticle::Start() {
    reticle = GetComponent<Platform::RectTransform>();
    sprites.clear();
    std::vector<Platform::Image*> found;
    CollectActiveImages(gameObject(), found);
    for (Platform::Image* image : found) sprites.emplace_back(image);
    // With too few images Update still sets the overall size and the colour but skips the layout
    // of lines and centre.
    if (sprites.size() < kImageCount)
        Platform::Log::Error("[CrosshairReticle] Expected " + std::to_string(kImageCount) +
                             " active images, found " + std::to_string(sprites.size()) + ".");
}

void CrosshairReticle::OnDestroy() {
    _fade.Kill();
    for (auto& t : _preset) t.Kill();
}

// True fades out and false fades in, over 0.15 s. The tween writes the whole colour, so a change
// of red, green or blue made meanwhile is overwritten on the way to the values read here.
void CrosshairReticle::Fade(bool isFade) {
    _fade.Kill();
    const Platform::Color end{color.r, color.g, color.b, isFade ? 0.0f : 1.0f};
    _fade = Tweens()
                .To([this] { return color; }, [this](Platform::Color c) { color = c; }, end, 0.15f)
                .SetTarget(this);
}

void CrosshairReticle::SetSpritesActive(bool active) {
    for (const auto& image : sprites) {
        Platform::Image* img = image.get();
        // The widget's own object keeps running: it is what switches the crosshair back on.
        if (!img || &img->gameObject() == &gameObject()) continue;
        img->gameObject().SetActive(active);
    }
}

void CrosshairReticle::Off() {
    isOff = true;
    SetSpritesActive(false);
}

void CrosshairReticle::ON() {
    isOff = false;
    SetSpritesActive(true);
}

void CrosshairReticle::PresetPlay(const PresetData& p, float duration) {
    // Tweens of an earlier preset are dropped so that two do not write the same field.
    for (auto& t : _preset) t.Kill();
    _preset.clear();
    auto& tweens = Tweens();
    _preset.push_back(
        tweens.To([this] { return width; }, [this](int x) { width = x; }, p.width, duration).SetTarget(this));
    _preset.push_back(tweens.To([this] { return height; }, [this](int x) { height = x; }, p.height, duration)
                          .SetTarget(this));
    _preset.push_back(
        tweens.To([this] { return size; }, [this](float x) { size = x; }, p.size, duration).SetTarget(this));
    _preset.push_back(
        tweens.To([this] { return rotation; }, [this](int x) { rotation = x; }, p.rotation, duration)
            .SetTarget(this));
    // Tweened as a whole number: a starting width of 4.7 is read as 4.
    _preset.push_back(tweens
                          .To([this] { return static_cast<int>(centerPointWidth); },
                              [this](int x) { centerPointWidth = static_cast<float>(x); }, p.centerPointWidth,
                              duration)
                          .SetTarget(this));
    _preset.push_back(
        tweens.To([this] { return color; }, [this](Platform::Color c) { color = c; }, p.color, duration)
            .SetTarget(this));
}

void CrosshairReticle::Update() {
    const bool sniper = SniperEquipped();
    if (isOff) {
        // ON switches the images on without regard to the line and centre flags; Update then goes
        // on, and show hides the unwanted ones in the same frame.
        if (!sniper) ON();
        if (isOff) return;
    } else if (sniper) {
        Off();
        return;
    }

    if (reticle) reticle->SetSizeDelta({size, size});
    for (const auto& image : sprites)
        if (image) image->SetColor(color);
    if (sprites.size() >= kImageCount) {
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        auto sizeOf = [](const Platform::Ref<Platform::Image>& image, Platform::Vector2 s) {
            if (image) image->rectTransform().SetSizeDelta(s);
        };
        // The images come as top, bottom, left, right and centre. The side lines swap the two
        // measures: width 2 and height 10 give 2 by 10 above and below, 10 by 2 at the sides.
        sizeOf(sprites[0], {w, h});
        sizeOf(sprites[1], {w, h});
        sizeOf(sprites[2], {h, w});
        sizeOf(sprites[3], {h, w});
        sizeOf(sprites[4], {centerPointWidth, centerPointWidth});
        auto show = [this](std::size_t i, bool on) {
            Platform::Image* img = sprites[i].get();
            if (img && &img->gameObject() != &gameObject()) img->gameObject().SetActive(on);
        };
        show(0, topLine && lines);
        show(1, lines);
        show(2, lines);
        show(3, lines);
        show(4, centerPoint);
    }
    // An unchanged turn is not written: a write counts as a move of every line below.
    Platform::Transform& t = transform();
    const Platform::Vector3 turn{0.0f, 0.0f, static_cast<float>(rotation)};
    if (!(t.localRotation() == Platform::Quaternion::Euler(turn))) t.SetLocalEulerAngles(turn);
}

// The walk is the one Start uses, so a template is judged by what Start would gather from it. More
// images than needed pass; the extra ones get colour and switching but no layout.
std::vector<std::string> CheckCrosshairReticle(const CrosshairReticle& crosshair) {
    std::vector<Platform::Image*> found;
    CollectActiveImages(crosshair.gameObject(), found);
    if (found.size() >= CrosshairReticle::kImageCount) return {};
    return {"the crosshair needs " + std::to_string(CrosshairReticle::kImageCount) +
            " active images (top, bottom, left, right line, centre dot), found " +
            std::to_string(found.size())};
}
