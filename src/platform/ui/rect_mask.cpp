/*
 * Ensures a masking object has a rectangle to clip to.
 */
#include "platform/ui/rect_mask.hpp"

#include "platform/ui/rect_transform.hpp"

namespace Platform {

void RectMask::Awake() {
    RequireRectTransform(gameObject());
}

}  // namespace Platform
