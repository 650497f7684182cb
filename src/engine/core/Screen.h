#pragma once
// The screen the game draws to: a window's size in pixels, or a virtual one when headless.
// Tests fix it (1080x1920 by default) so that cell sizes and layouts are reproducible.
#include <optional>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// By number, as the device reports them.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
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
    // The density the desktop reports (160 unless set); a value of 0 or less is kept as given,
    // for the callers that must cope with a device reporting none.
    static float dpi();
    static void SetDpi(float dpi);

    // The orientation asked for; under auto-rotation, the device's own (deviceOrientation()).
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Which way the device is held. The desktop's rule: portrait while the window is at least as
    // high as wide, else landscape-left; tests may set it (none: the rule again).
    static ScreenOrientation deviceOrientation();
    static void SetDeviceOrientation(std::optional<ScreenOrientation> orientation);
    // What auto-rotation may turn to.
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool allowed);
    static void SetAutorotateToPortraitUpsideDown(bool allowed);
    static void SetAutorotateToLandscapeLeft(bool allowed);
    static void SetAutorotateToLandscapeRight(bool allowed);
    // Everything back as at start (tests): 1080 x 1920, 160 dpi, whole-screen safe area,
    // auto-rotation with every orientation allowed.
    static void Reset();
};

}  // namespace engine
