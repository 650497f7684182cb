/*
 * Keeps what the game sees as its screen in one process-wide record. Setters store what they are
 * given, apart from sizes, and two getters derive an answer while nothing has been set: the safe
 * area from the size, the device orientation from the shape. The record has no lock, so use from
 * several threads needs outside synchronisation.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    bool hasSafeArea = false;
    Rect safe;
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    std::optional<ScreenOrientation> device;
    bool portrait = true, upsideDown = true, left = true, right = true;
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
    // Negative sizes become 0, so SetResolution(-5, 100) stores 0 x 100.
    S().width = std::max(0, width);
    S().height = std::max(0, height);
}
Rect Screen::safeArea() {
    if (S().hasSafeArea) return S().safe;
    // Computed on each call, so it follows a later SetResolution, while an area that was set stays
    // as it is.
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
    S().dpi = dpi;
}

ScreenOrientation Screen::orientation() {
    if (S().orientation == ScreenOrientation::AutoRotation) return deviceOrientation();
    return S().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    S().orientation = orientation;
}
ScreenOrientation Screen::deviceOrientation() {
    if (S().device) return *S().device;
    // A square screen counts as portrait: 1000 x 1000 gives Portrait, 1920 x 1080 gives
    // LandscapeLeft.
    return S().height >= S().width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetDeviceOrientation(std::optional<ScreenOrientation> orientation) {
    S().device = orientation;
}
bool Screen::autorotateToPortrait() {
    return S().portrait;
}
bool Screen::autorotateToPortraitUpsideDown() {
    return S().upsideDown;
}
bool Screen::autorotateToLandscapeLeft() {
    return S().left;
}
bool Screen::autorotateToLandscapeRight() {
    return S().right;
}
void Screen::SetAutorotateToPortrait(bool allowed) {
    S().portrait = allowed;
}
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) {
    S().upsideDown = allowed;
}
void Screen::SetAutorotateToLandscapeLeft(bool allowed) {
    S().left = allowed;
}
void Screen::SetAutorotateToLandscapeRight(bool allowed) {
    S().right = allowed;
}
void Screen::Reset() {
    S() = ScreenState{};
}

}  // namespace engine
