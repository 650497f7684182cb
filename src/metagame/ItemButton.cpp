/*
 * Keeps one booster button's views in step with the saved unlock state, the wallet and the
 * tutorial. Awake derives the wallet id and the icon from `type`, and UpdateItem later uses that
 * id to read the balance, so `type` has to be set before Awake runs. Views are reached through
 * get_if and skipped when missing, while selection, tutorial and balloon timing are kept in plain
 * flags. The lock icon is switched by Reset alone; UpdateItem changes the contents and the texts.
 */
#include "metagame/ItemButton.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/TaskManager.h"
#include "screens/ItemHandler.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get_if();
    return o && o->activeSelf();
}

// Without a sprite cache the name is looked up directly, which gives a placeholder when nothing
// matches.
engine::SpritePtr SpriteOf(const std::string& name) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    return cache ? cache->GetSprite(name) : engine::Sprites::FindOrPlaceholder(name);
}

}  // namespace

// Feeds only the text of a locked button; whether the button is locked is decided by
// ItemHandler::IsUnlocked, so a changed number here unlocks nothing.
int ItemButton::UnlockLevel(GAME_ITEM type) {
    switch (type) {
        case GAME_ITEM::HAMMER:
            return 9;
        case GAME_ITEM::SWIPE:
            return 12;
        case GAME_ITEM::VERTICAL:
            return 15;
        case GAME_ITEM::HORIZONTAL:
            return 19;
        case GAME_ITEM::BOMB:
            return 21;
        default:
            return 0;
    }
}

void ItemButton::Awake() {
    boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
    button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    // itemType comes first because the wallet id is looked up from it; a type without an id leaves
    // ShopItemName empty.
    itemType = ItemManager::GetItemType(type);
    ShopItemName = ItemManager::ItemDictionary(itemType).value_or("");
    if (engine::Image* image = icon.get_if()) image->SetSprite(SpriteOf(ItemHandler::GetSpriteName(type, false)));
}

engine::Button* ItemButton::UIButton() const {
    return button.get_if();
}

bool ItemButton::IsTutorial() const {
    return isTutorial;
}

bool ItemButton::IsSelected() const {
    return isSelected;
}

void ItemButton::Reset(bool isLocked) {
    Show(contents, !isLocked);
    Show(lockIcon, isLocked);
    Show(textBalloon, false);
}

void ItemButton::InitItem() {
    UpdateItem();
    SetTutorialActive(false);
}

void ItemButton::UpdateItem() {
    // 1.
    if (ItemHandler::IsUnlocked(type)) {
        Show(contents, true);
        // An empty id never reaches the wallet: it counts as 0 and gives the empty look with the
        // plus.
        const int count = ShopItemName.empty() ? 0 : Larkspire::Wallet::GetItemCount(ShopItemName);
        // An infinite balance is owned, whatever its sign.
        const bool owned = Larkspire::InventoryItem::IsInfinite(count) || count > 0;
        engine::Text* text = itemCount.get_if();
        engine::Image* back = bg.get_if();
        if (!owned) {
            if (text) text->text = "0";
            if (back) back->SetSprite(SpriteOf(kBgEmpty));
        } else {
            if (text) text->text = Larkspire::InventoryItem::IsInfinite(count) ? "\u221E" : std::to_string(count);
            if (back) back->SetSprite(SpriteOf(kBgOn));
        }
        Show(plusIcon, !owned);
        Show(countRoot, owned);
        return;
    }
    // 2.
    if (engine::Text* text = unlockExplain.get_if()) {
        std::string s = kUnlockText;
        // kUnlockText must keep its "{0}": without it find gives npos and replace throws. For the
        // hammer the text becomes "Unlock level 9".
        s.replace(s.find("{0}"), 3, std::to_string(UnlockLevel(type)));
        text->text = s;
    }
    Show(contents, false);
}

void ItemButton::SetTutorialActive(bool isActive) {
    isTutorial = isActive;
    Show(tutorial, isActive);
    Show(infiniteIconInCount, isActive);
    // For the hammer the tutorial canvas and animator are left alone, on the way in as well as on
    // the way out through InitItem.
    if (type != GAME_ITEM::HAMMER) SetInfinitAnimationActive(isActive);
}

void ItemButton::SetInfinitAnimationActive(bool isActive) {
    // The task runs later, when the button may be gone, so it holds a Ref and looks the button up
    // again instead of keeping `this`.
    engine::Ref<ItemButton> self(this);
    TaskManager::ExecuteOnMainThread([self, isActive] {
        ItemButton* b = self.get_if();
        if (!b) return;
        if (engine::Canvas* canvas = b->canvasForTutorial.get_if()) canvas->overrideSorting = isActive;
        if (engine::Animator* animator = b->tutorialAnimator.get_if()) animator->Play(isActive ? "on" : "off");
    });
}

void ItemButton::SetSelect(bool selected) {
    isSelected = selected;
    Show(select, selected);
    if (engine::Canvas* canvas = canvasForCount.get_if()) canvas->overrideSorting = selected;
}

bool ItemButton::IsBalloonShown() const {
    return Shown(textBalloon);
}

void ItemButton::ShowTextBalloon() {
    // Ends the earlier timer first; otherwise it would hide the new balloon before its full second
    // is over.
    StopTextBalloon();
    Show(textBalloon, true);
    if (!gameObject().activeInHierarchy()) return;
    // This flag, not the handle, tells StopTextBalloon that a timer is pending; CoBalloon clears
    // it when the second is over, so a later stop does nothing.
    balloonRunning = true;
    balloonRoutine = StartRoutine(CoBalloon());
}

void ItemButton::StopTextBalloon() {
    if (!balloonRunning) return;
    StopRoutine(balloonRoutine);
    balloonRunning = false;
    balloonRoutine = {};
    Show(textBalloon, false);
}

engine::Routine ItemButton::CoBalloon() {
    co_await engine::WaitSeconds(kBalloonSeconds);
    Show(textBalloon, false);
    balloonRunning = false;
}
