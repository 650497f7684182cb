/*
 * Pays out one of three fixed reward sets, chosen by the parameter, and closes the popup when the
 * coin flight ends. Start hooks both chest animators to the sounds, OnWillEnter picks the set and
 * resets the view, and OnDidEnter plays the animation and begins the wait for the button.
 * OnClickClaim grants and saves first, then hands the icons to RewardGainAnimation, whose coin
 * callback does the closing. The members opening_ and claimed_ tie these steps together: one turns
 * away waits left from an earlier opening, the other a second press.
 */
#include "screens/popups/ClaimPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AssetSprites.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "metagame/CoinInfo.h"
#include "metagame/ItemManager.h"
#include "metagame/StarChestHandler.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/ItemHandler.h"
#include "screens/uikit/EventDispatcher.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;

namespace {

engine::SpritePtr CachedSprite(const std::string& name) {
    // The fallback is reached in two ways: there is no cache instance, or the cache has no sprite
    // for the name.
    if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
        if (auto sprite = cache->GetSprite(name)) return sprite;
    return engine::Sprites::FindOrPlaceholder(name);
}

// The default takes in BOOSTER_LINE, whose image OnWillEnter also turns by 30 degrees.
std::string BoosterSprite(BOOSTER_ITEM booster) {
    switch (booster) {
        case BOOSTER_ITEM::BOOSTER_BOMB:
            return "img_bomb_orange";
        case BOOSTER_ITEM::BOOSTER_RAINBOW:
            return "img_rainbow";
        default:
            return "img_line_red";
    }
}

// A wallet grant held in memory; the claim's single save writes it with the rest.
void GainUnsaved(ItemManager::ITEM_TYPE type, int count) {
    // A type without a dictionary id is passed over, and the rest of the claim goes on.
    if (auto id = ItemManager::ItemDictionary(type))
        Larkspire::Wallet::Gain(*id, count, ItemManager::logDictionary(ItemManager::LogType::ADS), 0);
}

}  // namespace

void ClaimPopupHandler::Start() {
    // Both animators are hooked here because the kind of reward is known only in OnWillEnter. The
    // callbacks hold a bare this, so their subscriptions are kept in a member of the same popup.
    for (engine::Animator* animator : {quest.get_if(), starchest.get_if()}) {
        if (!animator) continue;
        if (auto* dispatcher = animator->gameObject().GetComponent<EventDispatcher>())
            animEvents_.push_back(
                dispatcher->EventCallback.Subscribe([this](const std::string& e) { HandleEvent(e); }));
    }
}

void ClaimPopupHandler::OnWillEnter(const engine::Value& param) {
    // Every opening gets its own claim and its button after the wait, even one whose parameter is
    // unreadable: the back key does nothing here, so the claim is the only way out.
    ++opening_;
    claimed_ = false;
    if (auto* o = btnClaim.get_if()) o->SetActive(false);
    // OnClickClaim leaves these two the other way round, so each opening has to swap them back.
    if (auto* o = canvas.get_if()) o->SetActive(true);
    if (auto* o = canvasAnim.get_if()) o->SetActive(false);

    auto array = param.AsArray();
    if (!array) return;
    // Missing or non-int entries have defaults: [2, 1] gives set 2 and QUEST, while [2] gives set
    // 2 and kind -1, which becomes NONE.
    int index = array->size() > 0 ? (*array)[0].AsInt().value_or(0) : 0;
    const int kind = array->size() > 1 ? (*array)[1].AsInt().value_or(-1) : -1;
    currentReward = kind == 0 ? REWARD_KIND::STARCHEST : kind == 1 ? REWARD_KIND::QUEST : REWARD_KIND::NONE;
    // Outside input: a bad set index would read past the table.
    if (index < 0 || index >= static_cast<int>(rewardSets.size())) {
        Debugger::Assert(false, "ClaimPopupHandler.OnWillEnter - reward set index out of range");
        // With three sets, an index of 3 or -1 ends up as set 0, so the lookup below stays in
        // range.
        index = 0;
    }
    // Both objects are set, on or off, so nothing stays visible from an earlier opening. With NONE
    // both are hidden and OnDidEnter plays neither animation.
    if (auto* a = starchest.get_if()) a->gameObject().SetActive(currentReward == REWARD_KIND::STARCHEST);
    if (auto* a = quest.get_if()) a->gameObject().SetActive(currentReward == REWARD_KIND::QUEST);

    rewardSet = rewardSets[static_cast<size_t>(index)];
    const auto boosterSprite = CachedSprite(BoosterSprite(rewardSet.booster));
    // The angle is written for every booster, 0 included, or an icon turned for the line booster
    // would stay turned in a later opening.
    const float boosterTurn = rewardSet.booster == BOOSTER_ITEM::BOOSTER_LINE ? 30.f : 0.f;
    for (auto& ref : boosterIcon) {
        engine::Image* icon = ref.get_if();
        if (!icon) continue;
        icon->SetSprite(boosterSprite);
        // The native size is that of the current sprite, so this has to follow SetSprite; the
        // scale then shrinks the result to 85 percent.
        icon->SetNativeSize();
        icon->transform().SetLocalScale(0.85f);
        icon->transform().SetLocalEulerAngles({0, 0, boosterTurn});
    }
    const auto itemSprite = CachedSprite(ItemHandler::GetSpriteName(rewardSet.gameItem, true));
    for (auto& ref : itemIcon) {
        engine::Image* icon = ref.get_if();
        if (!icon) continue;
        icon->SetSprite(itemSprite);
        icon->SetNativeSize();
        icon->transform().SetLocalScale(0.72f);
    }
}

void ClaimPopupHandler::OnDidEnter(const engine::Value& /*param*/) {
    // The active flags set in OnWillEnter decide which animation plays. The wait for the button
    // starts in either case, so the claim can be reached even when neither object is there.
    engine::Animator* chest = starchest.get_if();
    engine::Animator* box = quest.get_if();
    if (chest && chest->gameObject().activeSelf())
        chest->Play("play");
    else if (box && box->gameObject().activeSelf())
        box->Play("open");
    StartRoutine(ShowClaimLater());
}

engine::Routine ClaimPopupHandler::ShowClaimLater() {
    // The number is copied before the wait and compared after it. If opening 4 is closed and
    // opening 5 starts within 3.7 s, the first wait wakes with 4 against 5 and leaves, and the
    // button waits for the second one.
    const int opening = opening_;
    co_await engine::WaitSeconds(kClaimDelay);
    if (opening != opening_ || claimed_) co_return;
    if (auto* o = btnClaim.get_if()) o->SetActive(true);
}

void ClaimPopupHandler::HandleEvent(const std::string& eventName) {
    // Event names other than these four play nothing.
    if (eventName == "box")
        LSSoundHelper::Play("claim_box");
    else if (eventName == "open" || eventName == "quest_open")
        LSSoundHelper::Play("treasure_open");
    else if (eventName == "arrive")
        LSSoundHelper::Play("treasure_arrive");
}

void ClaimPopupHandler::OnClickClaim() {
    // One claim per opening: a second press (or a click queued behind the first) grants nothing.
    if (claimed_) return;
    // Set before the first grant, so that a press arriving while the ClaimEvent listeners run is
    // turned away too.
    claimed_ = true;
    if (auto* o = btnClaim.get_if()) o->SetActive(false);

    // Everything the claim changes is written first and made durable by the one save below,
    // before any flight: a kill afterwards neither repeats the claim nor loses its reward.
    GainUnsaved(ItemManager::ITEM_TYPE::COIN, kCoinReward);
    GainUnsaved(ItemManager::GetItemType(rewardSet.booster), 1);
    GainUnsaved(ItemManager::GetItemType(rewardSet.gameItem), 1);
    // One full chest is subtracted instead of writing zero, so surplus stars carry over: with a
    // total of 20, a count of 23 becomes 3. The other kinds leave the stars alone.
    if (currentReward == REWARD_KIND::STARCHEST)
        StarChestHandler::WriteStarCount(StarChestHandler::GetCurrentCount() - StarChestHandler::TotalCount);
    ClaimEvent.Raise(currentReward);
    if (!Larkspire::Wallet::Save())
        Debugger::Log("ClaimPopupHandler.OnClickClaim - the claim could not be saved");

    if (auto* o = canvasAnim.get_if()) o->SetActive(true);
    if (auto* o = canvas.get_if()) o->SetActive(false);

    CoinInfo* coins = levelCoinInfo.get_if();
    const engine::Vector3 coinDest = coins ? coins->Dest() : engine::Vector3{};
    // An icon missing from the list comes back as null, and RewardGainAnimation then runs the
    // callback at once, so the popup still closes.
    auto reward = [this](size_t i) { return i < animReward.size() ? animReward[i].get_if() : nullptr; };
    // The landing closes this popup, by name: should it have been closed meanwhile, the popup on
    // top now is someone else's.
    RewardGainAnimation(reward(0), coinDest, kCoinFlightDelay, [self = engine::Ref<ClaimPopupHandler>(this)] {
        // The counter is refreshed only when the coin lands, though the wallet was credited at the
        // press. It happens even if the popup has been closed by then.
        if (CoinInfo* c = levelCoinInfo.get_if()) c->Refresh();
        if (ClaimPopupHandler* popup = self.get_if(); popup && popup->IsActive())
            PopupManager::CloseByName(NAME);
    });
    // The boosters start at once, go to the world origin and have no callback. They are done after
    // 0.8 s, before the coin flight ends at 0.5 + 0.8 = 1.3 s and closes the popup.
    RewardGainAnimation(reward(1), {}, 0, nullptr);
    RewardGainAnimation(reward(2), {}, 0, nullptr);
}

void ClaimPopupHandler::RewardGainAnimation(engine::GameObject* go, engine::Vector3 endPos, float delay,
                                            std::function<void()> callback) {
    if (!go) {
        // Nothing to fly: the claim still ends as the flight would have.
        if (callback) callback();
        return;
    }
    // The id belongs to the icon's object, so ending its flight leaves the other icons' flights
    // running.
    const engine::TweenId id(go->GetInstanceID());
    engine::TweenManager::Complete(id);
    go->SetActive(true);
    engine::Transform& t = go->transform();
    // Read before the tweens move the icon, and put back at the end so that the next claim starts
    // from the same place.
    const engine::Vector3 home = t.localPosition();
    engine::Ref<engine::GameObject> icon(go);

    auto seq = engine::tween::NewSequence();
    // The times overlap. With a delay of 0.5 the icon grows from 0.5 to 0.8 s, moves from 0.5 to
    // 1.3 s and shrinks from 1.0 to 1.3 s, so the shrinking ends together with the move.
    seq->Insert(delay, engine::tween::Scale(t, 1.2f, 0.3f)->SetEase(engine::Ease::Linear));
    seq->Insert(delay, engine::tween::Move(t, endPos, 0.8f)->SetEase(engine::Ease::InQuart));
    seq->Insert(delay + 0.5f,
                engine::tween::Scale(t, 0.5f, 0.3f)->SetEase(engine::Ease::InQuad)->OnComplete([] {
                    LSSoundHelper::Play("get_reward");
                }));
    // The icon is put back and hidden before the callback, which may close the popup. If the icon
    // no longer exists, the callback still runs.
    seq->SetId(id)->OnComplete([icon, home, callback] {
        LSSoundHelper::Play("get_coin");
        if (engine::GameObject* o = icon.get_if()) {
            o->transform().SetLocalPosition(home);
            o->transform().SetLocalScale(1.f);
            o->SetActive(false);
        }
        if (callback) callback();
    });
}
