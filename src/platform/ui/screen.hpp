#pragma once
// The display: its size in pixels and its density. The driver sets it; root canvases follow it at
// once. Screen coordinates have their origin at the bottom-left corner, y up.
namespace Platform {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;
    static constexpr float kDefaultDpi = 420.0f;

    static int width();
    static int height();
    static float dpi();
    // Sizes below one pixel are raised to one.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Back to the defaults (tests that change the screen restore it this way).
    static void Reset();
};

}  // namespace Platform
