#include "view/ui_draw.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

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
#include "view/picture.hpp"

namespace View {

namespace {

using Platform::Color;
using Platform::Rect;
using Platform::Vector3;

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

constexpr int kFloatsPerVertex = 8;
constexpr float kFullUv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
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
    for (const auto& c : object.components()) {
        const auto* s = dynamic_cast<const Platform::Selectable*>(c.get());
        if (!s || !s->enabled() || s->targetGraphic() != &graphic) continue;
        if (!s->IsInteractable()) return kDisabledTint;
        if (Pressed(object)) return kPressedTint;
    }
    return Color::white();
}

}  // namespace

UiDraw::UiDraw(const GlApi& gl) : gl_(gl), program_(gl, kVertex, kFragment, {"position", "uv", "color"}) {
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
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiDraw::~UiDraw() {
    for (auto& [key, t] : texts_) gl_.DeleteTextures(1, &t.texture);
    gl_.DeleteTextures(1, &white_);
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* UiDraw::FontOfSize(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, pixels);
    fonts_[pixels] = font;
    return font;
}

const UiDraw::TextTexture* UiDraw::TextureFor(const std::string& text, int pixels, int wrap) {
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

void UiDraw::Rectangle(const Rect& r, Color color, const Clip& clip) {
    const Vector3 c[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    Quad(c, color, white_, clip, kFullUv);
}

void UiDraw::DrawText(const Platform::Text& text, const Rect& rect, float scale, Color color,
                      const Clip& clip) {
    const std::string shown = Shown(text);
    if (shown.empty() || color.a <= 0.0f) return;
    const int pixels = std::clamp(static_cast<int>(std::lround(text.fontSize() * scale)), 4, 400);
    const int wrap = rect.width >= 8.0f ? static_cast<int>(rect.width) : 0;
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
    Quad(q, fill, white_, clip, kFullUv);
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
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    const Color gold{1.0f, 0.8f, 0.2f, alpha * fade};
    const float size = kCoinPixels * scale;
    for (int i = 0; i < kBurstCoins; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) *
                            (2.0f * Platform::Mathf::PI / static_cast<float>(kBurstCoins));
        const float reach = kBurstReach * scale * out * (i % 2 ? 0.7f : 1.0f);
        const Platform::Vector2 at{centre.x + std::cos(angle) * reach, centre.y + std::sin(angle) * reach};
        Rectangle({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, gold, clip);
    }
}

void UiDraw::Visit(const Platform::SceneObject& object, Walk walk, const Platform::Canvas* root) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const Platform::CanvasGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        walk.alpha = g->ignoreParentGroups() ? g->alpha() : walk.alpha * g->alpha();
    }
    // A switched-off nested canvas hides its subtree.
    if (const auto* nested = object.GetComponent<Platform::Canvas>();
        nested && nested != root && !nested->enabled())
        return;
    const auto* rt = object.GetComponent<Platform::RectTransform>();
    if (!rt) return;
    const auto corners = rt->GetWorldCorners();
    const Rect bounds = rt->screenRect();
    auto clipTo = [&](const Rect& r) {
        walk.clip.rect = walk.clip.on ? Intersect(walk.clip.rect, r) : r;
        walk.clip.on = true;
    };
    if (const auto* mask = object.GetComponent<Platform::RectMask>(); mask && mask->enabled()) clipTo(bounds);
    if (rt == walk.content && walk.viewport) clipTo(walk.viewport->screenRect());
    if (const auto* scroll = object.GetComponent<Platform::ScrollRect>();
        scroll && scroll->enabled() && scroll->content()) {
        walk.content = scroll->content();
        walk.viewport = scroll->viewport();
    }
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const Platform::Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        Color color = Times(g->color(), ControlTint(object, *g));
        color.a *= walk.alpha;
        ++elements_;
        if (const auto* text = dynamic_cast<const Platform::Text*>(g)) {
            DrawText(*text, bounds, object.transform().lossyScale().y, color, walk.clip);
        } else if (const auto* image = dynamic_cast<const Platform::Image*>(g)) {
            Vector3 q[4] = {corners[0], corners[1], corners[2], corners[3]};
            if (image->type() == Platform::ImageType::Filled && image->fillAmount() < 1.0f) {
                // Filled from the left edge.
                const float f = image->fillAmount();
                q[2] = corners[1] + (corners[2] - corners[1]) * f;
                q[3] = corners[0] + (corners[3] - corners[0]) * f;
            }
            if (image->sprite().empty()) {
                Quad(q, color, white_, walk.clip, kFullUv);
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

void UiDraw::Draw(int width, int height, Color tint) {
    ++frame_;
    elements_ = 0;
    width_ = width;
    height_ = height;
    program_.Use();
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Uniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(uTexture_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    batchTexture_ = white_;
    batchClip_ = {};
    Rectangle({0, 0, static_cast<float>(width), static_cast<float>(height)}, tint, {});

    // Lower sorting orders first; among equals, the order the canvases were enabled in.
    roots_.clear();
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
        Quad(c, d.color(), white_, {}, kFullUv);
    }

    Flush();
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindVertexArray(0);

    for (auto it = texts_.begin(); it != texts_.end();)
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            gl_.DeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
}

}  // namespace View
