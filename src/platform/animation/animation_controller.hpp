#pragma once
// The switch of an object's authored pose controller. Its state machine is not simulated here:
// what the game does with it is switch it on and off, which is the component's enabled flag.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class AnimationController final : public Component {
  public:
    std::string controller;  // the authored controller's name, for dumps and checks

    void Reflect(FieldVisitor& v) override {
        Component::Reflect(v);
        v("controller", controller);
    }
};

}  // namespace Platform
