#include "screens/popups/ClaimPopupHandler.h"

#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"

namespace {

ClaimPopupHandler::REWARD_KIND KindOf(const engine::Value& param) {
    auto array = param.AsArray();
    if (!array || array->size() < 2) return ClaimPopupHandler::REWARD_KIND::NONE;
    switch ((*array)[1].AsInt().value_or(-1)) {
        case 0:
            return ClaimPopupHandler::REWARD_KIND::STARCHEST;
        case 1:
            return ClaimPopupHandler::REWARD_KIND::QUEST;
        default:
            return ClaimPopupHandler::REWARD_KIND::NONE;
    }
}

}  // namespace

void ClaimPopupHandler::OnWillEnter(const engine::Value& param) {
    kind = KindOf(param);
    StandIn::Call("ClaimPopupHandler::Show", {param});
    if (engine::Text* t = desc.get_if())
        t->text = kind == REWARD_KIND::STARCHEST ? "The star chest is yours!"
                  : kind == REWARD_KIND::QUEST   ? "Every quest is done!"
                                                 : "";
}

void ClaimPopupHandler::OnClickClaim() {
    if (CoinInfo* coins = levelCoinInfo.get_if()) coins->Refresh();
    PopupManager::Close();
}

void ClaimPopupHandler::OnEscape() {
    OnClickClaim();
}
