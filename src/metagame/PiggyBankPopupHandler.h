#pragma once
// "PiggyBankPopup": the bank's coins and fill, and the button that breaks it. Below MIN_COUNT the
// button reads "Play!" and closes with PLAY; from there on it buys "goldreserve" in the store, and
// a success puts the bank's coins into the wallet (saved before the bank empties), shows the
// purchase alert and, once that closes, counts them into the popup's coin counter six coins at a
// time before closing with CLOSE. Neither the close button nor the back key closes it while the
// purchase or the flight runs. Opened without a parameter; the result is the int of EXIT_TYPE.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class CoinInfo;

class PiggyBankPopupHandler : public PopupHandler {
  public:
    enum class EXIT_TYPE { PLAY = 0, CLOSE = 1 };
    static constexpr const char* NAME = "PiggyBankPopup";
    static constexpr const char* PIGGY_SHOP_ID = "goldreserve";
    static constexpr int kFlightCoins = 6;

    // Views; each may be none.
    engine::Ref<engine::Image> progress;  // a filled image
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> piggybankCoinCount;
    engine::Ref<engine::GameObject> fromCoinTr;  // where the coin flight starts
    engine::Ref<CoinInfo> coinInfo;

    // The popup may close.
    bool possible2ClosePopoup = true;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;

    void OnClickPurchase();
    void OnClickClose();

    std::string TypeName() const override { return "PiggyBankPopupHandler"; }

  private:
    void RefreshPiggyStatus();
    void OnPurchased(bool success, int amount);
    void CloseWith(EXIT_TYPE type);
};
