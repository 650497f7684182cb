#pragma once
// "AddHeartPopup": lives for coins (HEART_PRICE per missing life) or one life for a rewarded
// video, with the countdown to the next life. Between entering and leaving it follows the heart
// system's per-frame events; the subscriptions are scoped, so a destroyed popup is never called.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class CoinInfo;

class AddHeartPopupHandler : public PopupHandler {
  public:
    static constexpr const char* NAME = "AddHeartPopup";
    static constexpr int HEART_PRICE = 20;
    // The refill button's group while lives are full.
    static constexpr float kDisabledAlpha = 0.55f;

    int cost = HEART_PRICE;
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::Text> heartCount;
    engine::Ref<engine::Text> refillCost;
    engine::Ref<CoinInfo> coinInfo;
    engine::Ref<engine::CanvasGroup> alphaGroup;

    // "Next life in:\n<size=55>07:05</size>", "MAX" when nothing is due; `shown` while infinite.
    static std::string CountdownText(bool infinite, int hours, int minutes, int seconds, const std::string& shown);

    void OnWillEnter(const engine::Value& param) override;
    void OnDidLeave() override;
    void OnEscape() override;
    void OnDestroy() override;

    void OnClickRefill();
    void OnClickVideo();
    void OnClickClose();

    // The count handler and the countdown handler.
    void onChangeHeart(bool infinite);
    void onChangeTime(bool infinite, int hours, int minutes, int seconds);

    std::string TypeName() const override { return "AddHeartPopupHandler"; }

  private:
    void RefreshCoins();

    engine::Subscription heartChanged, timeChanged;
};
