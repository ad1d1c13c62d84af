/*
 * Keeps the display's pixel size and density in one shared state that the static accessors read. A
 * new size is stored before the canvases are refitted.
 */
#include "platform/ui/screen.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"

namespace Platform {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
};
ScreenState g_screen;
}  // namespace

int Screen::width() {
    return g_screen.width;
}
int Screen::height() {
    return g_screen.height;
}
float Screen::dpi() {
    return g_screen.dpi;
}

void Screen::SetResolution(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so asking for 0 by 0 on a 1 by 1 screen skips the refit.
    if (width == g_screen.width && height == g_screen.height) return;
    g_screen.width = width;
    g_screen.height = height;
    Canvas::FitAll();
}

void Screen::SetDpi(float dpi) {
    g_screen.dpi = dpi;
}

void Screen::Reset() {
    g_screen.dpi = kDefaultDpi;
    SetResolution(kDefaultWidth, kDefaultHeight);
}

}  // namespace Platform
