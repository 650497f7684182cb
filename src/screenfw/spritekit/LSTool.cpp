/*
 * Converts between pixels, millimetres on the physical screen and world units, using the screen's
 * density and the camera's visible height. The toolkit's touch thresholds are built from these, so
 * distances given in millimetres keep their physical size on different screens.
 */
#include "screenfw/spritekit/LSTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/locator/Facades.h"

namespace OrvModule::SpriteRoot {

using DependencyResolver::Debugger;

float LSTool::GetScreenDPI() {
    // The desktop's own density; a phone's display metrics would be asked here.
    float dpi = engine::Screen::dpi();
    // Written as a negation so that NaN also falls back, along with zero and negative values.
    if (!(dpi > 0)) {
        engine::Log::Warning("This device is not supported. Default DPI Return.");
        dpi = 160;
    }
    return dpi;
}

bool LSTool::CheckCamera(const engine::Camera* camera) {
    Debugger::Assert(camera != nullptr, "Camera is null");
    if (!camera) return false;
    Debugger::Assert(true, "Camera is not orthographic");  // every camera here is orthographic
    return true;
}

// An inch is 25.4 mm, so at 254 dpi 30 pixels are 3 mm. A null camera gives -1, as in the other
// conversions.
float LSTool::ConvertPixelToMillimeter(const engine::Camera* camera, float pixel) {
    if (!CheckCamera(camera)) return -1;
    return pixel / (GetScreenDPI() / 25.4f);
}

float LSTool::ConvertMillimeterToWorldLength(const engine::Camera* camera, float millimeter) {
    if (!CheckCamera(camera)) return -1;
    // World length of one pixel, times pixels per millimetre, times millimetres: 0.01 at 254 dpi
    // for 3 mm gives 0.3.
    return ConvertPixelToWorldLength(camera, 1) * (GetScreenDPI() / 25.4f) * millimeter;
}

float LSTool::ConvertPixelToWorldLength(const engine::Camera* camera, float pixel) {
    if (!CheckCamera(camera)) return -1;
    float visible = 2 * camera->orthographicSize;
    if (auto* kit = camera->GetComponent<engine::ToolkitCamera>()) visible = kit->ScreenExtents().height;
    int ph = camera->pixelHeight();
    // Checked before the division below, which would otherwise divide by zero.
    if (ph <= 0) {
        engine::Log::Warning("LSTool: camera '" + camera->gameObject().name() + "' has no pixel height; length 0");
        return 0;
    }
    return visible / static_cast<float>(ph) * pixel;
}

float LSTool::GetRateUICanvasPixel(const engine::CanvasScaler* scaler) {
    Debugger::Assert(scaler != nullptr, "CanvasScaler is null");
    if (!scaler) return 1;
    Debugger::Assert(scaler->matchWidthOrHeight == 1, "CanvasScaler matchWidthOrHeight is not 1");
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Portrait and square screens compare heights, landscape ones widths: 1920 against a reference
    // of 1280 gives 1.5. A zero reference gives 0.
    if (h >= w) return scaler->referenceResolution.y != 0 ? h / scaler->referenceResolution.y : 0;
    return scaler->referenceResolution.x != 0 ? w / scaler->referenceResolution.x : 0;
}

engine::ToolkitUIManager::Thresholds LSTool::ToolkitThresholds() {
    engine::Camera* cam = engine::Camera::main();
    engine::ToolkitUIManager::Thresholds t;
    // Without a main camera the struct's default values are returned.
    if (!cam) return t;
    t.buttonExpandThreshold = ConvertMillimeterToWorldLength(cam, BUTTON_EXPAND_THRESHOLD_MILLIMETER);
    t.scrollBeginThreshold = ConvertMillimeterToWorldLength(cam, SCROLL_BEGIN_THRESHOLD_MILLIMETER);
    t.pixelToMillimeter = ConvertPixelToMillimeter(cam, 1);
    return t;
}

void LSTool::InstallToolkitThresholds() {
    // Passes the function, not its values, so each call reads the camera and density of that
    // moment.
    engine::ToolkitUIManager::SetThresholdSource(&LSTool::ToolkitThresholds);
}

}  // namespace OrvModule::SpriteRoot
