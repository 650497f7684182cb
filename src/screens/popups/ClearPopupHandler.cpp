/*
 * Fills in the result of a won level and holds the buttons back while piggy bank coins are on
 * their way. OnWillEnter writes the texts, goals and quest panel, then OnDidEnter starts the star
 * animation and, if coins are staged, clears possible2ClosePopup. The end of the stars reaches
 * OnStarFinish through a static hook, and the flag is set again once the coins have flown. All
 * four buttons and the back key pass through CloseWith, which checks that flag.
 */
#include "screens/popups/ClearPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/PiggyBankManager.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/play/MissionItemBase.h"
#include "screens/play/StarHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "screens/popups/PopupLevels.h"

namespace {

int IntOf(const engine::Value::Map& entries, const char* key) {
    // A missing or non-int entry reads as 0, so without a grade the animation asked for is
    // "0star".
    const engine::Value* v = entries.Find(key);
    return v ? v->AsInt().value_or(0) : 0;
}

// The popup object lives on and is reused; the star animation's end reaches the live one.
engine::Ref<ClearPopupHandler>& Listener() {
    static engine::Ref<ClearPopupHandler> listener;
    return listener;
}

}  // namespace

void ClearPopupHandler::Awake() {
    // The hook captures no popup and looks up the listener at each call, so it does nothing once
    // the popup is gone.
    Listener() = engine::Ref<ClearPopupHandler>(this);
    StarHandler::OnFinish = [] {
        if (ClearPopupHandler* p = Listener().get_if()) p->OnStarFinish();
    };
}

void ClearPopupHandler::OnDestroy() {
    // Only the registered popup clears the entry; a newer one that has already taken the place
    // keeps it.
    if (Listener().get_if() == this) Listener() = nullptr;
}

void ClearPopupHandler::OnStarFinish() {
    // With nothing staged, OnDidEnter did not lock the buttons, so there is nothing to release.
    if (PiggyBankManager::CollectCount <= 0) return;
    PiggyBankManager::IncreaseCollectCount();
    PiggyBankItem* piggy = piggyBank.get_if();
    engine::Animator* stars = animator.get_if();
    if (!piggy) {
        // Without the widget there is no flight whose end could release the buttons, so it is done
        // here.
        possible2ClosePopup = true;
        return;
    }
    const engine::Vector3 from = stars ? stars->gameObject().transform().position() : engine::Vector3{};
    piggy->GainAnimation(from, [self = engine::Ref<ClearPopupHandler>(this)] {
        if (ClearPopupHandler* p = self.get_if()) p->possible2ClosePopup = true;
    });
}

void ClearPopupHandler::OnWillEnter(const engine::Value& param) {
    const engine::Value::Map entries = param.AsMap().value_or(engine::Value::Map{});
    const engine::Value* levelValue = entries.Find("level");
    Data::Level* level = levelValue ? PopupLevels::Find(*levelValue) : nullptr;
    Larkspire::Diagnostics::Debugger::Assert(level != nullptr,
                                             "ClearPopupHandler : no level in the parameter");
    // 1. The place within the theme, not the number over all themes.
    if (engine::Text* t = textTitle.get_if(); t && level)
        t->text = "LEVEL " + std::to_string(level->Index + 1);
    if (engine::Text* t = textScore.get_if()) t->text = std::to_string(IntOf(entries, "score"));
    // 2.
    if (ClearMiniPopup* quest = questMiniPopup.get_if()) {
        quest->gameObject().SetActive(ClearMiniPopup::EnableQuestProcess());
        if (ClearMiniPopup::EnableQuestProcess()) quest->SetState();
    }
    // 3.
    const std::vector<Data::MissionData> goals = PopupLevels::CurrentMissions();
    for (size_t i = 0; i < missionItems.size(); ++i) {
        MissionItemBase* item = missionItems[i].get_if();
        if (!item) continue;
        // Widgets beyond the number of goals are switched off, since the popup is reused between
        // levels.
        item->gameObject().SetActive(i < goals.size());
        if (i < goals.size()) item->SetInfo(goals[i]);
    }
    // 4.
    possible2ClosePopup = true;
}

void ClearPopupHandler::OnDidEnter(const engine::Value& param) {
    const engine::Value::Map entries = param.AsMap().value_or(engine::Value::Map{});
    // 1.
    if (engine::Animator* a = animator.get_if()) a->Play(std::to_string(IntOf(entries, "grade")) + "star");
    // 2.
    PiggyBankItem* piggy = piggyBank.get_if();
    // Leaving here keeps the buttons usable, as OnWillEnter set the flag to true.
    if (PiggyBankManager::State() == PiggyBankManager::STATE::LOCK) {
        if (piggy) piggy->gameObject().SetActive(false);
        return;
    }
    // 3.
    if (piggy) {
        piggy->SetActive(true);
        piggy->SetStatus();
    }
    const int staged = PiggyBankManager::CollectCount;
    if (staged <= 0) return;
    // Reserves the piggy popup only when this clear crosses a step: 580 + 30 = 610 passes 600 and
    // counts, while a total already at 600 does not count again for that step.
    const int total = PiggyBankManager::TotalCount();
    if ((total < kPiggyStep1 && total + staged >= kPiggyStep1) ||
        (total < kPiggyStep2 && total + staged >= kPiggyStep2))
        PiggyBankManager::HasReservedPiggyPopup = true;
    // From here the buttons are dead until OnStarFinish or the end of its coin flight sets the
    // flag again.
    possible2ClosePopup = false;
}

void ClearPopupHandler::CloseWith(const std::string& verb) {
    if (!possible2ClosePopup) return;
    if (ClearMiniPopup* quest = questMiniPopup.get_if()) quest->gameObject().SetActive(false);
    PopupManager::Close(verb);
}

void ClearPopupHandler::OnClickPlay() {
    CloseWith("next");
}

void ClearPopupHandler::OnClickReplay() {
    CloseWith("replay");
}

void ClearPopupHandler::OnClickClose() {
    CloseWith("close");
}

void ClearPopupHandler::OnClickQuest() {
    CloseWith("close_quest");
}

void ClearPopupHandler::OnEscape() {
    OnClickClose();
}
