#pragma once
// Screen measures for orthographic cameras: pixels and physical millimetres as world lengths,
// from the screen's pixel density. A density of 0 or less, from whatever source, counts as 160
// (with a log line); a camera whose pixel height is 0 converts every length to 0 (with a warning).
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitUIManager.h"
#include "engine/ui/CanvasScaler.h"

namespace OrvModule::SpriteRoot {

class LSTool {
  public:
    static constexpr float BUTTON_EXPAND_THRESHOLD_MILLIMETER = 9;
    static constexpr float SCROLL_BEGIN_THRESHOLD_MILLIMETER = 1;

    static float GetScreenDPI();
    // Without a camera: -1 after the assertion.
    static float ConvertPixelToMillimeter(const engine::Camera* camera, float pixel);
    static float ConvertMillimeterToWorldLength(const engine::Camera* camera, float millimeter);
    static float ConvertPixelToWorldLength(const engine::Camera* camera, float pixel);
    static float GetRateUICanvasPixel(const engine::CanvasScaler* scaler);

    // The toolkit UI manager's thresholds on the main camera.
    static engine::ToolkitUIManager::Thresholds ToolkitThresholds();
    // Makes the toolkit UI manager take its thresholds from ToolkitThresholds.
    static void InstallToolkitThresholds();

  private:
    static bool CheckCamera(const engine::Camera* camera);
};

}  // namespace OrvModule::SpriteRoot
