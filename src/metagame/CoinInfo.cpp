#include "metagame/CoinInfo.h"

#include "engine/ui/Text.h"
#include "metagame/Wallet.h"
#include "platform/StandIn.h"

void CoinInfo::Refresh() {
    const int coins = Larkspire::Wallet::GetItemCount("coin");
    StandIn::Call("CoinInfo::Refresh", {}, coins);
    if (engine::Text* t = text.get_if()) t->text = std::to_string(coins);
}
