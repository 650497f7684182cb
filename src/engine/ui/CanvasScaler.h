#pragma once
// Scales a root canvas with the screen: one canvas unit is `Scale()` screen pixels, with
// scale = (W / refW)^(1 - m) * (H / refH)^m for match m (0: width decides, 1: height).
// A zero-sized screen (minimised window) keeps the last scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    float Scale(int screenWidth, int screenHeight);

  private:
    float last_ = 1;
};

}  // namespace engine
