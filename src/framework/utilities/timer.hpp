#pragma once
// The on-screen level timer: counts real seconds (a pause does not stop it) since the gameplay
// state was last entered and shows them as "Time: <seconds>" on the text of its own object.
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/routine.hpp"

namespace Vantor::Scripts::Utilities {

class Timer : public Platform::Component {
  public:
    int time = 0;  // seconds counted since the gameplay state was last entered

    // Gameplay entered: count from 0 again. The shown text changes only at the next tick.
    void StartX() { time = 0; }

    // The text last written, empty before the first tick.
    const std::string& text() const { return _text; }

    void Awake() override;
    void Reflect(Platform::FieldVisitor& v) override {
        Component::Reflect(v);
        v("time", time);
    }

  private:
    Platform::Routine Count();

    std::string _text;
};

}  // namespace Vantor::Scripts::Utilities
