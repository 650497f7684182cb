#pragma once
// Keeps an object a fixed physical distance (millimetres) above the bottom edge of its camera's
// view, raised by the banner's height while the advertising service runs. Placement happens one
// frame after the anchor is enabled or the orientation changes, and at once for every anchor when
// BannerActive changes (or, for the one polling anchor, when the service's state changes).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"

class BannerAnchor : public engine::Component {
  public:
    float offsetMilli = 0;

    static inline bool useCheckBannerAnchorAutomatically = false;
    static inline float checkPeriod = 1;

    static bool BannerActive() { return bannerActive; }
    static void BannerActive(bool value);
    static void RearrangeBanners();
    // The enabled anchors, in the order they were enabled.
    static std::vector<BannerAnchor*> Anchors();

    void UpdatePosition();
    void UpdatePosition(engine::ScreenOrientation orientation);
    void UpdatePositionInternal(engine::ScreenOrientation orientation);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The class-wide state as at start (tests).
    static void ResetState();

  private:
    engine::Routine coUpdatePosition(engine::ScreenOrientation orientation);

    static inline engine::Ref<BannerAnchor> checkInstance;
    static inline bool bannerActive = true;
    static inline float checkerTick = 0;
    static inline bool previousStatus = false;
    static inline std::vector<engine::Ref<BannerAnchor>> bannerAnchors;

    engine::Subscription orientationSub_;
};
