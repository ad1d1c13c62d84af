#pragma once
// A picture: a sprite (by name in the content's sprite set) tinted by the colour. A filled image
// shows the fillAmount fraction of its sprite, from 0 (nothing) to 1 (all).
#include <memory>
#include <string>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/render/material.hpp"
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
    // The authored material, shared by every image that names it; null for none.
    Material* sharedMaterial() const { return material_.get(); }
    // Names another shared material; the image's own copy is made again from it at next use.
    void SetMaterial(Material* shared) {
        material_ = shared;
        instance_.reset();
    }
    // This image's own copy of its material, made at first use, so that changing it (a scrolling
    // texture) leaves the shared asset and the other images alone; null when none is authored.
    Material* material();

    void Reflect(FieldVisitor& v) override;

  private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    Ref<Material> material_;
    std::unique_ptr<Material> instance_;
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::ImageType, "Simple", "Sliced", "Tiled", "Filled");
