// The view over the real game: pictures of what the screen shows, drawing that changes nothing,
// and the mouse as the finger through SDL's own event queue. Everything runs on SDL's offscreen
// driver with Mesa's software renderer: no display, no graphics card.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/saved_keys.hpp"
#include "framework/startup/game_brain.hpp"
#include "framework/states/states.hpp"
#include "golden.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shooting/aim/camera_move.hpp"
#include "shooting/firing/shoot_controller.hpp"
#include "shooting/model/weapon.hpp"
#include "shooting/nightvision/nightvision.hpp"
#include "support/temp_dir.hpp"
#include "targets/rats/rat_kill_trigger.hpp"
#include "targets/rats/rat_sightings.hpp"
#include "view/mouse_finger.hpp"
#include "view_fixture.hpp"

namespace {

using Platform::Vector2;
using Platform::Vector3;
using TestSupport::ShownGame;

struct Rgb {
    int r, g, b;
};

// The share of the region's pixels (fractions of the picture, y from the top) within `tolerance`
// of `colour` in every channel.
double ShareOf(const View::Picture& p, Rgb colour, float x0, float y0, float x1, float y1,
               int tolerance = 40) {
    long long hits = 0, all = 0;
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            const std::uint8_t* c = p.at(x, y);
            ++all;
            if (std::abs(c[0] - colour.r) <= tolerance && std::abs(c[1] - colour.g) <= tolerance &&
                std::abs(c[2] - colour.b) <= tolerance)
                ++hits;
        }
    return all > 0 ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

int DistinctColours(const View::Picture& p) {
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < p.height; y += 3)
        for (int x = 0; x < p.width; x += 3) {
            const std::uint8_t* c = p.at(x, y);
            seen.push_back((static_cast<std::uint32_t>(c[0]) << 16) |
                           (static_cast<std::uint32_t>(c[1]) << 8) | c[2]);
        }
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

Platform::SceneObject* FindNamed(Platform::SceneObject& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (int i = 0; i < o.childCount(); ++i)
        if (auto* found = FindNamed(*o.child(i), name)) return found;
    return nullptr;
}

Platform::Button* FindButton(const Platform::SceneObject& o, const std::string& name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name)
        if (auto* b = o.GetComponent<Platform::Button>()) return b;
    for (int i = 0; i < o.childCount(); ++i)
        if (auto* b = FindButton(*o.child(i), name)) return b;
    return nullptr;
}

Platform::Button* FindButton(const std::string& name) {
    for (const auto& scene : Platform::Engine::Current().scenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            if (auto* b = FindButton(*scene->root(i), name)) return b;
    return nullptr;
}

// Mouse events as the window system would queue them, in window pixels (y down).
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// What the window's loop does each frame: SDL's queue to the finger, one frame, one picture.
void PumpAndStep(ShownGame& game, View::MouseFinger& finger) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) finger.Handle(e);
    game.session->Step(1.0 / 60.0);
    game.viewer->Draw(game.session->runtime().engine());
}

Vector2 Angles(Vector3 d) {
    return {std::atan2(d.x, d.z) * Platform::Mathf::Rad2Deg,
            std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Platform::Mathf::Rad2Deg};
}

}  // namespace

TEST(ViewShot, ALevelShowsItsGroundItsRatsAndItsInterface) {
    ShownGame game({.level = 2});
    game.Run(5.0);
    const View::Picture p = game.Shot();
    // The stone floor (#6E6A64, lit) fills the lower middle; the empty background is above it;
    // the level's atmosphere (#1E2A40) lies over both.
    EXPECT_GT(ShareOf(p, {0x55, 0x57, 0x5B}, 0.3f, 0.55f, 0.7f, 0.8f, 12), 0.6);
    EXPECT_GT(ShareOf(p, {0x1A, 0x1F, 0x2B}, 0.3f, 0.2f, 0.7f, 0.3f, 8), 0.9);
    // The hint below the middle is white text.
    EXPECT_GT(ShareOf(p, {255, 255, 255}, 0.25f, 0.85f, 0.75f, 0.93f, 10), 0.03);
    EXPECT_GT(DistinctColours(p), 20);
    EXPECT_GT(game.viewer->primitivesDrawn(), 10);
    EXPECT_GT(game.viewer->elementsDrawn(), 10);

    // Night vision switches the atmosphere off: the view turns green.
    Platform::SceneObject* volume = nullptr;
    for (const auto& scene : game.session->runtime().engine().scenes())
        for (int i = 0; i < scene->rootCount() && !volume; ++i)
            volume = FindNamed(*scene->root(i), Nightvision::kVolumeName);
    ASSERT_NE(volume, nullptr);
    volume->SetActive(false);
    const View::Picture green = game.Shot();
    EXPECT_GT(ShareOf(green, {0x67, 0x8E, 0x65}, 0.3f, 0.55f, 0.7f, 0.8f, 12), 0.6);
}

TEST(ViewShot, DrawingChangesNothingOverThreeLevels) {
    TestSupport::TempDir dir;
    auto play = [&](bool draw, const std::string& analytics) {
        ShownGame game({.bot = true, .analyticsPath = analytics});
        for (int frame = 0; frame < 60 * 120 && game.session->levelsFinished() < 3; ++frame) {
            game.session->Step(1.0 / 60.0);
            if (draw) game.viewer->Draw(game.session->runtime().engine());
        }
        EXPECT_EQ(game.session->levelsFinished(), 3);
        // The shared random source is where it would be: drawing took nothing from it.
        return game.lines.str() + "next random " + std::to_string(Platform::Random::Range(0, 1 << 30));
    };
    const std::string drawn = play(true, dir.File("drawn.jsonl"));
    const std::string plain = play(false, dir.File("plain.jsonl"));
    EXPECT_EQ(drawn, plain);
    EXPECT_NE(drawn.find("level 3"), std::string::npos);
    const std::string events = TestSupport::ReadBytes(dir.File("drawn.jsonl"));
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events, TestSupport::ReadBytes(dir.File("plain.jsonl")));
}

TEST(ViewInput, TheMouseThroughSdlsQueueAimsFiresAndKills) {
    ShownGame game({.level = 2});
    View::MouseFinger finger(*game.viewer);
    game.session->runtime().input().SetSource(&finger);
    std::vector<RatSighting> rats;
    for (int i = 0; i < 60 * 8 && CurrentGroupRats(rats) == 0; ++i) PumpAndStep(game, finger);
    ASSERT_GT(CurrentGroupRats(rats), 0);
    // The camera's travel ends: the view holds still.
    const Platform::Transform& eye = CameraMove::Instance()->transform();
    for (int still = 0, i = 0; still < 30 && i < 60 * 8; ++i) {
        const Vector3 before = eye.forward();
        PumpAndStep(game, finger);
        still = Vector3::Angle(before, eye.forward()) < 0.01f ? still + 1 : 0;
    }
    auto* shooter = Platform::FindObjectOfType<ShootController>();
    ASSERT_NE(shooter, nullptr);
    const int shotsBefore = shooter->reloadCount;
    // The rat furthest from the aim, so that only a drag brings the aim onto it.
    auto errorTo = [&](Vector3 point) {
        const Vector2 want = Angles(point - eye.position()), have = Angles(eye.forward());
        return Vector2{Platform::Mathf::DeltaAngle(have.x, want.x), want.y - have.y};
    };
    const RatSighting* chosen = &rats.front();
    for (const RatSighting& r : rats)
        if (errorTo(r.body).magnitude() > errorTo(chosen->body).magnitude()) chosen = &r;
    const Platform::Ref<RatKillTrigger> target = chosen->rat;
    const Vector3 aimAt = chosen->hasHead ? chosen->head : chosen->body;

    // Down in the middle of the window, then drag, steering by what the view shows.
    int x = game.viewer->width() / 2, y = game.viewer->height() / 2;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    for (int i = 0; i < 30; ++i) PumpAndStep(game, finger);
    // A drag to the right turns the view one way, back to the left the other.
    auto dragBy = [&](int dx) {
        const float yaw = Angles(eye.forward()).x;
        for (int i = 0; i < 15; ++i) {
            x += dx / 15;
            PushMouse(SDL_MOUSEMOTION, x, y);
            PumpAndStep(game, finger);
        }
        for (int i = 0; i < 10; ++i) PumpAndStep(game, finger);
        return Platform::Mathf::DeltaAngle(yaw, Angles(eye.forward()).x);
    };
    const float right = dragBy(150), left = dragBy(-150);
    EXPECT_GT(std::fabs(right), 1.0f) << "the drag turned the view";
    EXPECT_GT(std::fabs(left), 1.0f) << "the drag back turned it back";
    EXPECT_LT(right * left, 0.0f);
    Vector2 gain{4.0f, 4.0f};  // pixels per degree of error, its sign learnt on the way
    Vector2 last{};
    bool onTarget = false;
    for (int i = 0; i < 600 && !onTarget; ++i) {
        const Vector2 error = errorTo(aimAt);
        if (i > 0) {
            if (std::fabs(error.x) > std::fabs(last.x) + 0.01f) gain.x = -gain.x;
            if (std::fabs(error.y) > std::fabs(last.y) + 0.01f) gain.y = -gain.y;
        }
        last = error;
        onTarget = std::fabs(error.x) < 0.4f && std::fabs(error.y) < 0.4f;
        if (onTarget) break;
        x += static_cast<int>(std::lround(std::clamp(error.x * gain.x, -12.0f, 12.0f)));
        y -= static_cast<int>(std::lround(std::clamp(error.y * gain.y, -12.0f, 12.0f)));
        PushMouse(SDL_MOUSEMOTION, x, y);
        PumpAndStep(game, finger);
    }
    ASSERT_TRUE(onTarget) << "the aim reached the rat";
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 120 && target && !target->isDead; ++i) PumpAndStep(game, finger);
    EXPECT_GT(shooter->reloadCount, shotsBefore) << "the release fired";
    EXPECT_TRUE(!target || target->isDead) << "the bullet killed the rat";
    EXPECT_NE(game.lines.str().find("kill "), std::string::npos);
    game.session->runtime().input().SetSource(nullptr);
}

TEST(ViewInput, AClickOnTheWindowPressesAButton) {
    ShownGame game({.level = 2});
    View::MouseFinger finger(*game.viewer);
    game.session->runtime().input().SetSource(&finger);
    for (int i = 0; i < 60 * 3; ++i) PumpAndStep(game, finger);
    Platform::Button* pause = FindButton("PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->IsInteractable());
    const Vector2 at = pause->gameObject().GetComponent<Platform::RectTransform>()->screenRect().center();
    const int wx = static_cast<int>(at.x), wy = game.viewer->height() - 1 - static_cast<int>(at.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, wx, wy);
    PumpAndStep(game, finger);
    PushMouse(SDL_MOUSEBUTTONUP, wx, wy);
    for (int i = 0; i < 10; ++i) PumpAndStep(game, finger);
    EXPECT_EQ(Vantor::Core::GameBrain::Instance()->CurrentState(),
              Vantor::Core::States::PauseState::Instance());
    game.session->runtime().input().SetSource(nullptr);
}

// While the finger holds the aim, the raised weapon sits inside the view in front of the near
// plane: every part's centre projects into the picture and its dark body shows in the lower half.
TEST(ViewShot, TheRaisedWeaponIsInViewWhileAiming) {
    ShownGame game({.level = 2});
    View::MouseFinger finger(*game.viewer);
    game.session->runtime().input().SetSource(&finger);
    // The first travel ends: the view is ready to aim.
    auto zoom = [] {
        return CameraMove::Instance() ? CameraMove::Instance()->zoomProgress : CameraMove::ZoomProgress::Wait;
    };
    bool travelled = false;
    for (int i = 0; i < 60 * 8 && !(travelled && zoom() == CameraMove::ZoomProgress::ZoomOut); ++i) {
        PumpAndStep(game, finger);
        travelled = travelled || zoom() == CameraMove::ZoomProgress::Move;
    }
    PushMouse(SDL_MOUSEBUTTONDOWN, game.viewer->width() / 2, game.viewer->height() / 2);
    for (int i = 0; i < 90; ++i) PumpAndStep(game, finger);
    ASSERT_EQ(zoom(), CameraMove::ZoomProgress::ZoomIn);
    const auto* weapon = Platform::FindObjectOfType<Weapon>();
    ASSERT_NE(weapon, nullptr);
    const Platform::Camera* eye = Platform::Camera::main();
    ASSERT_FALSE(weapon->Renderers().empty());
    for (const auto& part : weapon->Renderers()) {
        ASSERT_TRUE(part.renderer) << part.rendererName;
        const Vector3 v = eye->WorldToViewportPoint(part.renderer->transform().position());
        EXPECT_GT(v.z, eye->nearClipPlane) << part.rendererName << " is in front of the near plane";
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
            << part.rendererName << " at " << v.x << ", " << v.y;
    }
    const View::Picture p = game.Shot();
    EXPECT_GT(ShareOf(p, {0x2B, 0x2B, 0x2E}, 0.3f, 0.6f, 0.7f, 1.0f, 20), 0.03) << "the gun's black body";
    PushMouse(SDL_MOUSEBUTTONUP, game.viewer->width() / 2, game.viewer->height() / 2);
    PumpAndStep(game, finger);
    game.session->runtime().input().SetSource(nullptr);
}

// The screens a player meets, each at a moment of a run. The main menu gives way to the level it
// starts within its first frame, so the first screen is the tutorial level's. The bot plays the
// first level, its win screen leads to the map, from which it opens the store; on level 2 it zooms
// in on a rat of the second group after the first travel, and its win screen stands with the
// counters done, the chest bar filled and the multiplier sweeping. Only a bonus level (5) shows its
// banner. The level's coins fly to the counter; a chest almost full opens the loot panel.
struct GoldenScreen {
    const char* name;
    ratshot::ViewSessionOptions options;
    double seconds;
    float chestFill = -1.0f;  // stored before the run when set
};

// Test names and failures show the screen's name, not the options' bytes.
void PrintTo(const GoldenScreen& screen, std::ostream* out) {
    *out << screen.name;
}

class ViewGolden : public ::testing::TestWithParam<GoldenScreen> {};

TEST_P(ViewGolden, TheScreenAtItsMoment) {
    const GoldenScreen& screen = GetParam();
    ShownGame game(screen.options);
    if (screen.chestFill >= 0.0f)
        Platform::PreferenceStore::Current().SetFloat(Vantor::Core::FrameworkKeys::chestProgress,
                                                      screen.chestFill);
    game.Run(screen.seconds);
    EXPECT_TRUE(TestSupport::MatchesGolden(game.Shot(), screen.name));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ViewGolden,
    ::testing::Values(GoldenScreen{"main_menu", {}, 1.5},
                      GoldenScreen{"level2_first_group", {.level = 2}, 2.0},
                      GoldenScreen{"level2_zoomed_on_a_rat", {.level = 2, .bot = true}, 6.65},
                      GoldenScreen{"level2_after_travel", {.level = 2, .bot = true}, 5.0},
                      GoldenScreen{"level2_win_screen_chest_bar", {.level = 2, .bot = true}, 13.2},
                      GoldenScreen{"level5_bonus_banner", {.level = 5}, 1.8},
                      GoldenScreen{"coins_to_the_counter", {.bot = true}, 5.8},
                      GoldenScreen{"loot_panel", {.bot = true}, 6.5, 0.95f},
                      GoldenScreen{"map", {.bot = true}, 8.0},
                      GoldenScreen{"store_weapons", {.bot = true}, 12.0}),
    [](const auto& row) { return std::string(row.param.name); });
