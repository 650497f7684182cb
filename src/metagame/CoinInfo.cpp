/*
 * Turns the wallet's balance into the counter's text and plays a gain as pooled coins whose
 * landings step that text upwards. The wallet is only read here, so a gain must be booked before
 * MoveToMyCoin is called: the flight works backwards from the balance it finds. One tween sequence
 * carries the movements and the landing callbacks, and each landing returns its coin to the pool,
 * bounces the background and rewrites the text. Views are looked up through Refs at the moment of
 * use, so a destroyed one is skipped.
 */
#include "metagame/CoinInfo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "modules/pool/LSRecycler.h"
#include "modules/sound/LSSoundHelper.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

constexpr const char* kCoinId = "coin";

// The default flying coin: a coin picture the size of the counter's icon.
engine::Ref<engine::GameObject> BuildCoinItem(engine::Transform* parent) {
    auto root = engine::GameObject::Create(CoinInfo::COIN_ITEM, parent);
    root->AddComponent<engine::RectTransform>()->sizeDelta = {64, 64};
    auto* image = root->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::FindOrPlaceholder("coin"));
    // The coin crosses other interface elements in flight and must not catch their taps.
    image->raycastTarget = false;
    root->AddComponent<LSRecycler>();
    return root;
}

int Balance() {
    return Larkspire::Wallet::GetItemCount(kCoinId);
}

}  // namespace

std::string CoinInfo::CountText(int count) {
    return Larkspire::InventoryItem::IsInfinite(count) ? "\u221E" : std::to_string(count);
}

engine::Vector3 CoinInfo::Dest() const {
    const engine::GameObject* icon = coinIcon.get_if();
    return icon ? icon->transform().position() : engine::Vector3{};
}

void CoinInfo::Start() {
    Refresh();
}

void CoinInfo::Refresh() {
    Show(CountText(Balance()));
}

void CoinInfo::StartCoinGap(int count) {
    const int balance = Balance();
    if (Larkspire::InventoryItem::IsInfinite(balance)) {
        Show(CountText(balance));
        return;
    }
    // Widened to 64 bits before subtracting, so an extreme count cannot overflow int.
    Show(std::to_string(static_cast<int64_t>(balance) - count));
}

void CoinInfo::MoveToMyCoin(engine::Vector3 startPos, int animCount, int coinValue, std::function<void()> callback) {
    // 1.
    LSSoundHelper::Play("piggybank_full");
    // Shows the balance without the gain until the first coin lands.
    StartCoinGap(coinValue);
    // 2. A flight of no coins still lands one, so the number reaches the balance.
    animCount = std::max(animCount, 1);
    // The share of one coin, rounded down. The remainder goes into base, so the first landing
    // makes up for it: balance 107, gain 7 and 3 coins give a share of 2 and a base of 101; the
    // text starts at 100, then reads 103, 105, 107.
    const int64_t num = static_cast<int64_t>(std::floor(static_cast<double>(coinValue) / animCount));
    const int balance = Balance();
    const bool infinite = Larkspire::InventoryItem::IsInfinite(balance);
    const int64_t base = static_cast<int64_t>(balance) - animCount * num;
    // Counts landings from 1. It is shared because the callbacks outlive this call and must all
    // advance the same number.
    auto index = std::make_shared<int64_t>(1);

    // 3.
    if (!engine::Templates::Has(COIN_ITEM)) engine::Templates::Register(COIN_ITEM, BuildCoinItem);
    engine::GameObject* container = coinContainer.get_if();
    const engine::GameObject* target = coinPosition.get_if();
    // Read once at launch: a target that moves during the flight is not followed.
    const engine::Vector3 to = target ? target->transform().position() : Dest();
    engine::Ref<CoinInfo> self(this);
    auto seq = engine::tween::NewSequence();
    for (int k = 0; k < animCount; ++k) {
        const float at = kCoinStagger * static_cast<float>(k);
        engine::GameObject* coin = LSPool::GetItem(COIN_ITEM, container ? &container->transform() : nullptr);
        engine::Ref<engine::GameObject> coinRef(coin);
        if (coin) {
            engine::Transform& t = coin->transform();
            t.SetPosition(startPos);
            t.SetLocalScale(kStartScale);
            seq->Insert(at, engine::tween::Move(t, to, kCoinFlight)->SetEase(engine::Ease::InQuad));
            seq->Insert(at, engine::tween::Scale(t, kLandScale, kCoinFlight)->SetEase(engine::Ease::InQuad));
        }
        // Inserted even when the pool gave no coin, so the number still takes its step. The coin
        // goes back before the counter is checked, so it is returned even if the counter has been
        // destroyed.
        seq->InsertCallback(at + kCoinFlight, [self, coinRef, index, base, num, infinite] {
            LSSoundHelper::Play("piggybank_collect");
            if (engine::GameObject* c = coinRef.get_if()) LSPool::Abandon(c);
            CoinInfo* info = self.get_if();
            if (!info) return;
            info->GainEffect();
            info->Show(infinite ? CountText(Larkspire::InventoryItem::kInfinite)
                                : std::to_string(base + num * (*index)));
            ++*index;
        });
    }
    // 4.
    if (callback) seq->OnComplete(std::move(callback));
}

void CoinInfo::GainEffect() {
    engine::GameObject* back = bg.get_if();
    if (!back) return;
    const engine::TweenId id(back);
    // Coins land 0.1 s apart but a bounce lasts 0.2 s, so the previous one is finished first;
    // otherwise two sequences would drive the same scale.
    engine::TweenManager::Complete(id);
    engine::Transform& t = back->transform();
    engine::Ref<engine::GameObject> ref(back);
    // Runs on completion and on kill, so an interrupted bounce does not leave the background
    // shrunken.
    auto settle = [ref] {
        if (engine::GameObject* o = ref.get_if()) o->transform().SetLocalScale(1.f);
    };
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::Scale(t, kBounceScale, kBounceTime)->SetEase(engine::Ease::OutQuad));
    seq->Append(engine::tween::Scale(t, 1.f, kBounceTime)->SetEase(engine::Ease::InSine));
    seq->SetId(id)->OnComplete(settle)->OnKill(settle);
}

void CoinInfo::Show(const std::string& text) {
    if (engine::Text* t = coinCount.get_if()) t->text = text;
}
