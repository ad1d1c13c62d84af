#include "platform/ui/image.hpp"

namespace Platform {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite_);
    v("type", type_);
    v("fillAmount", fillAmount_);
}

}  // namespace Platform
