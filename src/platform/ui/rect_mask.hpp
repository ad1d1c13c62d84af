#pragma once
// Clips its subtree to its own rectangle: elements outside it are not drawn and catch no rays
// there (a scroll view's viewport).
#include "platform/core/component.hpp"

namespace Platform {

class RectMask final : public Component {
  public:
    void Awake() override;
};

}  // namespace Platform
