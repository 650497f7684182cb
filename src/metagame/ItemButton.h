#pragma once
// An in-level booster button of the play overlay, first cut: it shows the wallet's count (or the
// empty look) once its booster is unlocked, "Unlock level {0}" before; a 1 s text balloon; the
// selected mark; the tutorial highlight with its infinite mark and looping animation. The
// economy's own work replaces it.
#include <string>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ItemButton : public engine::Component {
  public:
    static constexpr float kBalloonSeconds = 1.f;
    static constexpr const char* kUnlockText = "Unlock level {0}";

    GAME_ITEM type = GAME_ITEM::NONE;
    // The wallet id of its booster.
    std::string ShopItemName;

    // Views; each may be none.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::GameObject> countForm;  // the count, while unlocked and stocked
    engine::Ref<engine::GameObject> emptyForm;  // the "+" look, while unlocked and empty
    engine::Ref<engine::GameObject> lockForm;   // while locked
    engine::Ref<engine::Text> textLock;
    engine::Ref<engine::GameObject> balloon;
    engine::Ref<engine::Text> textBalloon;
    engine::Ref<engine::GameObject> selectForm;
    engine::Ref<engine::GameObject> tutorialForm;  // the highlight
    engine::Ref<engine::GameObject> infiniteForm;  // the infinite mark, in place of the count
    engine::Ref<engine::GameObject> tutorialAnimation;

    bool IsTutorial() const { return isTutorial; }
    bool IsSelected() const { return isSelected; }
    bool IsBalloonShown() const;
    bool IsInfinitAnimationActive() const { return infinitAnimation; }

    // The count or the empty look when unlocked, else the unlock level (Index + 1).
    void UpdateItem();
    // The balloon, for 1 s (a new one starts the second again).
    void ShowTextBalloon();
    void SetSelect(bool select);
    // The highlight and the infinite mark; the looping animation follows.
    void SetTutorialActive(bool active);
    void SetInfinitAnimationActive(bool active);

    void Awake() override;
    std::string TypeName() const override { return "ItemButton"; }

  private:
    engine::Routine CoBalloon();
    engine::RoutineHandle balloonRoutine;
    bool isTutorial = false;
    bool isSelected = false;
    bool infinitAnimation = false;
};
