#pragma once
// Where the look control reads its input from: the look pad, when the scene has one.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "shooting/look/fp_lookpad.hpp"

struct Inputs {
    static Platform::Ref<FP_Lookpad> lookPad() { return FP_Lookpad::Instance(); }
    template <class V>
    void Reflect(V&) {}
};

class FP_Input : public Platform::Component {
  public:
    Inputs mobileInputs;

    // The look pad's movement of this frame in pixels; zero without a look pad.
    Platform::Vector2 LookInput() const;

    void Reflect(Platform::FieldVisitor& v) override {
        Platform::Component::Reflect(v);
        v("mobileInputs", mobileInputs);
    }
};
