#pragma once
// A picture: a sprite (by name in the content's sprite set) tinted by the colour. A filled image
// shows the fillAmount fraction of its sprite, from 0 (nothing) to 1 (all).
#include <string>

#include "platform/core/reflect.hpp"
#include "platform/ui/graphic.hpp"

namespace Platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image final : public Graphic {
  public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view name) { sprite_.assign(name); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Always within [0, 1]; writes are clamped.
    float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

    void Reflect(FieldVisitor& v) override;

  private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ImageType, "Simple", "Sliced", "Tiled", "Filled");
