#pragma once
// The in-level boosters: the hammer, the swipe (a glove that swaps two pieces without a match), the
// vertical line (a rocket) and the horizontal line (a skateboard). It owns the four item buttons
// and the four booster animations on the play overlay, keeps which booster is armed, spends it
// from the wallet, plays its animation over the board and applies it when the animation reaches
// its hit event. The board reads the selection: a drag comes back here while the swipe is armed
// and is ignored while another booster is.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/pool/LSRecycler.h"
#include "modules/tools/Point.h"
#include "screens/PlaySceneHandler.h"

class Board;
class GameManager;
class ItemButton;
namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ItemHandler : public engine::Component {
  public:
    // Only the first four boosters have a button, a wallet item and an animation.
    static constexpr int MAX_GAME_ITEM = 4;
    using BOOSTER_ITEM = PlaySceneHandler::BOOSTER_ITEM;

    // The wait between the spend and the animation.
    static constexpr float kUseWait = 0.1f;
    // The swipe's flight starts this long after the use, and lasts this long.
    static constexpr float kSwipeDelay = 0.7f;
    static constexpr float kSwipeFlight = 0.5f;
    // A line hits its cells this far apart, and its routine waits this long after the animation.
    static constexpr float kLineStep = 0.05f;
    static constexpr float kLineEndWait = 1.0f;
    // The tap marker stays, then fades out.
    static constexpr float kMarkerDelay = 0.7f;
    static constexpr float kMarkerFade = 0.3f;
    // The explanation picture's scale and the wait-stable step's minimum wait while armed.
    static constexpr float kIconScale = 0.5f;
    static constexpr float kArmedStableWait = 0.1f;

    // The four boosters' base names, then the three pre-level boosters' "ready" pictures.
    static inline const std::array<std::string, 7> imageSpriteName = {
        "hammer", "magicglove", "rocket", "skateboard", "img_rainbow_ready", "img_line_ready", "img_bomb_ready"};

    // Set only while the hammer's hit is applied: a line piece it sets off keeps its jellyfish.
    static inline bool IsHammerUsing = false;
    // A booster is armed and not yet spent.
    static inline bool possible2useItem = false;
    // Raised each time a booster is spent; the quests subscribe it.
    static inline std::function<void(GAME_ITEM)> OnAchieveQuest;

    // Views, set by the overlay's template; each may be none.
    std::vector<engine::Ref<ItemButton>> itemButtons;  // by GAME_ITEM
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> itemTitle;
    engine::Ref<engine::Text> itemDesc;
    engine::Ref<engine::GameObject> itemExplainForm;
    // The armed booster's button moves under it, so it stays above the dimming masks.
    engine::Ref<engine::GameObject> maskRoot;
    // Slot 0 hammer, 1 glove, 2 rocket, 3 skateboard; each object carries an EventDispatcher.
    std::array<engine::Ref<engine::Animator>, MAX_GAME_ITEM> itemAnimator;
    // The tap marker (an object with an image or a sprite renderer).
    engine::Ref<engine::GameObject> pointImage;

    // Raised whenever the selection is set: true when a booster is armed.
    engine::Event<bool> OnActiveItem;
    // The glove's "swipeStart".
    engine::Event<> OnSwipe;

    // The bar of the live play overlay; none without one.
    static ItemHandler* Current();

    // The level Index (0-based in its theme) from which the booster is unlocked; -1 for NONE and
    // anything else.
    static int GetItemUnlockLevel(GAME_ITEM item);
    static int GetItemUnlockLevel(int item) { return GetItemUnlockLevel(static_cast<GAME_ITEM>(item)); }
    // The saved flag of the player's game-data record.
    static bool IsUnlocked(GAME_ITEM item);
    static bool IsUnlocked(int item) { return IsUnlocked(static_cast<GAME_ITEM>(item)); }
    // "img_" (big) or "obj_" and the booster's base name.
    static std::string GetSpriteName(GAME_ITEM item, bool isBig);
    static std::string GetSpriteName(BOOSTER_ITEM item, bool isBig);
    // A booster is armed and not yet spent: the back key leaves the level alone.
    static bool IsUsing() { return possible2useItem; }

    GAME_ITEM SelectedItem() const { return selectedItem; }
    // Arms a booster (NONE puts it away): hints stop, the explanation panel and the masks follow,
    // and the board waits on its wait-stable step so the tap finds it settled.
    void SetSelectedItem(GAME_ITEM item);

    // An item button's click. True when it armed the booster; a click while one is armed, or
    // while the board is not ready, puts it away; a locked booster shows its balloon and one
    // with none left opens "AddBoosterPopup". Ignored while a lesson step runs.
    bool OnClickItem(GAME_ITEM item);
    void OnClickItem(ItemButton* button);
    // A tap on a board cell: applies the armed hammer or line there.
    void OnClickPanel(Point pt);
    // The board's drag while the swipe is armed: spends it, calls `callback` when the glove's
    // flight toward bdB starts and puts it away when the flight ends. Otherwise nothing, and
    // `callback` never runs.
    void OnUseSwipeItem(Board* bdA, Board* bdB, std::function<void()> callback);

    // Spends one booster (free while its button is in tutorial mode) and saves the wallet.
    void UseItem(GAME_ITEM item);
    // Boosters of the kind spent on this bar, charged or free.
    int UsedCount(GAME_ITEM item) const;

    // Every button refreshes and leaves tutorial mode (the overlay's opening); a booster left
    // armed is put away.
    void InitItems();
    // Every button refreshes (after a spend and every wallet change).
    void UpdateItems();
    // The booster lesson: two free units, the button in tutorial mode; the hammer is armed at once.
    void ShowTutorial(int item);
    void OnPlayerMove() {}

    // An animation event of one of the four boosters.
    void HandleEvent(const std::string& eventName);

    // The cell the current animation plays on; none before the first use.
    Point ItemTarget() const { return itemTarget; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ItemHandler"; }

  private:
    static inline engine::Ref<ItemHandler> current;

    ItemButton* Button(GAME_ITEM item) const;
    // The selection's panel, wait, flag, event and buttons.
    void ShowSelection();
    bool IsTutorialStep() const;
    bool IsUnlockItem(GAME_ITEM item) const;
    void ShowMarker(const Board& bd);
    // Shows the booster's animation over the cell and plays `state`; false without one.
    bool PlayAnimation(GAME_ITEM item, const Board& bd, const char* state);
    void HideAnimation(GAME_ITEM item);

    void UseHammer();
    void UseLine(GAME_ITEM item);

    engine::Routine CoHammer(Point pt);
    engine::Routine CoLine(Point pt, GAME_ITEM item, float endWait);
    engine::Routine CoSwipe(std::function<void()> callback);

    GAME_ITEM selectedItem = GAME_ITEM::NONE;
    Point itemTarget{-1, -1};
    bool started = false;
    std::array<int, MAX_GAME_ITEM + 1> used{};
    std::vector<engine::Subscription> eventSubscriptions;
};

// The component of the pooled "ItemEquip" shine the board puts on a piece.
class ItemEquiqHandler : public LSRecycler {
  public:
    static constexpr const char* kTemplate = "ItemEquip";
    std::string TypeName() const override { return "ItemEquiqHandler"; }
};
