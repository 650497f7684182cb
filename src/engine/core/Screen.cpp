#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    bool hasSafeArea = false;
    Rect safe;
    float dpi = 160;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
void Screen::SetResolution(int width, int height) {
    S().width = std::max(0, width);
    S().height = std::max(0, height);
}
Rect Screen::safeArea() {
    if (S().hasSafeArea) return S().safe;
    return {0, 0, static_cast<float>(S().width), static_cast<float>(S().height)};
}
void Screen::SetSafeArea(Rect area) {
    S().safe = area;
    S().hasSafeArea = true;
}
void Screen::ClearSafeArea() {
    S().hasSafeArea = false;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi > 0 ? dpi : 160;
}

}  // namespace engine
