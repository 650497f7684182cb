#include "metagame/ItemButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "metagame/Wallet.h"
#include "platform/StandIn.h"
#include "screens/ItemHandler.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

std::string UnlockText(GAME_ITEM type) {
    std::string text = ItemButton::kUnlockText;
    const auto at = text.find("{0}");
    text.replace(at, 3, std::to_string(ItemHandler::GetItemUnlockLevel(type) + 1));
    return text;
}

}  // namespace

void ItemButton::Awake() {
    Show(balloon, false);
    Show(selectForm, false);
    Show(tutorialForm, false);
    Show(infiniteForm, false);
    Show(tutorialAnimation, false);
}

void ItemButton::UpdateItem() {
    const bool unlocked = ItemHandler::IsUnlocked(type);
    const int count = ShopItemName.empty() ? 0 : Larkspire::Wallet::GetItemCount(ShopItemName);
    Show(lockForm, !unlocked);
    Show(countForm, unlocked && count > 0 && !isTutorial);
    Show(emptyForm, unlocked && count <= 0 && !isTutorial);
    Show(infiniteForm, unlocked && isTutorial);
    if (engine::Text* t = textCount.get_if()) t->text = std::to_string(count > 0 ? count : 0);
    if (engine::Text* t = textLock.get_if()) t->text = UnlockText(type);
}

bool ItemButton::IsBalloonShown() const {
    const engine::GameObject* o = balloon.get_if();
    return o && o->activeSelf();
}

void ItemButton::ShowTextBalloon() {
    StandIn::Call("ItemButton::ShowTextBalloon", {static_cast<int>(type)});
    if (engine::Text* t = textBalloon.get_if()) t->text = UnlockText(type);
    StopRoutine(balloonRoutine);
    Show(balloon, true);
    if (gameObject().activeInHierarchy()) balloonRoutine = StartRoutine(CoBalloon());
}

engine::Routine ItemButton::CoBalloon() {
    co_await engine::WaitSeconds(kBalloonSeconds);
    Show(balloon, false);
}

void ItemButton::SetSelect(bool select) {
    if (select != isSelected) StandIn::Call("ItemButton::SetSelect", {static_cast<int>(type), select});
    isSelected = select;
    Show(selectForm, select);
}

void ItemButton::SetTutorialActive(bool active) {
    StandIn::Call("ItemButton::SetTutorialActive", {static_cast<int>(type), active});
    isTutorial = active;
    Show(tutorialForm, active);
    SetInfinitAnimationActive(active);
    UpdateItem();
}

void ItemButton::SetInfinitAnimationActive(bool active) {
    infinitAnimation = active;
    Show(tutorialAnimation, active);
}
