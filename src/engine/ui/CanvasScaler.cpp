/*
 * Works out how many screen pixels one canvas unit covers, falling back on the last result when
 * the sizes or the factor are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::Scale(int screenWidth, int screenHeight) {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return last_ = scaleFactor > 0 ? scaleFactor : last_;
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return last_;
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float sx = static_cast<float>(screenWidth) / referenceResolution.x;
    float sy = static_cast<float>(screenHeight) / referenceResolution.y;
    // A weighted geometric mean: a 1440 by 1280 screen against 720 by 1280 has sx 2 and sy 1, so a
    // match of 0.5 gives about 1.41.
    last_ = std::pow(sx, 1 - m) * std::pow(sy, m);
    return last_;
}

}  // namespace engine
