#pragma once
// "ClaimPopup", first cut: the reward card of the star chest and the quest board. Parameter:
// [0, the int of REWARD_KIND]. Its reward is the economy's work: here Claim and the back key
// close it and refresh the map's coin counter. The quests' and chest's own work replaces it.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

class CoinInfo;
namespace engine {
class Text;
}

class ClaimPopupHandler : public PopupHandler {
  public:
    enum class REWARD_KIND { NONE = -1, STARCHEST = 0, QUEST = 1 };
    static inline const std::string NAME = "ClaimPopup";

    // The coin counter the claimed coins fly to; the level map points it at its overlay's.
    static inline engine::Ref<CoinInfo> levelCoinInfo;

    engine::Ref<engine::Text> desc;
    REWARD_KIND kind = REWARD_KIND::NONE;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickClaim();

    std::string TypeName() const override { return "ClaimPopupHandler"; }
};
