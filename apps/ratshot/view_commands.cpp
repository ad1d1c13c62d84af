/*
 * Runs a ViewSession beside a Viewer, stepping the first and drawing its engine with the second.
 * RunShot advances by a fixed 1/60 s and draws just the frames it writes as PNG files, so its
 * simulated time does not depend on the machine's speed; RunPlay advances by measured time and
 * presents its frames in a window. In both, the exceptions caught become one error line and exit
 * code 1, and a run that ends normally returns 1 as well if the session logged errors.
 */
#include "view_commands.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "autoplay/bot.hpp"
#include "cli_error.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input_system.hpp"
#include "platform/prefs/save_lock.hpp"
#include "platform/prefs/storage_error.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "save_rules.hpp"
#include "view/mouse_finger.hpp"
#include "view/viewer.hpp"
#include "view_session.hpp"

namespace ratshot {

namespace {

constexpr double kShotFrame = 1.0 / 60.0;

}  // namespace

std::string NumberedPath(const std::string& path, int number) {
    const std::filesystem::path p(path);
    // Room for the longest int: a dash, up to 11 characters and the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%04d", number);
    return (p.parent_path() / (p.stem().string() + digits + p.extension().string())).string();
}

bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch a tail: "1280x720p" yields 4 and "1280x" yields 2,
    // and both are refused. The outputs are written at the very end, so a refused text leaves them
    // alone.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

int RunShot(const ShotOptions& options, std::ostream& out, std::ostream& err) {
    try {
        View::Viewer viewer({.width = options.width,
                             .height = options.height,
                             .headless = true,
                             .contentDir = options.contentDir});
        ViewSession session({.contentDir = options.contentDir,
                             .seed = options.seed,
                             .level = options.level,
                             .bot = options.bot,
                             .width = options.width,
                             .height = options.height},
                            err);
        const auto frames = static_cast<long long>(std::llround(options.at / kShotFrame));
        // An interval is at least one frame, because 0 means no interval: 0.25 s is 15 frames,
        // while 0.001 s would round to 0.
        const long long every =
            options.every > 0
                ? std::max(1LL, static_cast<long long>(std::llround(options.every / kShotFrame)))
                : 0;
        int written = 0;
        for (long long f = 1; f <= frames; ++f) {
            session.Step(kShotFrame);
            const bool last = f == frames;
            // The last frame is drawn even when it is off the interval: with `at` 1 s and `every`
            // 0.4 s, frames 24, 48 and 60 are written as numbers 1, 2 and 3.
            if (!last && (every == 0 || f % every != 0)) continue;
            viewer.Draw(session.runtime().engine());
            const std::string path = every > 0 ? NumberedPath(options.out, ++written) : options.out;
            View::WritePng(viewer.Read(), path);
            out << "wrote " << path << " at " << static_cast<double>(f) * kShotFrame << " s\n";
        }
        // At 0 s the loop does not run, so the scene is drawn as loaded, without a step, and goes
        // to the given name without a number.
        if (frames == 0) {
            viewer.Draw(session.runtime().engine());
            View::WritePng(viewer.Read(), options.out);
            out << "wrote " << options.out << " at 0 s\n";
        }
        return session.errorsLogged() == 0 ? 0 : 1;
    } catch (const View::ViewError& e) {
        PrintError(err, e.what());
    } catch (const SessionError& e) {
        PrintError(err, e.what());
    }
    return 1;
}

namespace {

// The active object named `name` with a button, anywhere in the loaded scenes, or null.
Platform::Button* FindButton(const Platform::SceneObject& object, std::string_view name) {
    // An inactive object hides its whole subtree. A matching name without a button does not end
    // the search, which goes on into the children.
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name)
        if (auto* b = object.GetComponent<Platform::Button>()) return b;
    for (int i = 0; i < object.childCount(); ++i)
        if (auto* b = FindButton(*object.child(i), name)) return b;
    return nullptr;
}

// Presses the game's pause button, as a finger would, when it is on the screen and takes input.
void PressPause(View::MouseFinger& finger) {
    for (const auto& scene : Platform::Engine::Current().scenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            if (Platform::Button* pause = FindButton(*scene->root(i), "PauseButton")) {
                // The search ends at the first such button, even if it cannot be pressed now.
                const auto* rect = pause->gameObject().GetComponent<Platform::RectTransform>();
                if (rect && pause->IsInteractable()) finger.Tap(rect->screenRect().center());
                return;
            }
}

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        CheckSaveArgument(options.savePath);
        if (std::error_code ec; !std::filesystem::is_directory(options.contentDir, ec))
            throw Refusal("--content " + options.contentDir + ": no such folder");
        View::Viewer viewer({.width = options.width,
                             .height = options.height,
                             .headless = false,
                             .title = "ratshot",
                             .contentDir = options.contentDir});
        out << "ratshot play: save " << options.savePath << ", " << viewer.context().Description() << '\n';
        // A run on a chosen level is a fresh run.
        std::string kept;
        // The session calls this once the pack and level have passed their checks, so a level
        // number the pack lacks leaves the old save in place. `kept` stays empty when nothing was
        // moved.
        auto keepOldSave = [&] {
            if (options.level <= 0 || !SaveExists(options.savePath)) return;
            kept = KeptSaveName(options.savePath);
            KeepOldSave(options.savePath, kept);
        };
        ViewSession session({.contentDir = options.contentDir,
                             .savePath = options.savePath,
                             .seed = options.seed,
                             .level = options.level,
                             .bot = options.bot,
                             .width = options.width,
                             .height = options.height,
                             .beforeSave = keepOldSave},
                            out);
        if (!kept.empty()) out << "the old save is kept as " << kept << '\n';
        View::MouseFinger finger(viewer);
        // With the bot on, the session has already made it the input source, and the mouse must
        // not replace it.
        if (!options.bot) session.runtime().input().SetSource(&finger);
        // Taken after the boot, so loading time does not enter the first step.
        auto last = std::chrono::steady_clock::now();
        bool running = true;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                // Quitting does not break out at once: the remaining events are taken and this
                // frame is still run and shown.
                if (event.type == SDL_QUIT)
                    running = false;
                else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && !options.bot)
                    PressPause(finger);
                else if (!options.bot)
                    finger.Handle(event);
            }
            const auto now = std::chrono::steady_clock::now();
            // Real time, but a stall (a dragged window) is not caught up in one leap.
            const double delta = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            // Moved up to now even when the step was cut, so the rest of a stall is dropped: after
            // 3 s the game advances 0.1 s and goes on from there.
            last = now;
            session.Step(delta);
            viewer.Draw(session.runtime().engine());
            viewer.Present();
            if (Autoplay::Bot* bot = session.bot(); bot && bot->stopped()) {
                out << "bot stops: " << bot->stopReason() << '\n';
                running = false;
            }
        }
        // Detached while the finger still exists, as it was declared after the session and is
        // destroyed before it.
        session.runtime().input().SetSource(nullptr);
        out << "save written to " << options.savePath << '\n';
        return session.errorsLogged() == 0 ? 0 : 1;
    } catch (const View::ViewError& e) {
        PrintError(err, e.what());
    } catch (const SessionError& e) {
        PrintError(err, e.what());
    } catch (const Refusal& e) {
        PrintError(err, e.what());
    } catch (const Platform::SaveInUseError& e) {
        PrintError(err, e.what());
    } catch (const Platform::StorageError& e) {
        // Only opening the save throws this; the player decides what becomes of the file.
        PrintError(err, UnopenableSaveMessage(e.what(), options.savePath, "--level N"));
    }
    return 1;
}

}  // namespace ratshot
