#pragma once
// A sound as data: its name (the asset's name) and its length in seconds. No samples are kept;
// the headless mixer only needs to know when playback ends.
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class AudioClip final : public Asset {
  public:
    float length = 0.0f;  // seconds; negative lengths read as 0

    void Reflect(FieldVisitor& v) override {
        Asset::Reflect(v);
        v("length", length);
    }
};

}  // namespace Platform
