#pragma once
// Sets the anchors of a UI rectangle to the device's safe area, leaving room for a banner at the
// top or bottom while the advertising service runs, and again whenever that state changes. While
// the screen has no size the layout waits and is tried again each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/ui/RectTransform.h"

namespace OrvModule::Utility {

class SafeArea : public engine::Component {
  public:
    bool topBanner = false;
    bool bottomBanner = false;

    void Start() override;
    void Update() override;
    void UpdateAnchor();

  private:
    engine::Ref<engine::RectTransform> uiRect;
    bool updatedBannerState = false;
    bool pending_ = false;  // the last try found no screen to measure
};

class UIRectExtension {
  public:
    // The rectangle's bounds in world space.
    static engine::Bounds GetBounds(const engine::RectTransform& rect);
};

}  // namespace OrvModule::Utility
