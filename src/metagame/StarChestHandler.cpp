/*
 * Keeps the chest's star count in the preferences and shows it as a bar, a text and, when full, a
 * pulse. ChangeStarCount does not touch the display, which stays as it was until SetInfo runs
 * again. SetInfo and OnClickStarChest share the Fill test, so the count that reads "OPEN" is also
 * the one that opens the claim popup.
 */
#include "metagame/StarChestHandler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/GameData.h"
#include "leveldata/Root.h"
#include "screenfw/PopupManager.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/StarChestPopupHandler.h"

bool StarChestHandler::CanShowIcon() {
    auto root = Root::Data();
    // Strictly greater: exactly START_LEVEL_INDEX cleared levels are not enough.
    return root && root->gameData && root->gameData->record().TotalClearedLevelCount > START_LEVEL_INDEX;
}

int StarChestHandler::GetCurrentCount() {
    return engine::Preferences::GetInt(KEY, 0);
}

void StarChestHandler::ChangeStarCount(int amount) {
    WriteStarCount(GetCurrentCount() + amount);
    if (!engine::Preferences::Save()) engine::Log::Error("StarChestHandler.ChangeStarCount - could not save");
}

// Does not save; a caller that needs the count to last calls Preferences::Save afterwards, as
// ChangeStarCount does.
void StarChestHandler::WriteStarCount(int count) {
    engine::Preferences::SetInt(KEY, count);
}

float StarChestHandler::Fill(int count) {
    // The casts avoid an integer division, which would give 0 until the chest is full; surplus
    // stars stay at 1.
    return std::clamp(static_cast<float>(count) / static_cast<float>(TotalCount), 0.f, 1.f);
}

std::string StarChestHandler::CountText(int count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d", count, TotalCount);
    return buf;
}

void StarChestHandler::SetInfo() {
    const engine::TweenId id(GetInstanceID());
    // An earlier pulse must stop before the scale is reset, else it would go on changing the scale
    // and a second loop would join it.
    engine::TweenManager::Kill(id);
    engine::Transform& t = transform();
    t.SetLocalScale(1.f);
    const int count = GetCurrentCount();
    const float fill = Fill(count);
    if (engine::Image* bar = progress.get_if()) bar->fillAmount = fill;
    engine::Text* text = textCount.get_if();
    if (fill < 1.f) {
        if (text) text->text = CountText(count);
        return;
    }
    if (text) text->text = "OPEN";
    engine::tween::NewSequence()
        ->Append(engine::tween::Scale(t, 1.05f, 1.f))
        ->Append(engine::tween::Scale(t, 1.f, 0.5f))
        ->SetLoops(-1)
        ->SetId(id);
}

void StarChestHandler::OnClickStarChest() {
    if (Fill(GetCurrentCount()) >= 1.f) {
        // The chest may be gone when the popup answers; the coin counter is refreshed even then.
        engine::Ref<StarChestHandler> self(this);
        PopupManager::Show(
            ClaimPopupHandler::NAME,
            engine::Value::Array{0, static_cast<int>(ClaimPopupHandler::REWARD_KIND::STARCHEST)},
            [self](const engine::Value&) {
                if (StarChestHandler* chest = self.get_if()) chest->SetInfo();
                LevelOverlayHandler::UpdateCoin();
            });
        return;
    }
    PopupManager::Show(StarChestPopupHandler::NAME,
                       static_cast<int>(StarChestPopupHandler::TYPE::INCOMPLETE));
}
