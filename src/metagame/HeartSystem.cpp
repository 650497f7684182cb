#include "metagame/HeartSystem.h"

#include <algorithm>

#include "metagame/Wallet.h"
#include "platform/StandIn.h"

HeartSystem& HeartSystem::Instance() {
    static HeartSystem instance;
    return instance;
}

void HeartSystem::UseHeart() {
    StandIn::Call("HeartSystem::UseHeart");
    if (!Larkspire::Wallet::Use("heart", 1)) return;
    Larkspire::Wallet::Save();
    onChangeHeart().Raise(false);
}

void HeartSystem::AddHeart(int count, const std::string& where) {
    StandIn::Call("HeartSystem::AddHeart", {count, where});
    const int have = Larkspire::Wallet::GetItemCount("heart");
    const int add = std::min(count, MAX_HEART_COUNT - have);
    if (add <= 0) return;
    Larkspire::Wallet::Gain("heart", add, where);
    Larkspire::Wallet::Save();
    onChangeHeart().Raise(false);
}

engine::Event<bool>& HeartSystem::onChangeHeart() {
    static engine::Event<bool> event;
    return event;
}
