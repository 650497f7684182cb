/*
 * Turns pixel settings into the engine Camera's orthographic view. UpdateCameraMatrices asks
 * ScreenExtents for a rectangle in world units, which in turn reads its settings through
 * SettingsRoot. Inheritance goes one step only: the other camera's own inheritSettings is not
 * followed, and a camera that names itself uses its own values.
 */
#include "engine/toolkit/ToolkitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

const ToolkitCamera& ToolkitCamera::SettingsRoot() const {
    const ToolkitCamera* other = inheritSettings.get_if();
    return other && other != this ? *other : *this;
}

ToolkitCamera& ToolkitCamera::SettingsRoot() {
    ToolkitCamera* other = inheritSettings.get_if();
    return other && other != this ? *other : *this;
}

Vector2 ToolkitCamera::NativeResolution() const {
    const ToolkitCamera& s = SettingsRoot();
    return {static_cast<float>(s.nativeResolutionWidth), static_cast<float>(s.nativeResolutionHeight)};
}

Vector2 ToolkitCamera::TargetResolution() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect ToolkitCamera::ScreenExtents() const {
    const ToolkitCamera& s = SettingsRoot();
    Vector2 native = NativeResolution(), target = TargetResolution();
    // Pixels per unit is a divisor below, so zero or a negative setting falls back to 100.
    float ppm = s.orthographicPixelsPerMeter > 0 ? s.orthographicPixelsPerMeter : 100;
    if (target.x <= 0 || target.y <= 0) return {};
    float k = 1;  // target pixels per native pixel
    switch (s.resolutionOverride.autoScaleMode) {
        case AutoScaleMode::FitWidth:
            if (native.x > 0) k = target.x / native.x;
            break;
        case AutoScaleMode::FitHeight:
            if (native.y > 0) k = target.y / native.y;
            break;
        case AutoScaleMode::None:
            break;
    }
    // With native 640x960, a 1280x1920 screen, FitWidth and 100 pixels per unit, k is 2 and the
    // view is 6.4 by 9.6 units.
    float w = target.x / k / ppm, h = target.y / k / ppm;
    if (s.orthographicOrigin == OrthographicOrigin::BottomLeft) return {0, 0, w, h};
    return {-w / 2, -h / 2, w, h};
}

Camera* ToolkitCamera::camera() const {
    return GetComponent<Camera>();
}

void ToolkitCamera::UpdateCameraMatrices() {
    Camera* cam = camera();
    if (!cam) return;
    Rect e = ScreenExtents();
    if (e.height <= 0) return;
    // orthographicSize is half the height: 4.8 for a view 9.6 high.
    cam->orthographicSize = e.height / 2;
    cam->lensShift = {e.x + e.width / 2, e.y + e.height / 2};
}

}  // namespace engine
