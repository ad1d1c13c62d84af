#pragma once
// The interface part of a frame, over the 3D view: every enabled root canvas by sorting order,
// each element in hierarchy order, then the full-screen quads the game drew this frame (the black
// screen's fade). Images are rectangles of their colour (filled images cut to their fill), texts
// are set in DejaVu Sans Bold at their size, centred in their rectangle; canvas groups fade their
// subtree, masks and scroll views' viewports clip it, buttons that take no input look dimmed and a pressed
// one darker. It only reads the scene. There are no pictures: an image whose sprite the pack's
// sprite-shape table names is drawn as that shape (a coin as a disc, a button with a face, the chest
// and the multiplier bar from their components); any other sprite shows its place, darkened, with a
// rim of its tint and the sprite's name. The map's points and the line between them are drawn from
// the points' own state: passed, the one to play next, locked, and the line's fill.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/rect.hpp"
#include "view/gl_api.hpp"
#include "view/gl_objects.hpp"
#include "view/sprite_shapes.hpp"

typedef struct _TTF_Font TTF_Font;

namespace Platform {
class Canvas;
class Graphic;
class Image;
class RectTransform;
class SceneObject;
class Text;
class UIParticle;
}  // namespace Platform

class MapPoint;

namespace View {

// Debian's fonts-dejavu-core puts it here.
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiDraw {
  public:
    // Throws ViewError when SDL_ttf or the font cannot be had.
    explicit UiDraw(const GlApi& gl, SpriteShapes shapes = {});
    ~UiDraw();
    UiDraw(const UiDraw&) = delete;
    UiDraw& operator=(const UiDraw&) = delete;

    // Draws into the bound frame buffer of `width` x `height` pixels (screen pixels, y up), over
    // the 3D view tinted by `tint` (alpha 0: untouched).
    void Draw(int width, int height, Platform::Color tint);

    int elementsDrawn() const { return elements_; }

  private:
    struct Clip {
        bool on = false;
        Platform::Rect rect;
    };
    struct TextTexture {
        GLuint texture = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // What the walk down a canvas carries. A nested canvas is drawn in its parent's order, even
    // with a sorting order of its own (the default pack has none).
    struct Walk {
        float alpha;
        Clip clip;
        // The content of the scroll view above, clipped to that view's viewport where it is met.
        const Platform::RectTransform* content = nullptr;
        const Platform::RectTransform* viewport = nullptr;
    };
    void Visit(const Platform::SceneObject& object, Walk walk, const Platform::Canvas* root);
    void DrawText(const Platform::Text& text, const Platform::Rect& rect, float scale, Platform::Color color,
                  const Clip& clip);
    const TextTexture* TextureFor(const std::string& text, int pixels, int wrap);
    TTF_Font* FontOfSize(int pixels);
    // Quads, batched until the texture or the clip changes.
    void Quad(const Platform::Vector3 (&corners)[4], Platform::Color color, GLuint texture, const Clip& clip,
              const float (&uv)[8]);
    void SpritePlaceholder(const Platform::Image& image, const Platform::Vector3 (&corners)[4],
                           const Platform::Rect& bounds, Platform::Color color, const Clip& clip);
    void Rectangle(const Platform::Rect& r, Platform::Color color, const Clip& clip);
    void Disc(Platform::Vector2 centre, float radius, Platform::Color color, const Clip& clip);
    void RoundedRect(const Platform::Rect& r, float radius, Platform::Color color, const Clip& clip);
    // A band `width` thick from `a` to `b`.
    void Band(Platform::Vector2 a, Platform::Vector2 b, float width, Platform::Color color, const Clip& clip);
    // `text` centred on `centre`, at most `maxWidth` wide (not drawn when wider).
    void Label(const std::string& text, int pixels, Platform::Vector2 centre, float maxWidth,
               Platform::Color color, const Clip& clip);
    void Shape(const SpriteShape& shape, const Platform::Image& image, const Platform::Rect& r,
               Platform::Color tint, const Clip& clip);
    void Chest(const Platform::Image& image, const Platform::Rect& r, Platform::Color body,
               Platform::Color metal, const Clip& clip);
    void MeterBar(const Platform::Image& image, const Platform::Rect& r, Platform::Color base,
                  Platform::Color rim, const Clip& clip);
    void MapPointAndLine(const MapPoint& point, const Platform::Rect& bounds, float alpha, const Clip& clip);
    void CoinBurst(const Platform::UIParticle& particle, Platform::Vector2 centre, float scale, float alpha,
                   const Clip& clip);
    void Flush();

    const GlApi& gl_;
    Program program_;
    GLint uScreen_, uTexture_;
    GLuint vao_ = 0, vbo_ = 0;
    // A soft-edged disc filling its square. Its middle is solid, so that rectangles sample there
    // and share one batch with the shapes.
    GLuint disc_ = 0;
    SpriteShapes shapes_;
    // Graphics a drawn map point stands for, left out of the walk below it.
    std::vector<const Platform::Graphic*> skip_;
    std::vector<float> batch_;
    GLuint batchTexture_ = 0;
    Clip batchClip_;
    int width_ = 0, height_ = 0;
    int elements_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTexture> texts_;
    struct Sorted {
        const Platform::Canvas* canvas;
        int order;
    };
    std::vector<Sorted> roots_;
};

}  // namespace View
