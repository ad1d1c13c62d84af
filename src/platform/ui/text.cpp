/*
 * Lists the label's fields by name after those of its Graphic base.
 */
#include "platform/ui/text.hpp"

#include "platform/core/reflect.hpp"

namespace Platform {

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("richText", richText_);
}

}  // namespace Platform
