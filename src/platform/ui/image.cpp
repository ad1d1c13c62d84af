/*
 * Lists an image's stored fields and clones its material lazily.
 */
#include "platform/ui/image.hpp"

namespace Platform {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite_);
    v("type", type_);
    v("fillAmount", fillAmount_);
    v("material", material_);
}

Material* Image::material() {
    if (!material_) return nullptr;
    // Later calls return this clone until SetMaterial drops it.
    if (!instance_) instance_ = material_->Clone();
    return instance_.get();
}

}  // namespace Platform
