#pragma once
// The screen the game draws to: a window's size in pixels, or a virtual one when headless.
// Tests fix it (1080x1920 by default) so that cell sizes and layouts are reproducible.
namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class Screen {
  public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);
    // Safe area in pixels, origin bottom-left; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace engine
