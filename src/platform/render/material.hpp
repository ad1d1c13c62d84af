#pragma once
// A material as data: colour, main texture name, its offset and scale. Materials are shared
// assets; a renderer that needs its own copy clones one at run time.
#include <memory>
#include <string>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"

namespace Platform {

class Material final : public Asset {
  public:
    Color color = Color::white();
    std::string mainTexture;  // texture name; empty for none
    Vector2 mainTextureOffset{};
    Vector2 mainTextureScale{1, 1};

    // A run-time copy with the same name and fields, owned by the caller.
    std::unique_ptr<Material> Clone() const;
    // Makes this the material of the following immediate draws. A material has one pass, 0;
    // other passes are refused.
    bool SetPass(int pass) const;

    void Reflect(FieldVisitor& v) override {
        Asset::Reflect(v);
        v("color", color);
        v("mainTexture", mainTexture);
        v("mainTextureOffset", mainTextureOffset);
        v("mainTextureScale", mainTextureScale);
    }
};

}  // namespace Platform
