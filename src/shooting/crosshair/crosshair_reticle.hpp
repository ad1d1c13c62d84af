#pragma once
// The crosshair: four lines around a gap and a centre dot, redrawn every frame from values the
// aim camera and the firing code write. It switches itself off while the sniper is equipped,
// which aims through its own sight.
#include <string>
#include <vector>

#include "framework/core/singleton.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

// A crosshair look for authoring.
class PresetData : public Platform::Asset {
  public:
    float size = 30.0f;
    int width = 2;
    int height = 10;
    int rotation = 0;
    int centerPointWidth = 4;
    Platform::Color color = Platform::Color::white();

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Asset::Reflect(v);
        v("size", size);
        v("width", width);
        v("height", height);
        v("rotation", rotation);
        v("centerPointWidth", centerPointWidth);
        v("color", color);
    }
};

class CrosshairReticle : public Vantor::Helpers::Singleton<CrosshairReticle> {
  public:
    // Top, bottom, left, right line, centre dot.
    static constexpr std::size_t kImageCount = 5;

  private:
    Platform::Ref<Platform::RectTransform> reticle;
    std::vector<Platform::Ref<Platform::Image>> sprites;

  public:
    float size = 30.0f;
    int width = 2;
    int height = 10;
    int rotation = 0;
    bool lines = true;
    bool topLine = true;
    bool centerPoint = true;
    float centerPointWidth = 4.0f;
    Platform::Color color = Platform::Color::white();
    bool isOff = false;

    // Fades the alpha out (true) or in over 0.15 s; a new fade replaces the running one.
    void Fade(bool isFade);
    void Off();
    void ON();
    void PresetPlay(const PresetData& newPreset, float duration);

    const std::vector<Platform::Ref<Platform::Image>>& Sprites() const { return sprites; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Singleton::Reflect(v);
        v("size", size);
        v("width", width);
        v("height", height);
        v("rotation", rotation);
        v("lines", lines);
        v("topLine", topLine);
        v("centerPoint", centerPoint);
        v("centerPointWidth", centerPointWidth);
        v("color", color);
    }

  private:
    void SetSpritesActive(bool active);
    Platform::Tween _fade;
    std::vector<Platform::Tween> _preset;
};

// Authoring problems: the widget needs its five images active from the start.
std::vector<std::string> CheckCrosshairReticle(const CrosshairReticle& crosshair);
