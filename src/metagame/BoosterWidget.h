#pragma once
// A pre-level booster toggle of the ready and fail popups, first cut: locked until the boosters
// are unlocked (the game record's `boosterUnlocked`), it shows the wallet's count, and a click
// chooses it for the next level (with none left it opens "AddBoosterPopup" instead). The
// economy's own work gives it the lock balloon and the purchase.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "metagame/ItemManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class BoosterWidget : public engine::Component {
  public:
    ItemManager::ITEM_TYPE type = ItemManager::ITEM_TYPE::BOOSTER_RAINBOW;
    engine::Ref<engine::Text> textCount;         // may be none
    engine::Ref<engine::GameObject> lockForm;    // shown while locked
    engine::Ref<engine::GameObject> selectForm;  // shown while chosen
    engine::Ref<engine::GameObject> countForm;   // shown while unlocked

    // The lock from the saved flag, the count from the wallet, not chosen.
    void Init();
    // Chosen for the next level.
    bool IsOn() const { return isOn; }
    bool IsLocked() const { return locked; }
    // The button's click.
    void OnClick();

    std::string TypeName() const override { return "BoosterWidget"; }

  private:
    void Refresh();
    bool isOn = false;
    bool locked = true;
};
