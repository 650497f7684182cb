#pragma once
// One pre-level booster toggle of the ready and fail popups (rainbow, line, bomb). Locked until
// the saved game record unlocks the boosters; it shows the wallet's count or a plus sign, toggles
// its selection while the player owns some and opens "AddBoosterPopup" while none is owned. The
// popup reads which toggles are on.
#include <string>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine
class ButtonCommon;

class BoosterWidget : public engine::Component {
  public:
    static constexpr const char* kBg = "btn_booster_ready";
    static constexpr const char* kBgSelected = "btn_booster_ready_select";
    // The booster popup's entry for a pre-level booster.
    static constexpr int kBoosterItemEntry = 0;

    BOOSTER_ITEM itemType = BOOSTER_ITEM::NONE;
    // Views, set by the scene; each may be none.
    engine::Ref<engine::Image> imageBg;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Image> unlockImageIcon;
    engine::Ref<engine::GameObject> goCount;
    engine::Ref<engine::GameObject> goAdd;  // the plus sign
    engine::Ref<engine::GameObject> goSelected;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goUnlock;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<ButtonCommon> buttonCommon;
    // The toggle whose change calls OnClickItem; the widget's own when unset.
    engine::Ref<engine::Toggle> toggle;

    // The icon of each booster: "img_rainbow_ready", "img_line_ready", "img_bomb_ready".
    static std::string IconName(BOOSTER_ITEM item);
    // The wallet id: "booster_rainbow", "booster_line", "booster_bomb"; empty for NONE.
    static std::string WalletId(BOOSTER_ITEM item);

    // The lock from the saved flag, input only when unlocked, not selected, the icons, the count.
    void Init();
    // The count or the plus sign, and the background of the selection.
    void UpdateBooster();
    // Owned: the selection toggles. None owned: "AddBoosterPopup" for this booster.
    void OnClickItem();
    bool IsOn() const;
    bool Selected() const { return IsOn(); }
    BOOSTER_ITEM ItemType() const { return itemType; }
    bool IsLocked() const { return locked; }

    void Awake() override;
    std::string TypeName() const override { return "BoosterWidget"; }

  private:
    engine::Toggle* FindToggle() const;
    bool locked = true;
    // Kept apart from the views, which a scene may leave out.
    bool selected = false;
    bool plusShown = true;
};
