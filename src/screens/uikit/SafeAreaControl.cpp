#include "screens/uikit/SafeAreaControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "screens/Function.h"

void SafeAreaControl::Start() {
    const engine::Rect s = Function::GetSafeArea();
    const float H = static_cast<float>(engine::Screen::height());
    // A minimised window reports no height: nothing to measure a notch against, and the offset
    // term would divide by zero.
    if (H <= 0) return;
    if (!Function::Similar(s.height, H, 0.01f)) {
        notchHeightInPixel = (H - (s.height + s.y)) * NOTCH_PERCENT;
        bottomNotchHeightInPixel = s.y * NOTCH_PERCENT;
    }
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (location == Location::TOP) {
        const engine::Camera* camera = engine::Camera::main();
        const float viewHeight = camera ? camera->worldHeight() : 0.f;
        rect->anchoredPosition.y -= offset * viewHeight / H + notchHeightInPixel;
    } else {
        rect->anchoredPosition.y += bottomNotchHeightInPixel;
    }
}
