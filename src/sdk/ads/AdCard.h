#pragma once
// The desktop's full-screen ad: the card "AdCard" above every canvas, taking all input while it
// is open: "Advertisement", a placeholder picture, and a countdown on the unscaled clock,
// "Reward in N" for a rewarded ad or "Close in N" for an interstitial.
// Rewarded: "SkipButton" (Escape) closes without reward; at the countdown's end the reward comes
// and "CloseButton" (Return) takes the skip button's place.
// Interstitial: "VisitButton" leaves for the advertiser; "CloseButton" (Return, Escape) appears
// at the countdown's end.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace sdk {

class AdCard : public engine::Component {
  public:
    static constexpr const char* kName = "AdCard";
    // Above the screen lock's canvas (32767), below the system alert (40000).
    static constexpr int kSortingOrder = 39000;
    static constexpr int kBlockerPriority = 90;

    struct Handlers {
        std::function<void()> countdownEnd;  // rewarded: the reward is earned
        std::function<void()> visit;
        std::function<void()> close;  // skip or close: the card is gone
    };

    // Opens the card in the running engine; none without an engine.
    static engine::Ref<AdCard> Open(AdFormat format, const std::string& unit, double countdownSeconds,
                                    Handlers handlers);

    // The open card, for tests and scripts.
    static AdCard* Current();

    void Update() override;
    // What the buttons and keys do.
    void Skip();
    void Close();
    void Visit();

    bool CountdownDone() const { return done_; }
    // The countdown's text as shown.
    const std::string& CountdownText() const;

  private:
    void Finish();

    AdFormat format_ = AdFormat::Rewarded;
    double endsAt_ = 0;
    bool done_ = false, closed_ = false;
    Handlers handlers_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::GameObject> skip_, close_;
    static inline engine::Ref<AdCard> open_;
};

}  // namespace sdk
