#pragma once
// The sprite toolkit's camera, beside an engine Camera on the same object. It works out the view
// in world units from a native resolution (the design's pixels), the target resolution (the
// screen's pixels), pixels per world unit and the auto-scale mode of its resolution override, and
// puts that view on the Camera (UpdateCameraMatrices). A camera may inherit its settings from
// another toolkit camera: then native resolution, pixels per unit, origin and override come from
// that one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"

namespace engine {

class Camera;

class ToolkitCamera : public Component {
  public:
    enum class OrthographicOrigin { BottomLeft = 0, Center = 1 };
    enum class AutoScaleMode { None = 0, FitWidth = 1, FitHeight = 2 };
    struct ResolutionOverride {
        AutoScaleMode autoScaleMode = AutoScaleMode::None;
    };

    Ref<ToolkitCamera> inheritSettings;
    OrthographicOrigin orthographicOrigin = OrthographicOrigin::Center;
    float orthographicPixelsPerMeter = 100;
    int nativeResolutionWidth = 640;
    int nativeResolutionHeight = 960;
    ResolutionOverride resolutionOverride;

    // The camera whose settings count: the inherited one, else this.
    const ToolkitCamera& SettingsRoot() const;
    ToolkitCamera& SettingsRoot();
    Vector2 NativeResolution() const;
    // The screen's pixels.
    Vector2 TargetResolution() const;
    const ResolutionOverride& CurrentResolutionOverride() const { return SettingsRoot().resolutionOverride; }

    // The visible rectangle in world units, relative to the camera's position: (0, 0, w, h) for a
    // bottom-left origin, (-w/2, -h/2, w, h) for a centred one. Empty while the screen has no size.
    Rect ScreenExtents() const;

    // Puts the view on the engine Camera (orthographic size, lens shift for a bottom-left origin).
    void UpdateCameraMatrices();

    void Awake() override { UpdateCameraMatrices(); }
    void LateUpdate() override { UpdateCameraMatrices(); }

    Camera* camera() const;
};

}  // namespace engine
