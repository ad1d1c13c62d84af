// The engine layer on its own: a component type of our own, registered under the name the pack's
// scene uses, a scene loaded from that pack, and the frame loop run for two seconds.
#include <iostream>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/runtime/runtime.hpp"

using namespace Platform;

// Turns its object about the vertical axis at an authored speed, and says so once a second.
class Spinner : public Component {
  public:
    float degreesPerSecond = 90.0f;
    void Reflect(FieldVisitor& v) override { v("degreesPerSecond", degreesPerSecond); }

    void Start() override { std::cout << gameObject().name() << " starts spinning\n"; }
    void Update() override {
        turned_ += degreesPerSecond * Time::deltaTime();
        transform().SetLocalRotation(Quaternion::Euler(0.0f, turned_, 0.0f));
        if (Time::time() >= nextReport_) {
            std::cout << "t=" << Time::time() << " s: " << gameObject().name() << " has turned " << turned_
                      << " degrees\n";
            nextReport_ += 1.0f;
        }
    }

  private:
    float turned_ = 0.0f;
    float nextReport_ = 1.0f;
};

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: engine_loop PACK_DIR\n";
        return 2;
    }
    TypeRegistry::Register<Spinner>("Spinner");
    Runtime runtime({.contentDir = argv[1]});
    if (!runtime.LoadScene("Main")) {
        std::cerr << "engine_loop: the pack has no scene \"Main\"\n";
        return 1;
    }
    runtime.Run(2.0);  // 120 frames of 1/60 s
    return 0;
}
