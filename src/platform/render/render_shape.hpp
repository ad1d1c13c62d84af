#pragma once
// The primitives a renderer can name as its shape. Each is of unit size in its object's local
// units, centred on the object: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder
// of diameter 1 and height 2 along Y, a quad of side 1 in the XY plane facing -Z.
#include <optional>
#include <string_view>

namespace Platform {

enum class RenderShape { Cube, Sphere, Capsule, Cylinder, Quad };

inline constexpr std::string_view kRenderShapeNames[] = {"cube", "sphere", "capsule", "cylinder", "quad"};

// The shape a name stands for; none for an unknown name.
inline std::optional<RenderShape> ParseRenderShape(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kRenderShapeNames)); ++i)
        if (kRenderShapeNames[i] == name) return static_cast<RenderShape>(i);
    return std::nullopt;
}

}  // namespace Platform
