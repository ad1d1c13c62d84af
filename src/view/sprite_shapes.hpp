#pragma once
// How the view draws an image whose sprite has no picture: a small table from sprite names to
// drawn shapes, authored in the pack as JSON text in UI/Sprite Shapes.view (not a pack asset:
// the game never reads it). A sprite the table does not name keeps the labelled placeholder.
//
//     {"coin": {"shape": "disc", "color": [1, 0.8, 0.2, 1]},
//      "button": {"shape": "button", "color": [0.2, 0.55, 0.9, 1], "rim": [0.1, 0.3, 0.55, 1]}}
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.hpp"

namespace View {

enum class ShapeKind {
    Disc,      // a round coin or badge, rimmed
    Button,    // a rounded face, lit from above, with a darker lower edge
    Panel,     // a rounded flat fill with a rim
    Chest,     // a chest whose lid opens with the image's animation
    MeterBar,  // the multiplier bar: segments from its sweep clip, a marker where the sweep is
};

struct SpriteShape {
    ShapeKind kind = ShapeKind::Panel;
    Platform::Color color{1, 1, 1, 1};
    std::optional<Platform::Color> rim;  // none: the colour, darkened
};

class SpriteShapes {
  public:
    // The table's file inside a pack.
    static constexpr std::string_view kFile = "UI/Sprite Shapes.view";

    SpriteShapes() = default;
    // Throws ViewError naming the file and the field when the text is not a table of shapes.
    static SpriteShapes Parse(std::string_view text, const std::string& source);
    // The pack's table; empty when the pack has none. Throws as Parse does.
    static SpriteShapes LoadPack(const std::filesystem::path& contentDir);

    const SpriteShape* Find(const std::string& sprite) const;
    bool empty() const { return shapes_.empty(); }

  private:
    std::unordered_map<std::string, SpriteShape> shapes_;
};

}  // namespace View
