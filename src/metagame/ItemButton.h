#pragma once
// One in-level booster button of the play overlay's item bar (hammer, swipe, vertical line,
// horizontal line). It shows the wallet's count, the empty look with a plus when none is left,
// or a lock with "Unlock level {0}" until the saved game record unlocks the booster; and the
// tutorial highlight, the selection mark and a 1 s text balloon. ItemHandler drives it.
#include <string>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "metagame/ItemManager.h"

namespace engine {
class Animator;
class BoxCollider;
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ItemButton : public engine::Component {
  public:
    static constexpr float kBalloonSeconds = 1.f;
    static constexpr const char* kUnlockText = "Unlock level {0}";
    static constexpr const char* kBgEmpty = "btn_booster_empty";
    static constexpr const char* kBgOn = "btn_booster_on";

    GAME_ITEM type = GAME_ITEM::NONE;
    // Mapped from `type` when created.
    ItemManager::ITEM_TYPE itemType = ItemManager::ITEM_TYPE::NONE;
    // The wallet id of itemType, set when created.
    std::string ShopItemName;

    // Views, set by the scene; each may be none.
    engine::Ref<engine::GameObject> contents;  // shown while unlocked
    engine::Ref<engine::Text> itemCount;
    engine::Ref<engine::GameObject> countRoot;
    engine::Ref<engine::GameObject> plusIcon;  // shown when none is left
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::Text> unlockExplain;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Animator> tutorialAnimator;  // states "on" and "off"
    engine::Ref<engine::Canvas> canvasForTutorial;
    engine::Ref<engine::GameObject> infiniteIconInCount;
    engine::Ref<engine::GameObject> select;
    engine::Ref<engine::Canvas> canvasForCount;
    engine::Ref<engine::GameObject> textBalloon;
    // Found when created.
    engine::Ref<engine::BoxCollider> boxCollider;

    // The level number the player sees on a locked button; 0 for anything without one.
    static int UnlockLevel(GAME_ITEM type);

    engine::Button* UIButton() const;
    // The tutorial highlight is shown.
    bool IsTutorial() const;

    // Contents while unlocked, the lock while locked; the balloon hidden.
    void Reset(bool isLocked);
    // UpdateItem, then out of the tutorial.
    void InitItem();
    // From the saved unlock flag and the wallet: the count, the empty look, or the unlock level.
    void UpdateItem();
    // The highlight and its extra icon; every booster but the hammer also runs its animation.
    void SetTutorialActive(bool isActive);
    // Queued to the main thread: the tutorial draws above its parent and its animator plays "on"
    // or "off".
    void SetInfinitAnimationActive(bool isActive);
    void SetSelect(bool isSelected);
    bool IsSelected() const;
    // The balloon for 1 s; a running one starts over.
    void ShowTextBalloon();
    void StopTextBalloon();
    bool IsBalloonShown() const;

    void Awake() override;
    std::string TypeName() const override { return "ItemButton"; }

  private:
    engine::Routine CoBalloon();
    engine::RoutineHandle balloonRoutine;
    bool balloonRunning = false;
    // Kept apart from the views, which a scene may leave out.
    bool isTutorial = false;
    bool isSelected = false;
    engine::Ref<engine::Button> button;
};
