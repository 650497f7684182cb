#pragma once
// The desktop's banner: a coloured strip "AdBanner" across the screen's top or bottom, as high as
// the banner's size on this screen. A click on it is a visit to the advertiser.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class BannerStrip : public engine::Component {
  public:
    static constexpr const char* kName = "AdBanner";
    // Above the game's canvases, below the screen lock (32767) and the full-screen cards.
    static constexpr int kSortingOrder = 30000;

    // A hidden strip in the running engine; none without an engine.
    static engine::Ref<BannerStrip> Make(const std::string& unit, AdSize size, AdPosition position,
                                         std::function<void()> onClick);
    // The strip's height in pixels on this screen.
    static int HeightInPixels(AdSize size);

    void SetVisible(bool visible);
    bool Visible() const;
    // Removes the strip.
    void Remove();

  private:
    std::function<void()> onClick_;
};

}  // namespace sdk
