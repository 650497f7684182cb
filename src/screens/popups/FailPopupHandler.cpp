/*
 * Fills the fail card from its parameter, then turns the player's choice into the popup's close
 * result. Entering looks up the level for the title and initialises the booster widgets, and
 * replaying reads those same widgets back. The back key gives the same result as Close.
 */
#include "screens/popups/FailPopupHandler.h"

#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "metagame/BoosterWidget.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/PopupLevels.h"

void FailPopupHandler::OnWillEnter(const engine::Value& param) {
    auto entries = param.AsMap();
    const engine::Value* levelValue = entries ? entries->Find("level") : nullptr;
    Data::Level* level = levelValue ? PopupLevels::Find(*levelValue) : nullptr;
    Larkspire::Diagnostics::Debugger::Assert(level != nullptr,
                                             "FailPopupHandler : no level in the parameter");
    // The number over all themes, not the place within this one.
    if (engine::Text* t = textTitle.get_if(); t && level)
        t->text = "LEVEL " + std::to_string(level->GlobalIndex());
    for (auto& b : boosters)
        if (BoosterWidget* w = b.get_if()) w->Init();
}

void FailPopupHandler::OnEscape() {
    OnClickClose();
}

void FailPopupHandler::OnClickClose() {
    PopupManager::Close(engine::Value::Array{"close", engine::Value()});
}

void FailPopupHandler::OnClickReplay() {
    // Tested before anything is spent: with no hearts the return leaves this popup open and its
    // booster choice as it was.
    if (Larkspire::Wallet::GetItemCount("heart") <= 0) {
        PopupManager::Show("AddHeartPopup");
        return;
    }
    engine::Value::Array flags;
    for (auto& b : boosters) {
        BoosterWidget* w = b.get_if();
        // An empty ref adds false, so the later flags keep their places.
        flags.emplace_back(w != nullptr && w->IsOn());
    }
    HeartSystem::Instance()->UseHeart();
    PopupManager::Close(engine::Value::Array{"replay", flags});
}
