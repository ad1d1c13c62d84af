#pragma once
// A headless view over the default pack: a viewer on SDL's offscreen driver (Mesa's software
// renderer) and a session of the game at the viewer's size, its lines kept for the test.
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/runtime/runtime.hpp"
#include "ratshot/view_session.hpp"
#include "view/viewer.hpp"

namespace TestSupport {

// Loads Mesa's drivers for good, so that the leak checker can name what they keep.
void KeepGlDriversLoaded();

struct ShownGame {
    explicit ShownGame(ratshot::ViewSessionOptions options, int width = 1280, int height = 720) {
        KeepGlDriversLoaded();
        options.contentDir = RATSHOT_DEFAULT_CONTENT;
        options.width = width;
        options.height = height;
        viewer = std::make_unique<View::Viewer>(
            View::ViewerOptions{.width = width, .height = height, .contentDir = RATSHOT_DEFAULT_CONTENT});
        session = std::make_unique<ratshot::ViewSession>(options, lines);
    }
    ~ShownGame() {
        session.reset();
        viewer.reset();
    }

    // Runs `seconds` of 60 frames a second, drawing each frame when asked to.
    void Run(double seconds, bool draw = false) {
        const auto frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            session->Step(1.0 / 60.0);
            if (draw) viewer->Draw(session->runtime().engine());
        }
    }
    View::Picture Shot() {
        viewer->Draw(session->runtime().engine());
        return viewer->Read();
    }

    std::ostringstream lines;
    std::unique_ptr<View::Viewer> viewer;
    std::unique_ptr<ratshot::ViewSession> session;
};

}  // namespace TestSupport
