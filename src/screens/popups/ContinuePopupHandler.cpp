/*
 * Offers to go on after a lost level and answers with the way the player chose. OnWillEnter sets
 * up the offer, the goals, the video button and the layout. The continue button takes coins,
 * stores today's date and closes; CanOfferVideoToday reads that date at later openings and
 * withholds the video for the rest of the day. Closing takes two presses, with showWarning
 * remembering the first. The visible offer object also serves as state, because OnClickContinue
 * reads from it which continue is being bought.
 */
#include "screens/popups/ContinuePopupHandler.h"

#include <chrono>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/Culture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/ItemManager.h"
#include "metagame/Tillbox.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/PopupManager.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/play/MissionHandler.h"
#include "screens/play/MissionItem.h"
#include "screens/play/MissionItemBase.h"
#include "screens/popups/PopupLevels.h"
#include "services/AdManager.h"

using OrvModule::LSSound::LSSoundHelper;
using CONTINUE_TYPE = ContinuePopupHandler::CONTINUE_TYPE;

namespace {

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.get_if();
    return o && o->activeSelf();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

engine::SystemTime LocalMidnight() {
    // Rounding down to whole days drops the time, so two moments of the same local day compare
    // equal.
    return std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
}

// An earlier fade of the same graphic is stopped first, or it would go on changing the opacity
// against the new one. A duration of 0 or less writes the alpha directly and keeps the colour.
template <typename G>
void FadeAll(engine::GameObject* go, float alpha, float duration) {
    for (G* g : go->GetComponentsInChildren<G>(true)) {
        engine::TweenManager::Kill(engine::TweenId(g));
        if (duration <= 0) {
            engine::Color c = g->color();
            c.a = alpha;
            g->SetColor(c);
        } else {
            engine::tween::Fade(*g, alpha, duration);
        }
    }
}

void Fade(engine::GameObject* go, float alpha, float duration) {
    if (!go) return;
    FadeAll<engine::Image>(go, alpha, duration);
    FadeAll<engine::Text>(go, alpha, duration);
}

// A goal widget of the play overlay, passed as the object (its component or its object), or its
// remaining count as an int.
std::optional<int> RemainCountOf(const engine::Value& widget) {
    if (auto count = widget.AsInt()) return count;
    auto object = widget.AsObject();
    GameManager* gm = SLFUtils::GM();
    // Every link of this chain may be absent; the caller then gets no count and leaves the widget
    // as SetInfo made it.
    PlayOverlayHandler* overlay = gm ? gm->playOverlayHandler.get_if() : nullptr;
    MissionHandler* missions = overlay ? overlay->missionHandler.get_if() : nullptr;
    if (!object || !missions) return std::nullopt;
    for (const auto& ref : missions->missionItems) {
        MissionItem* item = ref.get_if();
        if (!item) continue;
        // The id may be that of the component or of its object, so both are compared.
        const auto id = static_cast<int64_t>(object->id);
        if (item->GetInstanceID() == id || item->gameObject().GetInstanceID() == id)
            return item->RemainCount();
    }
    return std::nullopt;
}

}  // namespace

std::string ContinuePopupHandler::TodayText() {
    return engine::Culture::FormatDateTime(LocalMidnight());
}

bool ContinuePopupHandler::CanOfferVideoToday() {
    const std::string stored = engine::Preferences::GetString(LAST_USED_COIN_CONTINUE, "");
    // An empty entry means that no coin continue has been stored.
    if (stored.empty()) return true;
    // Unreadable counts as missing: a damaged day must not take the video away for good.
    auto day = engine::Culture::ParseDateTime(stored);
    if (!day) return true;
    // Midnight is compared with midnight, so the hour does not matter: a continue paid at 23:50
    // blocks the video for ten minutes, until the date changes.
    return LocalMidnight() - *day >= std::chrono::days(1);
}

void ContinuePopupHandler::FadeIn(engine::GameObject* go, float duration) {
    Fade(go, 1.f, duration);
}

void ContinuePopupHandler::FadeOut(engine::GameObject* go, float duration) {
    Fade(go, 0.f, duration);
}

void ContinuePopupHandler::RefreshCoin() {
    if (engine::Text* t = textCoin.get_if())
        t->text = std::to_string(ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN));
}

void ContinuePopupHandler::OnWillEnter(const engine::Value& param) {
    // 1.
    RefreshCoin();
    showWarning = false;
    // 2.
    if (auto parts = param.AsArray()) {
        // An empty array gives no type, and then both offers are hidden. That differs from a
        // parameter that is no array, which shows the first offer below.
        const auto type = parts->empty() ? std::nullopt : (*parts)[0].EnumCast<CONTINUE_TYPE>();
        SetShown(goFirstCountinue, type == CONTINUE_TYPE::FIRST);
        SetShown(goSecondContinue, type == CONTINUE_TYPE::SECOND);
        const std::vector<Data::MissionData> goals = PopupLevels::CurrentMissions();
        // A missing second entry becomes an empty list, so the goals are still shown, only without
        // remaining counts.
        const engine::Value::Array shown = parts->size() > 1
                                               ? (*parts)[1].AsArray().value_or(engine::Value::Array{})
                                               : engine::Value::Array{};
        for (size_t i = 0; i < missionItems.size(); ++i) {
            MissionItemBase* item = missionItems[i].get_if();
            if (!item) continue;
            item->gameObject().SetActive(i < goals.size());
            if (i >= goals.size()) continue;
            item->SetInfo(goals[i]);
            // Goals and overlay widgets are paired by position, so both lists must be in the same
            // order.
            if (auto remain = i < shown.size() ? RemainCountOf(shown[i]) : std::nullopt)
                item->SetRemainCountInContinuePopup(*remain);
        }
    } else {
        SetShown(goFirstCountinue, true);
        SetShown(goSecondContinue, false);
    }
    // 3.
    AdManager* ads = AdManager::Instance();
    // All four conditions must hold. The first also guards the call after it, as there may be no
    // ad manager.
    const bool video = ads && ads->IsPossibleToShowVideo() &&
                       !Larkspire::Store::Tillbox::IsRich() && CanOfferVideoToday();
    SetShown(btnVideo, video);
    // 4.
    FadeIn(goMissions.get_if(), 0);
    FadeOut(goWarning.get_if(), 0);
    // 5.
    const bool tall = video || !IsShown(goFirstCountinue);
    if (engine::RectTransform* r = rtInfo.get_if())
        r->anchoredPosition = tall ? engine::Vector2{0, 109} : engine::Vector2{0, 57};
    if (engine::RectTransform* r = rtFirstContinueButton.get_if())
        r->anchoredPosition = tall ? engine::Vector2{0, -130} : engine::Vector2{0, -81};
}

void ContinuePopupHandler::OnClickClose() {
    // The first press swaps the goals for the warning and keeps the popup open; the second gives
    // up. The back key counts as a press too.
    if (showWarning) {
        PopupManager::Close(static_cast<int>(CONTINUE_TYPE::NONE));
        return;
    }
    LSSoundHelper::Play("continue_warning");
    FadeOut(goMissions.get_if(), kWarningFade);
    FadeIn(goWarning.get_if(), kWarningFade);
    showWarning = true;
}

void ContinuePopupHandler::OnEscape() {
    OnClickClose();
}

void ContinuePopupHandler::OnClickContinue() {
    // With 99 coins the shop opens on top and this popup stays; with 100 the purchase goes ahead.
    // Coming back from the shop only updates the coin text, so the player has to press again.
    if (ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN) < CONTINUE_PRICE) {
        PopupManager::Show("ShopPopup",
                           [self = engine::Ref<ContinuePopupHandler>(this)](const engine::Value&) {
                               if (ContinuePopupHandler* p = self.get_if()) p->RefreshCoin();
                           });
        return;
    }
    CONTINUE_TYPE result = CONTINUE_TYPE::NONE;
    if (IsShown(goFirstCountinue))
        result = CONTINUE_TYPE::FIRST;
    else if (IsShown(goSecondContinue))
        result = CONTINUE_TYPE::SECOND;
    // With neither offer shown there is nothing to buy: no coins go for a give-up.
    if (result != CONTINUE_TYPE::NONE) {
        // If the coins cannot be taken, the popup stays open and no date is stored.
        if (!ItemManager::Use(ItemManager::ITEM_TYPE::COIN, CONTINUE_PRICE, ItemManager::LogType::NONE))
            return;
        RefreshCoin();
        // Written only after coins were paid. A continue by video does not touch the date here.
        engine::Preferences::SetString(LAST_USED_COIN_CONTINUE, TodayText());
        engine::Preferences::Save();
    }
    PopupManager::Close(static_cast<int>(result));
}

void ContinuePopupHandler::OnClickVideo() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->ShowVideo("video", [self = engine::Ref<ContinuePopupHandler>(this)](bool success) {
        ContinuePopupHandler* p = self.get_if();
        // The answer comes later, when the popup may be gone or closed already. Closing then could
        // hit another popup, and an unsuccessful video leaves this one open for another choice.
        if (!success || !p || !p->IsActive()) return;
        PopupManager::Close(static_cast<int>(CONTINUE_TYPE::FIRST_VIDEO));
    });
}
