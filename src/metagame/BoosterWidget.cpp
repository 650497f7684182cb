/*
 * Drives one booster button from the saved unlock flag and the wallet. Init settles the lock,
 * clears the selection and sets the icons, then UpdateBooster chooses between count and plus sign.
 * That choice is remembered and decides what a click does: toggle the selection, or open the popup
 * that offers more. Both paths lead back to UpdateBooster, so the picture follows the new
 * selection or balance.
 */
#include "metagame/BoosterWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/utility/SpriteCacheManager.h"
#include "screenfw/PopupManager.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/uikit/ButtonCommon.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

engine::SpritePtr SpriteOf(const std::string& name) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    // Without a sprite cache the engine's own lookup serves, which gives a placeholder for an
    // unknown name.
    return cache ? cache->GetSprite(name) : engine::Sprites::FindOrPlaceholder(name);
}

}  // namespace

std::string BoosterWidget::IconName(BOOSTER_ITEM item) {
    switch (item) {
        case BOOSTER_ITEM::BOOSTER_RAINBOW:
            return "img_rainbow_ready";
        case BOOSTER_ITEM::BOOSTER_LINE:
            return "img_line_ready";
        case BOOSTER_ITEM::BOOSTER_BOMB:
            return "img_bomb_ready";
        default:
            return "";
    }
}

std::string BoosterWidget::WalletId(BOOSTER_ITEM item) {
    switch (item) {
        case BOOSTER_ITEM::BOOSTER_RAINBOW:
            return "booster_rainbow";
        case BOOSTER_ITEM::BOOSTER_LINE:
            return "booster_line";
        case BOOSTER_ITEM::BOOSTER_BOMB:
            return "booster_bomb";
        default:
            // UpdateBooster takes an empty id as a count of 0 and does not ask the wallet.
            return "";
    }
}

void BoosterWidget::Awake() {
    // A toggle set by the scene is kept; otherwise the one on this object is used.
    if (!toggle.get_if()) toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
}

engine::Toggle* BoosterWidget::FindToggle() const {
    return toggle.get_if();
}

bool BoosterWidget::IsOn() const {
    return selected;
}

void BoosterWidget::Init() {
    // 1.
    auto root = Root::Data();
    // If the root data or the game data is absent, the booster counts as locked.
    const bool unlocked = root && root->gameData && root->gameData->record().boosterUnlocked;
    locked = !unlocked;
    // 2.
    Show(goLock, !unlocked);
    Show(goUnlock, unlocked);
    if (engine::Toggle* t = FindToggle()) t->interactable = unlocked;
    if (ButtonCommon* press = buttonCommon.get_if()) press->SetEnabled(unlocked);
    // Every Init starts unselected, so calling it again drops an earlier choice.
    selected = false;
    Show(goSelected, false);
    // 3.
    const engine::SpritePtr picture = SpriteOf(IconName(itemType));
    if (engine::Image* i = imageIcon.get_if()) i->SetSprite(picture);
    if (engine::Image* i = unlockImageIcon.get_if()) i->SetSprite(picture);
    // 4.
    if (unlocked) UpdateBooster();
}

void BoosterWidget::UpdateBooster() {
    const std::string id = WalletId(itemType);
    const int count = id.empty() ? 0 : Larkspire::Wallet::GetItemCount(id);
    const bool infinite = Larkspire::InventoryItem::IsInfinite(count);
    // An infinite balance is owned, whatever its sign.
    const bool owned = infinite || count > 0;
    // OnClickItem branches on this flag and not on the wallet, so a changed balance affects clicks
    // only after this method has run. With a count of 3 a click selects; with 0 it opens the
    // popup.
    plusShown = !owned;
    Show(goCount, owned);
    Show(goAdd, plusShown);
    if (engine::Text* t = textItemCount.get_if()) t->text = infinite ? "\u221E" : std::to_string(count);
    // The background depends on the selection, which is why OnClickItem calls this method after
    // toggling.
    if (engine::Image* back = imageBg.get_if()) back->SetSprite(SpriteOf(IsOn() ? kBgSelected : kBg));
}

void BoosterWidget::OnClickItem() {
    // The toggle takes no input while locked; a call from elsewhere is ignored the same way.
    if (locked) return;
    // 1.
    if (!plusShown) {
        selected = !selected;
        Show(goSelected, selected);
        UpdateBooster();
        return;
    }
    // 2.
    engine::Ref<BoosterWidget> self(this);
    // The parameter is a pair, the entry kind and then the item as an integer. The callback
    // refreshes the overlay's coins even if this widget is gone by then.
    PopupManager::Show("AddBoosterPopup", engine::Value::Array{kBoosterItemEntry, static_cast<int>(itemType)},
                       [self](const engine::Value&) {
                           LevelOverlayHandler::UpdateCoin();
                           if (BoosterWidget* w = self.get_if()) w->UpdateBooster();
                       });
}
