#pragma once
// The interface's coin counter: the wallet's "coin" balance, the point coins fly to, and the
// counting flight that lands a gain coin by coin. It does not follow the wallet by itself:
// whoever changes the balance calls Refresh afterwards. The map overlay owns one; the refill,
// claim and piggy-bank popups one each.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class CoinInfo : public engine::Component {
  public:
    // The pooled template of one flying coin (a UI image).
    static constexpr const char* COIN_ITEM = "CoinItem";
    static constexpr float kCoinStagger = 0.1f;  // between two coins leaving
    static constexpr float kCoinFlight = 1.0f;
    static constexpr float kStartScale = 0.7f;
    static constexpr float kLandScale = 0.9f;
    static constexpr float kBounceScale = 0.93f;
    static constexpr float kBounceTime = 0.1f;

    // Views, in the order the scene sets them; each may be none.
    engine::Ref<engine::Text> coinCount;
    engine::Ref<engine::GameObject> plusIcon;       // no operation reads it
    engine::Ref<engine::GameObject> bg;             // bounced on each landing coin
    engine::Ref<engine::GameObject> coinPosition;   // where the flying coins go
    engine::Ref<engine::GameObject> coinContainer;  // the flying coins' parent
    engine::Ref<engine::GameObject> gainEffect;     // no operation reads it
    engine::Ref<engine::GameObject> coinIcon;       // its world position is Dest

    // The world position of coinIcon (the origin without one).
    engine::Vector3 Dest() const;
    // coinCount shows the wallet's "coin" count ("∞" for an infinite balance). Also when the
    // component first runs.
    void Refresh();
    // The balance before a gain of `count` already booked: balance − count ("0" when equal).
    void StartCoinGap(int count);
    // The counting flight after `coinValue` coins were added: `animCount` coins (at least 1) leave
    // startPos 0.1 s apart and fly to coinPosition for 1 s; each landing bounces bg and raises the
    // number, which shows the true balance after the last. `callback` when the whole flight ends.
    void MoveToMyCoin(engine::Vector3 startPos, int animCount, int coinValue, std::function<void()> callback = nullptr);
    // The bounce of bg: 0.93 over 0.1 s and back over 0.1 s.
    void GainEffect();

    // The number as the counter writes it: the decimal count, "∞" when infinite.
    static std::string CountText(int count);

    void Start() override;
    std::string TypeName() const override { return "CoinInfo"; }

  private:
    void Show(const std::string& text);
};
