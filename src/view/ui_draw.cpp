/*
 * Draws the UI as batches of textured, coloured triangles laid over whatever the frame already
 * holds. Draw sets the GL state, lays the tint and walks each root canvas with Visit, which
 * carries alpha and clip down the tree and turns graphics into texts, shapes or placeholders. The
 * drawing helpers all end in Quad, which appends to one shared batch and calls Flush when the
 * texture or clip changes, so things are layered in the order they were issued. Rendered texts are
 * cached as textures between frames and dropped once they go unused.
 */
#include "view/ui_draw.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/immediate_draw.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particle.hpp"
#include "progression/loot/loot_panel.hpp"
#include "progression/loot/multiply_bar.hpp"
#include "progression/map/map_brain.hpp"
#include "progression/map/map_point.hpp"
#include "view/picture.hpp"

namespace View {

namespace {

using Platform::Color;
using Platform::Rect;
using Platform::Vector3;

// Positions arrive in pixels with the origin at the lower left and are mapped to clip space: on an
// 800 x 600 screen the point (400, 300) becomes (0, 0).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 texCoord;
out vec4 tint;
void main() {
    texCoord = uv;
    tint = color;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D picture;
out vec4 fragColor;
void main() {
    fragColor = tint * texture(picture, texCoord);
}
)";

// Two floats of position, two of texture coordinate, four of colour. The attribute offsets in the
// constructor and the order in Quad must agree with this.
constexpr int kFloatsPerVertex = 8;
constexpr float kFullUv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
// The solid middle of the disc texture.
constexpr float kSolidUv[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
constexpr int kDiscPixels = 128;
// How a control that takes no input is tinted, and a pressed one.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
// A sprite's place is filled with its tint times this, and labelled with its name at this size.
constexpr float kPlaceholderShade = 0.4f;
constexpr int kSpriteNamePixels = 13;
// A coin burst: this many coins of this size flying this far (in canvas pixels).
constexpr int kBurstCoins = 12;
constexpr float kCoinPixels = 22.0f;
constexpr float kBurstReach = 220.0f;
// A text texture unused for this many frames is let go.
constexpr std::uint64_t kTextKeepFrames = 120;

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Towards white by `t`, alpha kept.
Color Lighter(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color Darker(Color c, float t) {
    return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}

// Scales the alpha instead of replacing it, so a fade from the canvas groups survives: 0.8 with
// 0.5 gives 0.4.
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// A rectangle too small to shrink collapses to zero size instead of turning inside out: a width of
// 6 inset by 4 becomes 0.
Rect Inset(const Rect& r, float by) {
    return Rect::MinMax(r.xMin() + by, r.yMin() + by, std::max(r.xMin() + by, r.xMax() - by),
                        std::max(r.yMin() + by, r.yMax() - by));
}

// How far a playing state of `clip` is through it, 0 to 1; 0 when `player` never played it.
float Progress(const Platform::AnimationPlayer* player, const Platform::AnimationClip* clip) {
    if (!player || !clip || clip->length <= 0.0f) return 0.0f;
    const Platform::AnimationState* state = player->GetState(*clip);
    if (!state) return 0.0f;
    const float t = state->time() / clip->length;
    // A looping clip wraps: 2.5 lengths in gives 0.5. One that does not loop stays at 1 past its
    // end.
    return clip->loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
}

// Rectangles that do not meet give one of zero size, not a negative one, which glScissor would
// reject.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The text as shown: rich-text tags dropped where the text asks for them.
std::string Shown(const Platform::Text& text) {
    if (!text.richText()) return text.text();
    std::string out;
    const std::string& s = text.text();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const std::size_t end = s.find('>', i);
            // Everything from '<' to the next '>' is dropped, whether or not it is a known tag. A
            // '<' with no '>' after it is ordinary text and stays, as in "a < b".
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool Pressed(const Platform::SceneObject& object) {
    const Platform::EventSystem* events = Platform::EventSystem::current();
    if (!events) return false;
    for (int id : {0, Platform::PointerEventData::kMouseLeft})
        if (const auto* p = events->pointer(id); p && p->eligibleForClick && p->pointerPress.get() == &object)
            return true;
    return false;
}

// The tint a control gives its target graphic: dimmed while it takes no input, darker while pressed.
Color ControlTint(const Platform::SceneObject& object, const Platform::Graphic& graphic) {
    // The control is looked for on the graphic's own object and must name this graphic as its
    // target, so other graphics on the object keep their colours. Taking no input wins over being
    // pressed.
    for (const auto& c : object.components()) {
        const auto* s = dynamic_cast<const Platform::Selectable*>(c.get());
        if (!s || !s->enabled() || s->targetGraphic() != &graphic) continue;
        if (!s->IsInteractable()) return kDisabledTint;
        if (Pressed(object)) return kPressedTint;
    }
    return Color::white();
}

}  // namespace

// Needs a current GL context. When a constructor throws, the destructor does not run, so the font
// failure below has to undo TTF_Init itself.
UiDraw::UiDraw(const GlApi& gl, SpriteShapes shapes)
    : gl_(gl), program_(gl, kVertex, kFragment, {"position", "uv", "color"}), shapes_(std::move(shapes)) {
    if (TTF_Init() != 0) throw ViewError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    if (TTF_Font* probe = TTF_OpenFont(kFontPath, 12))
        fonts_[12] = probe;
    else {
        TTF_Quit();
        throw ViewError(std::string("cannot open the font '") + kFontPath +
                        "' (Debian package fonts-dejavu-core): " + TTF_GetError());
    }
    uScreen_ = program_.Uniform("screen");
    uTexture_ = program_.Uniform("picture");
    gl.GenVertexArrays(1, &vao_);
    // The vertex array remembers the attribute settings together with the buffer bound while they
    // are made, so vbo_ has to be bound before the pointers are set, and Draw need not repeat
    // them.
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(2 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(4 * sizeof(float)));
    gl.BindVertexArray(0);
    std::vector<std::uint8_t> disc(static_cast<std::size_t>(kDiscPixels * kDiscPixels * 4), 255);
    for (int y = 0; y < kDiscPixels; ++y)
        for (int x = 0; x < kDiscPixels; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kDiscPixels * 0.5f,
                        dy = static_cast<float>(y) + 0.5f - kDiscPixels * 0.5f;
            // The distance inside the circle's edge in texels, clamped to 0 to 1, gives a soft
            // edge about one texel wide. Texel (0, 63) lies about 63.5 from the middle, so its
            // edge is about 0.5 and its alpha 127.
            const float edge = kDiscPixels * 0.5f - std::sqrt(dx * dx + dy * dy);
            disc[static_cast<std::size_t>((y * kDiscPixels + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(edge, 0.0f, 1.0f) * 255.0f));
        }
    gl.GenTextures(1, &disc_);
    gl.BindTexture(GL_TEXTURE_2D, disc_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDiscPixels, kDiscPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  disc.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiDraw::~UiDraw() {
    for (auto& [key, t] : texts_) gl_.DeleteTextures(1, &t.texture);
    gl_.DeleteTextures(1, &disc_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

// Opens each size once. A failed open is stored as null as well, so it is not tried again every
// frame.
TTF_Font* UiDraw::FontOfSize(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, pixels);
    fonts_[pixels] = font;
    return font;
}

// Text is rendered in white and coloured by the vertices, so one texture serves every colour of
// the same text. Null when the font or the rendering fails; callers then leave the text out. The
// pointer must not be kept past Draw, whose last step drops old textures.
const UiDraw::TextTexture* UiDraw::TextureFor(const std::string& text, int pixels, int wrap) {
    // The two numbers come first, as in "24/0/Play", so a slash inside the text cannot make two
    // different requests share a key.
    std::string key = std::to_string(pixels) + "/" + std::to_string(wrap) + "/" + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = FontOfSize(pixels);
    if (!font) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrap));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    gl_.GenTextures(1, &t.texture);
    gl_.BindTexture(GL_TEXTURE_2D, t.texture);
    // Surface rows may be padded, so the row length comes from the pitch, in pixels of four bytes.
    // It goes back to 0 after the upload, since the setting would apply to later uploads too.
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &texts_.emplace(std::move(key), t).first->second;
}

// Draws the waiting quads with the clip and texture they were collected under. It relies on Draw
// having bound the program, vertex array and buffer.
void UiDraw::Flush() {
    if (batch_.empty()) return;
    if (batchClip_.on) {
        gl_.Enable(GL_SCISSOR_TEST);
        const Rect& r = batchClip_.rect;
        gl_.Scissor(static_cast<GLint>(std::floor(r.xMin())), static_cast<GLint>(std::floor(r.yMin())),
                    static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
    } else {
        gl_.Disable(GL_SCISSOR_TEST);
    }
    gl_.BindTexture(GL_TEXTURE_2D, batchTexture_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(),
                   GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size() / kFloatsPerVertex));
    batch_.clear();
}

// The batch grows as long as texture and clip stay the same. A change first flushes what is
// waiting, which keeps later quads on top of earlier ones. Corners come as lower left, upper left,
// upper right, lower right.
void UiDraw::Quad(const Vector3 (&c)[4], Color color, GLuint texture, const Clip& clip,
                  const float (&uv)[8]) {
    if (color.a <= 0.0f) return;
    const bool sameClip = clip.on == batchClip_.on && (!clip.on || clip.rect == batchClip_.rect);
    if (texture != batchTexture_ || !sameClip) {
        Flush();
        batchTexture_ = texture;
        batchClip_ = clip;
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        for (float v : {c[i].x, c[i].y, uv[i * 2], uv[i * 2 + 1], color.r, color.g, color.b, color.a})
            batch_.push_back(v);
}

// Sampling the disc's solid middle instead of a texture of its own lets rectangles and discs share
// a batch.
void UiDraw::Rectangle(const Rect& r, Color color, const Clip& clip) {
    const Vector3 c[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    Quad(c, color, disc_, clip, kSolidUv);
}

void UiDraw::Disc(Platform::Vector2 o, float radius, Color color, const Clip& clip) {
    if (radius <= 0.0f) return;
    const Vector3 c[4] = {{o.x - radius, o.y - radius, 0},
                          {o.x - radius, o.y + radius, 0},
                          {o.x + radius, o.y + radius, 0},
                          {o.x + radius, o.y - radius, 0}};
    Quad(c, color, disc_, clip, kFullUv);
}

// Built from a middle column, two side strips and four quarter discs that do not overlap, so a
// translucent colour is not blended twice. The radius is cut to half the shorter side: 30 on a 40
// x 20 rectangle becomes 10, and the strips then have no height.
void UiDraw::RoundedRect(const Rect& r, float radius, Color color, const Clip& clip) {
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 1.0f) return Rectangle(r, color, clip);
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    Rectangle(Rect::MinMax(x0 + radius, y0, x1 - radius, y1), color, clip);
    Rectangle(Rect::MinMax(x0, y0 + radius, x0 + radius, y1 - radius), color, clip);
    Rectangle(Rect::MinMax(x1 - radius, y0 + radius, x1, y1 - radius), color, clip);
    // Each corner is a quarter of the disc texture.
    auto corner = [&](float cx, float cy, float u0, float v0) {
        // `u0` and `v0` pick the texture's outer corner, 0 or 1 each; its middle, (0.5, 0.5), is
        // placed at (cx, cy). With u0 = 0 the quad spans cx - radius to cx and samples u from 0 to
        // 0.5; with u0 = 1 it spans cx to cx + radius and samples 0.5 to 1.
        const float u1 = 0.5f, v1 = 0.5f;
        const float qx0 = std::min(cx, cx + (u0 < 0.5f ? -radius : radius)),
                    qx1 = std::max(cx, cx + (u0 < 0.5f ? -radius : radius));
        const float qy0 = std::min(cy, cy + (v0 < 0.5f ? -radius : radius)),
                    qy1 = std::max(cy, cy + (v0 < 0.5f ? -radius : radius));
        const float ul = u0 < 0.5f ? u0 : u1, ur = u0 < 0.5f ? u1 : u0;
        const float vb = v0 < 0.5f ? v0 : v1, vt = v0 < 0.5f ? v1 : v0;
        const Vector3 c[4] = {{qx0, qy0, 0}, {qx0, qy1, 0}, {qx1, qy1, 0}, {qx1, qy0, 0}};
        const float uv[8] = {ul, vb, ul, vt, ur, vt, ur, vb};
        Quad(c, color, disc_, clip, uv);
    };
    corner(x0 + radius, y0 + radius, 0, 0);
    corner(x1 - radius, y0 + radius, 1, 0);
    corner(x0 + radius, y1 - radius, 0, 1);
    corner(x1 - radius, y1 - radius, 1, 1);
}

void UiDraw::Band(Platform::Vector2 a, Platform::Vector2 b, float width, Color color, const Clip& clip) {
    const Platform::Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 0.5f) return;
    // Half the width, at right angles to the direction: from (0, 0) to (10, 0) with width 4 gives
    // n = (0, 2). The length test above also keeps this division away from zero.
    const Platform::Vector2 n{-d.y / length * width * 0.5f, d.x / length * width * 0.5f};
    const Vector3 c[4] = {{a.x - n.x, a.y - n.y, 0},
                          {a.x + n.x, a.y + n.y, 0},
                          {b.x + n.x, b.y + n.y, 0},
                          {b.x - n.x, b.y - n.y, 0}};
    Quad(c, color, disc_, clip, kSolidUv);
}

void UiDraw::Label(const std::string& text, int pixels, Platform::Vector2 centre, float maxWidth, Color color,
                   const Clip& clip) {
    const TextTexture* t = TextureFor(text, pixels, 0);
    if (!t || static_cast<float>(t->width) > maxWidth) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const float x = std::round(centre.x - w * 0.5f), y = std::round(centre.y - h * 0.5f);
    const Vector3 c[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
    const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    Quad(c, color, t->texture, clip, uv);
}

// The tint multiplies both colours, so a disabled or pressed control changes its rim with its
// face. Without a rim of its own the shape takes its colour times 0.55.
void UiDraw::Shape(const SpriteShape& shape, const Platform::Image& image, const Rect& r, Color tint,
                   const Clip& clip) {
    const Color color = Times(shape.color, tint);
    const Color rim = shape.rim ? Times(*shape.rim, tint) : Darker(color, 0.45f);
    const float small = std::min(r.width, r.height);
    switch (shape.kind) {
        case ShapeKind::Disc: {
            const float radius = small * 0.5f;
            Disc(r.center(), radius, rim, clip);
            Disc(r.center(), radius - std::max(1.5f, radius * 0.14f), color, clip);
            // A light crescent high on the face.
            Disc({r.center().x - radius * 0.18f, r.center().y + radius * 0.2f}, radius * 0.42f,
                 WithAlpha(Lighter(color, 0.5f), 0.45f), clip);
            break;
        }
        case ShapeKind::Button: {
            const float round = std::min(small * 0.3f, 18.0f);
            const float edge = std::max(2.0f, r.height * 0.08f);
            RoundedRect(r, round, rim, clip);
            // y grows upwards, so the wider gap at yMin shows the rim as the darker lower edge: 4
            // pixels at a height of 50, and at least 2.
            const Rect face = Rect::MinMax(r.xMin() + 1, r.yMin() + edge, r.xMax() - 1, r.yMax() - 1);
            RoundedRect(face, round, color, clip);
            const Rect shine =
                Rect::MinMax(face.xMin() + 3, face.center().y, face.xMax() - 3, face.yMax() - 3);
            RoundedRect(shine, round * 0.7f, WithAlpha(Lighter(color, 0.35f), 0.5f), clip);
            break;
        }
        case ShapeKind::Panel: {
            const float round = std::min(small * 0.08f, 14.0f);
            RoundedRect(r, round, rim, clip);
            RoundedRect(Inset(r, 2.0f), round, color, clip);
            break;
        }
        case ShapeKind::Chest:
            Chest(image, r, color, rim, clip);
            break;
        case ShapeKind::MeterBar:
            MeterBar(image, r, color, rim, clip);
            break;
    }
}

void UiDraw::Chest(const Platform::Image& image, const Rect& r, Color body, Color metal, const Clip& clip) {
    // The lid opens as the chest's animation plays; a chest that was never played stays shut.
    const auto* player = image.gameObject().GetComponent<Platform::AnimationPlayer>();
    const Platform::AnimationState* state = player ? player->currentState() : nullptr;
    // `open` goes from 0 (shut) to 1 (wide open) and drives the glow, the lid and the lock below.
    const float open = state && state->clip() ? Progress(player, state->clip()) : 0.0f;
    const float w = std::min(r.width, r.height * 1.25f) * 0.8f;
    const float cx = r.center().x;
    const float bodyH = w * 0.48f, lidH = w * 0.24f;
    const float bottom = r.center().y - (bodyH + lidH) * 0.5f;
    const float top = bottom + bodyH;
    const Rect bodyRect = Rect::MinMax(cx - w * 0.5f, bottom, cx + w * 0.5f, top);
    const Color inside = Darker(body, 0.7f);
    if (open > 0.0f) {
        // What the open lid shows: the glow of the prize and the dark inside of the chest.
        Disc({cx, top}, w * 0.55f * open, WithAlpha(Lighter(metal, 0.4f), 0.35f * open), clip);
        Rectangle(Rect::MinMax(bodyRect.xMin() + 4, top, bodyRect.xMax() - 4, top + lidH * 0.5f * open),
                  inside, clip);
    }
    RoundedRect(bodyRect, w * 0.04f, Darker(body, 0.35f), clip);
    Rectangle(Inset(bodyRect, 4), body, clip);
    for (float f : {0.2f, 0.8f})
        Rectangle(Rect::MinMax(cx + (f - 0.5f) * w - w * 0.04f, bottom, cx + (f - 0.5f) * w + w * 0.04f, top),
                  metal, clip);
    // The lid swings up and back about its hinge: seen from the front it rises and narrows.
    const float lift = lidH * 1.1f * open, squash = 1.0f - 0.55f * open;
    // With w = 100 and the chest fully open, the lid is lifted by 26.4 pixels, shrinks in height
    // from 24 to 10.8 and loses 6 at each end of its top edge.
    const float lidBottom = top + lift, lidTop = lidBottom + lidH * squash;
    const float narrow = w * 0.06f * open;
    const Vector3 lid[4] = {{cx - w * 0.5f, lidBottom, 0},
                            {cx - w * 0.5f + narrow, lidTop, 0},
                            {cx + w * 0.5f - narrow, lidTop, 0},
                            {cx + w * 0.5f, lidBottom, 0}};
    // The amount goes from 0.1 to -0.15 as the lid opens, and a negative one brightens: the open
    // lid has the body's colour times 1.15.
    Quad(lid, Darker(body, 0.1f - 0.25f * open), disc_, clip, kSolidUv);
    Rectangle(Rect::MinMax(cx - w * 0.5f, lidBottom, cx + w * 0.5f, lidBottom + 4), Darker(body, 0.35f),
              clip);
    for (float f : {0.2f, 0.8f})
        Rectangle(
            Rect::MinMax(cx + (f - 0.5f) * w - w * 0.04f, lidBottom, cx + (f - 0.5f) * w + w * 0.04f, lidTop),
            metal, clip);
    // The lock hangs from the lid's front edge while it is shut.
    if (open < 0.5f)
        RoundedRect(Rect::MinMax(cx - w * 0.07f, top - w * 0.1f, cx + w * 0.07f, top + w * 0.05f), w * 0.02f,
                    metal, clip);
    // The panel's count towards the prize, while its text is a percentage.
    const LootPanel* panel = image.gameObject().GetComponentInParent<LootPanel>();
    if (!panel || !panel->percentText) return;
    const std::string& percent = panel->percentText->text();
    if (percent.empty() || percent.back() != '%') return;
    char* end = nullptr;
    const double value = std::strtod(percent.c_str(), &end);
    // The number has to reach right up to the percent sign: "45%" fills 0.45 of the track, while
    // "4/5%" stops at the slash and draws no track. Values over 100 fill it completely.
    if (end != percent.c_str() + percent.size() - 1) return;
    const float fill = std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f);
    const Rect track = Rect::MinMax(cx - w * 0.5f, bottom - 30, cx + w * 0.5f, bottom - 14);
    RoundedRect(track, 8, Darker(body, 0.6f), clip);
    RoundedRect(Rect::MinMax(track.xMin(), track.yMin(), track.xMin() + track.width * fill, track.yMax()), 8,
                metal, clip);
}

void UiDraw::MeterBar(const Platform::Image& image, const Rect& r, Color base, Color rim, const Clip& clip) {
    const float round = std::min(r.height * 0.3f, 14.0f);
    RoundedRect(r, round, rim, clip);
    const Rect inner = Inset(r, 3);
    RoundedRect(inner, round, base, clip);
    const auto* bar = image.gameObject().GetComponentInParent<MultiplyBar>();
    const Platform::AnimationClip* clip_ = bar ? bar->clip.get() : nullptr;
    if (!clip_ || clip_->length <= 0.0f) return;
    // The segments are the sweep's multiplier events laid across the bar by time.
    struct Segment {
        float from, value;
    };
    std::vector<Segment> segments;
    // Each event's time becomes a fraction of the clip, and its float parameter the multiplier
    // that holds from there on. Events with another function name are ignored.
    for (const auto& e : clip_->events)
        if (e.functionName == MultiplyBar::kSetCoeffEvent)
            segments.push_back({std::clamp(e.time / clip_->length, 0.0f, 1.0f), e.floatParameter});
    // Stable, so events at the same time keep the clip's order. Of two later events both at 0.5,
    // the first has no width and is skipped below, and the second one's multiplier is shown.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.from < b.from; });
    if (segments.empty()) return;
    float low = segments.front().value, high = low;
    for (const Segment& s : segments) low = std::min(low, s.value), high = std::max(high, s.value);
    const Rect band = Inset(inner, 4);
    const float sweep = Progress(bar->myAnimator.get(), clip_);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The first segment starts at the left edge even if its event comes later, so the bar has
        // no empty stretch.
        const float from = i == 0 ? 0.0f : segments[i].from;
        const float to = i + 1 < segments.size() ? segments[i + 1].from : 1.0f;
        if (to <= from) continue;
        // Where the value lies between the lowest and highest multiplier: 2, 3 and 5 give 0, 0.33
        // and 1. When all are equal there is no range to divide by, and the middle colour is used.
        const float t = high > low ? (segments[i].value - low) / (high - low) : 0.5f;
        // Low multipliers cool green, the best one hot orange.
        const Color c{0.25f + 0.7f * t, 0.7f - 0.2f * t, 0.3f - 0.15f * t, base.a};
        const Rect seg = Rect::MinMax(band.xMin() + band.width * from + 1, band.yMin(),
                                      band.xMin() + band.width * to - 1, band.yMax());
        // The start belongs to the segment and the end does not, so on a boundary only the
        // right-hand one is lit; at a sweep of exactly 1 none is.
        const bool under = sweep >= from && sweep < to;
        Rectangle(seg, under ? Lighter(c, 0.25f) : c, clip);
        char text[16];
        std::snprintf(text, sizeof text, "x%g", static_cast<double>(segments[i].value));
        Label(text, std::clamp(static_cast<int>(band.height * 0.42f), 8, 40), seg.center(), seg.width - 4,
              WithAlpha(Color::white(), base.a), clip);
    }
    // The needle, where the sweep is now.
    const float at = band.xMin() + band.width * sweep;
    Rectangle(Rect::MinMax(at - 4, r.yMin() - 8, at + 4, r.yMax() + 8),
              WithAlpha({0.1f, 0.1f, 0.12f, 1}, base.a), clip);
    Rectangle(Rect::MinMax(at - 2, r.yMin() - 6, at + 2, r.yMax() + 6), WithAlpha(Color::white(), base.a),
              clip);
}

// Draws the point itself in place of its three images, which go on the skip list for the rest of
// the frame. Visit calls this before it comes to the object's own graphics and children, so the
// list is filled in time for them.
void UiDraw::MapPointAndLine(const MapPoint& point, const Rect& bounds, float alpha, const Clip& clip) {
    for (const Platform::Graphic* g : {static_cast<const Platform::Graphic*>(point.defaultImage.get()),
                                       static_cast<const Platform::Graphic*>(point.reachedImage.get()),
                                       static_cast<const Platform::Graphic*>(point.lineImage.get())})
        if (g) skip_.push_back(g);
    const MapBrain* map = point.gameObject().GetComponentInParent<MapBrain>();
    const float radius = std::min(bounds.width, bounds.height) * 0.42f;
    // A point is reached while its mark shows (the mark's scale pops it in); the last reached
    // point of the page is the one to play next, the ones before it are passed.
    auto markScale = [](const MapPoint& p) {
        const Platform::Image* mark = p.reachedImage.get();
        return mark && mark->gameObject().activeInHierarchy() ? mark->gameObject().transform().localScale().x
                                                              : 0.0f;
    };
    const MapPoint* next = nullptr;
    bool isLastReached = markScale(point) > 0.0f;
    if (map) {
        for (std::size_t i = 0; i < map->points.size(); ++i) {
            // Finds this point in the map's list, takes the one after it as the line's end, and
            // looks for later points whose mark shows. With marks on points 0 and 1 of four, point
            // 1 is the last reached and point 0 is passed.
            if (map->points[i].get() != &point) continue;
            if (i + 1 < map->points.size()) next = map->points[i + 1].get();
            for (std::size_t j = i + 1; j < map->points.size(); ++j)
                if (map->points[j] && markScale(*map->points[j]) > 0.0f) isLastReached = false;
        }
    }
    // The line towards the next point, between the two discs: a dark track and its fill.
    if (next && point.lineImage) {
        const auto* nextRect = next->gameObject().GetComponent<Platform::RectTransform>();
        const auto* lineRect = point.lineImage->gameObject().GetComponent<Platform::RectTransform>();
        if (nextRect && lineRect) {
            const Platform::Vector2 a = bounds.center(), b = nextRect->screenRect().center();
            const Platform::Vector2 d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            const float nextRadius =
                std::min(nextRect->screenRect().width, nextRect->screenRect().height) * 0.42f;
            // Discs that touch or overlap leave no room for a line. Passing the test also means
            // `length` is not zero in the division below.
            if (length > radius + nextRadius) {
                const Platform::Vector2 u = d / length;
                // Trimmed from the centres to the discs' edges: centres 100 apart with radii of 20
                // leave a line from 20 to 80, and a fill of 0.5 ends at 50.
                const Platform::Vector2 from = a + u * radius, to = b - u * nextRadius;
                const float width = std::max(4.0f, lineRect->screenRect().height);
                const Color line = Times(point.lineImage->color(), {1.0f, 0.82f, 0.25f, alpha});
                Band(from, to, width + 4, {0, 0, 0, 0.45f * alpha}, clip);
                Band(from, to, width, {0.3f, 0.3f, 0.32f, 0.8f * alpha}, clip);
                const float fill = point.lineImage->fillAmount();
                if (fill > 0.0f) Band(from, from + (to - from) * fill, width, line, clip);
            }
        }
    }
    const Platform::Vector2 c = bounds.center();
    const Color lockedFill{0.42f, 0.44f, 0.5f, alpha}, lockedRim{0.22f, 0.23f, 0.27f, alpha};
    const Color passedFill{0.27f, 0.66f, 0.33f, alpha}, passedRim{0.1f, 0.34f, 0.15f, alpha};
    const Color currentFill{1.0f, 0.76f, 0.16f, alpha}, currentRim{0.62f, 0.4f, 0.04f, alpha};
    // The locked look is always drawn first, so it stays visible around a mark that is still
    // growing in, and it is all a point not yet reached shows.
    Disc(c, radius, lockedRim, clip);
    Disc(c, radius * 0.86f, lockedFill, clip);
    const float scale = markScale(point);
    if (scale <= 0.0f) return;
    const float r = radius * scale;
    if (isLastReached) {
        Disc(c, r * 1.28f, {1, 1, 1, 0.5f * alpha}, clip);
        Disc(c, r * 1.16f, {0, 0, 0, 0.25f * alpha}, clip);
    }
    Disc(c, r, isLastReached ? currentRim : passedRim, clip);
    Disc(c, r * 0.86f, isLastReached ? currentFill : passedFill, clip);
}

// The text is centred on the rectangle both ways. `scale` goes into the font size and not into the
// quad, so enlarged text is rendered at its real size and stays sharp.
void UiDraw::DrawText(const Platform::Text& text, const Rect& rect, float scale, Color color,
                      const Clip& clip) {
    const std::string shown = Shown(text);
    if (shown.empty() || color.a <= 0.0f) return;
    const int pixels = std::clamp(static_cast<int>(std::lround(text.fontSize() * scale)), 4, 400);
    // A single word is never broken: it overflows its rectangle as a label would.
    const bool words = shown.find(' ') != std::string::npos;
    // 0 sets no width to wrap at. A rectangle under 8 pixels wide is treated the same way, as it
    // would hold hardly a letter per line.
    const int wrap = words && rect.width >= 8.0f ? static_cast<int>(rect.width) : 0;
    const TextTexture* t = TextureFor(shown, pixels, wrap);
    if (!t) return;
    const float x = std::round(rect.center().x - static_cast<float>(t->width) * 0.5f);
    const float y = std::round(rect.center().y - static_cast<float>(t->height) * 0.5f);
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const Vector3 c[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
    // The texture's first row is the text's top.
    const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    Quad(c, color, t->texture, clip, uv);
}

void UiDraw::SpritePlaceholder(const Platform::Image& image, const Vector3 (&q)[4], const Rect& bounds,
                               Color color, const Clip& clip) {
    // There are no pictures: the sprite's place is shown in its tint, darkened so that the
    // texts over it stay legible, with a rim of the tint and the sprite's name.
    const Color fill{color.r * kPlaceholderShade + 0.04f, color.g * kPlaceholderShade + 0.04f,
                     color.b * kPlaceholderShade + 0.06f, color.a};
    // The fill follows `q`, which Visit cuts short for a partly filled image, while the rim
    // follows the whole `bounds`: the frame shows the full place and the fill how much of it is
    // used.
    Quad(q, fill, disc_, clip, kSolidUv);
    const float rim = 2.0f;
    if (bounds.width > 4 * rim && bounds.height > 4 * rim) {
        Rectangle({bounds.x, bounds.y, bounds.width, rim}, color, clip);
        Rectangle({bounds.x, bounds.yMax() - rim, bounds.width, rim}, color, clip);
        Rectangle({bounds.x, bounds.y, rim, bounds.height}, color, clip);
        Rectangle({bounds.xMax() - rim, bounds.y, rim, bounds.height}, color, clip);
    }
    if (bounds.width < 60 || bounds.height < 18) return;
    const TextTexture* t = TextureFor(image.sprite(), kSpriteNamePixels, 0);
    if (!t || static_cast<float>(t->width) > bounds.width - 8) return;
    const float x = std::round(bounds.xMin() + 6),
                y = std::round(bounds.yMax() - 4 - static_cast<float>(t->height));
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const Vector3 c[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
    const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    Quad(c, {color.r, color.g, color.b, color.a * 0.8f}, t->texture, clip, uv);
}

void UiDraw::CoinBurst(const Platform::UIParticle& particle, Platform::Vector2 centre, float scale,
                       float alpha, const Clip& clip) {
    // A ring of coins flying out from the effect's place and fading as it ends; the effect keeps
    // no particles, so its age alone decides where they are.
    const Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (!engine || particle.duration() <= 0.0f) return;
    const double age = engine->time().time - particle.playedAt();
    const float t = std::clamp(static_cast<float>(age / particle.duration()), 0.0f, 1.0f);
    // Fast at first and slowing to a stop: halfway through its time a coin has covered 0.75 of its
    // reach.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    // Fully visible for the first 60 per cent, then fading evenly: t = 0.8 gives 0.5.
    const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    const Color gold{1.0f, 0.8f, 0.2f, alpha * fade};
    const float size = kCoinPixels * scale;
    for (int i = 0; i < kBurstCoins; ++i) {
        // Twelve coins are 30 degrees apart; each odd one is turned half a step further and,
        // below, flies only 0.7 as far. Coins 0, 1 and 2 go out at 0, 45 and 60 degrees.
        const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) *
                            (2.0f * Platform::Mathf::PI / static_cast<float>(kBurstCoins));
        const float reach = kBurstReach * scale * out * (i % 2 ? 0.7f : 1.0f);
        const Platform::Vector2 at{centre.x + std::cos(angle) * reach, centre.y + std::sin(angle) * reach};
        Disc(at, size * 0.5f, {0.72f, 0.48f, 0.06f, gold.a}, clip);
        Disc(at, size * 0.4f, gold, clip);
    }
}

// Draws an object and then its children in order, so children lie over their parent and later
// siblings over earlier ones. `walk` is a copy: what this object changes reaches its subtree and
// not its siblings.
void UiDraw::Visit(const Platform::SceneObject& object, Walk walk, const Platform::Canvas* root) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const Platform::CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25; a group that ignores its parents
        // starts again from its own alpha.
        walk.alpha = g->ignoreParentGroups() ? g->alpha() : walk.alpha * g->alpha();
    }
    // A switched-off nested canvas hides its subtree.
    if (const auto* nested = object.GetComponent<Platform::Canvas>();
        nested && nested != root && !nested->enabled())
        return;
    const auto* rt = object.GetComponent<Platform::RectTransform>();
    // An object without a RectTransform ends the walk for its whole subtree.
    if (!rt) return;
    const auto corners = rt->GetWorldCorners();
    const Rect bounds = rt->screenRect();
    auto clipTo = [&](const Rect& r) {
        walk.clip.rect = walk.clip.on ? Intersect(walk.clip.rect, r) : r;
        walk.clip.on = true;
    };
    // Applied before the object's own graphics are drawn, so the mask clips those as well as the
    // children.
    if (const auto* mask = object.GetComponent<Platform::RectMask>(); mask && mask->enabled()) clipTo(bounds);
    // The clip is set when the walk reaches the content, so other children of the scroll rect are
    // not cut by the viewport.
    if (rt == walk.content && walk.viewport) clipTo(walk.viewport->screenRect());
    if (const auto* scroll = object.GetComponent<Platform::ScrollRect>();
        scroll && scroll->enabled() && scroll->content()) {
        // Set after the test above, so content that is itself a scroll rect is first clipped by
        // the outer viewport and only then replaces it for its own subtree.
        walk.content = scroll->content();
        walk.viewport = scroll->viewport();
    }
    if (const auto* point = object.GetComponent<MapPoint>(); point && point->enabled())
        MapPointAndLine(*point, bounds, walk.alpha, walk.clip);
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const Platform::Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        Color color = Times(g->color(), ControlTint(object, *g));
        color.a *= walk.alpha;
        // Counted before anything is left out: a graphic that is transparent or on the skip list
        // counts too.
        ++elements_;
        if (const auto* text = dynamic_cast<const Platform::Text*>(g)) {
            DrawText(*text, bounds, object.transform().lossyScale().y, color, walk.clip);
        } else if (const auto* image = dynamic_cast<const Platform::Image*>(g)) {
            Vector3 q[4] = {corners[0], corners[1], corners[2], corners[3]};
            if (image->type() == Platform::ImageType::Filled && image->fillAmount() < 1.0f) {
                // Filled from the left edge.
                const float f = image->fillAmount();
                // Both right-hand corners move along the edges towards the left ones, so the cut
                // also holds for a rotated image: at 0.25 a quarter of the width remains.
                q[2] = corners[1] + (corners[2] - corners[1]) * f;
                q[3] = corners[0] + (corners[3] - corners[0]) * f;
            }
            if (std::find(skip_.begin(), skip_.end(), g) != skip_.end()) continue;
            if (image->sprite().empty()) {
                Quad(q, color, disc_, walk.clip, kSolidUv);
            } else if (const SpriteShape* shape = shapes_.Find(image->sprite())) {
                // Shapes are drawn upright, so a turned image gets the upright box around its four
                // corners. A partly filled one gets the box of its filled part only.
                float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
                for (const Vector3& v : q)
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
                    y1 = std::max(y1, v.y);
                Shape(*shape, *image, Rect::MinMax(x0, y0, x1, y1), color, walk.clip);
            } else {
                SpritePlaceholder(*image, q, bounds, color, walk.clip);
            }
        }
    }
    if (const auto* particle = object.GetComponent<Platform::UIParticle>();
        particle && particle->enabled() && particle->isPlaying())
        CoinBurst(*particle, bounds.center(), object.transform().lossyScale().x, walk.alpha, walk.clip);
    for (int i = 0; i < object.childCount(); ++i) Visit(*object.child(i), walk, root);
}

// The order of the steps is the order of the layers: the tint over the 3D view, then the canvases,
// then the game's immediate draws on top. Depth testing is off, so nothing else decides what
// covers what.
void UiDraw::Draw(int width, int height, Color tint) {
    ++frame_;
    elements_ = 0;
    width_ = width;
    height_ = height;
    program_.Use();
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Enable(GL_BLEND);
    // The colour is blended by its alpha, but the alpha channel gathers coverage, so drawing
    // something translucent over an opaque pixel leaves that pixel opaque.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Uniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(uTexture_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The batch is empty here, as the last Draw ended with a Flush; these values match the tint
    // rectangle that comes first.
    batchTexture_ = disc_;
    batchClip_ = {};
    Rectangle({0, 0, static_cast<float>(width), static_cast<float>(height)}, tint, {});
    // Filled anew by each frame's map points; a pointer kept from an earlier frame could outlive
    // its graphic.
    skip_.clear();

    // Lower sorting orders first; among equals, the order the canvases were enabled in.
    roots_.clear();
    // Nested canvases are left to Visit, which reaches them through their root; listing them here
    // as well would draw them twice.
    for (const Platform::Canvas* c : Platform::Canvas::enabledCanvases())
        if (c->isRootCanvas()) roots_.push_back({c, c->sortingOrder()});
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const Sorted& a, const Sorted& b) { return a.order < b.order; });
    for (const Sorted& r : roots_) Visit(r.canvas->gameObject(), {1.0f, {}, nullptr, nullptr}, r.canvas);

    // What the game drew this frame over everything: the black screen's fade (0 to 1 across the screen).
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Platform::DrawCommand& d : Platform::ImmediateDraw::FrameDraws()) {
        if (!d.orthographic || d.primitive != Platform::DrawPrimitive::Quads || d.vertexCount != 4) continue;
        Vector3 c[4];
        for (std::size_t i = 0; i < 4; ++i)
            c[i] = {d.vertices[i].position.x * w, d.vertices[i].position.y * h, 0};
        Quad(c, d.color(), disc_, {}, kSolidUv);
    }

    Flush();
    // A scissor left on would crop later drawing, and clears too, as glClear obeys it.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindVertexArray(0);

    // A text last used in frame 380 survives frame 500 and goes in frame 501. Texts drawn this
    // frame carry the current number, so none of them is dropped here.
    for (auto it = texts_.begin(); it != texts_.end();)
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            gl_.DeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
}

}  // namespace View
