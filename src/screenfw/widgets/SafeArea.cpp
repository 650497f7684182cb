/*
 * Turns a pixel area into anchors, which are fractions of the screen size. Start takes the
 * rectangle and lays it out; Update repeats the layout when the advertising service's state
 * differs from the one used last or the screen had no size. A separate helper derives bounds from
 * world corners.
 */
#include "screenfw/widgets/SafeArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "modules/locator/Facades.h"

namespace OrvModule::Utility {

using DependencyResolver::AdManager;

void SafeArea::Start() {
    uiRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    UpdateAnchor();
}

void SafeArea::Update() {
    if (pending_ || AdManager::Running() != updatedBannerState) UpdateAnchor();
}

void SafeArea::UpdateAnchor() {
    engine::RectTransform* rect = uiRect.get_if();
    float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    pending_ = sw <= 0 || sh <= 0;
    if (pending_ || !rect) return;
    // 1-2.
    engine::Rect area = engine::Screen::safeArea();
    float bottom = area.y, top = area.y + area.height;
    // 3.
    updatedBannerState = AdManager::Running();
    if (updatedBannerState) {
        float banner = static_cast<float>(AdManager::GetBannerHeightInPixel());
        if (bottomBanner) bottom += banner;
        if (topBanner) top -= banner;
    }
    // 4.
    rect->anchorMin = {area.x / sw, bottom / sh};
    // On a screen 2000 high, a safe area from 100 to 1900 with a 200 pixel bottom banner gives 300
    // / 2000 = 0.15 and 1900 / 2000 = 0.95.
    rect->anchorMax = {(area.x + area.width) / sw, top / sh};
}

engine::Bounds UIRectExtension::GetBounds(const engine::RectTransform& rect) {
    // Corners here run bottom-left, bottom-right, top-right, top-left.
    auto c = rect.GetWorldCorners();
    engine::Vector3 topLeft = c[3], bottomRight = c[1];
    // For an upright rectangle size.y is negative, since it runs from the top down, so adding half
    // of it lowers the centre to the middle.
    engine::Vector3 size{bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, 0};
    engine::Vector3 center{topLeft.x + size.x / 2, topLeft.y + size.y / 2, 0};
    return {center, {std::fabs(size.x), std::fabs(size.y), 0}};
}

}  // namespace OrvModule::Utility
