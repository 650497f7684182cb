#pragma once
// The page "LevelScene", the lobby: three tabs side by side (store left, level map in the middle,
// quests right) under the overlay "LevelOverlay". Entered with a verb saying what just happened
// ("nextlevel", "quest_claim", "quest", "starchestcomplete" or none), it moves the marker, claims,
// or opens a popup, and leads the player on to the next level.
//
// The map is a recycling scroll view of chunks (LevelMap). Its viewport is flipped (scale
// (1, -1, 1)), so chunk 0 sits at the bottom and a larger content y scrolls toward later levels;
// each chunk, flipped again when it is made, stands upright.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PageHandler.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine
class LevelBgHandler;
class LevelMap;
class LevelOverlayHandler;
class LevelWidget;
class OptimizedScrollRect;
class PiggyBankItem;
class QuestHandler;
class ShopBundleItem;
class ShopItem;

class LevelSceneHandler : public PageHandler {
  public:
    enum class SCENE_TYPE { LEVEL = 0, STORE = 1, QUEST = 2, NONE = 3 };
    enum class DRAG_DIR { NONE = 0, UP = 1, LEFT = 2, RIGHT = 3, DOWN = 4 };

    static constexpr int BG_WIDTH = 768;
    // The quest list's content y when the quest tab opens.
    static constexpr float kQuestListY = -300;
    // A later chunk's content y, one frame after the nudge that brings the chunk below it in.
    static constexpr float kSecondChunkOffset = 940;
    static constexpr float kHopSeconds = 0.5f;

    engine::Ref<LevelOverlayHandler> levelOverlay;
    engine::Ref<engine::RectTransform> rtRoot, rtStore, rtLevel, rtEvent;
    engine::Ref<OptimizedScrollRect> levelScroll;
    engine::Ref<engine::ScrollRect> eventScroll;
    engine::Ref<engine::RectTransform> rtCharacter;
    engine::Ref<QuestHandler> questHandler;
    engine::Ref<LevelBgHandler> levelBgHandler;
    engine::Ref<engine::Toggle> toggleStore, toggleLevelMap, toggleQuest;
    std::vector<engine::Ref<ShopItem>> shopItems;
    std::vector<engine::Ref<ShopBundleItem>> bundleItems;
    engine::Ref<engine::Text> datasetButton;
    engine::Ref<engine::GameObject> starchestHandler;  // the star chest widget
    engine::Ref<engine::GameObject> starterBundleItemButton, dailySpinButton, dailySpinOn;
    engine::Ref<engine::Text> dailySpinNextText;
    engine::Ref<PiggyBankItem> piggyBank;
    std::optional<engine::RoutineHandle> dailySpinRoutine;
    int currentBgIndex = 0;
    SCENE_TYPE currentSceneType = SCENE_TYPE::NONE;
    engine::Vector3 beginTouchPos;
    DRAG_DIR dragDir = DRAG_DIR::NONE;
    // The background switch while scrolling: a chunk counts once its centre is above this many
    // world units below the view's and within the distance (settings "LevelScene").
    float bgSwitchMinY = -3;
    float bgSwitchDistance = 14;

    // L: the next level to play (the saved cleared count).
    static int NextLevelIndex();

    void Awake() override;
    void Start() override;
    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    void OnDidLeave() override;
    void OnEscape() override;

    // The map's cell callbacks.
    engine::RectTransform* OnInstantiate(int index);
    void OnUpdateItemInfo(engine::RectTransform& cell, int index);
    void OnRelease(engine::RectTransform& cell);
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void OnChangedScoll(engine::Vector2 value);

    void RefreshScroll();
    engine::Routine CoScrollToLevel(int offset, int levelIndex);
    void ScrollToLevel(int offset, int levelIndex);
    void MoveToCharacter(bool animate);
    void MoveToCharacter(engine::Vector2 prev, engine::Vector2 cur, LevelMap* prevChunk, LevelMap* curChunk);
    engine::Routine CoMoveToCharacter(engine::Vector2 prev, engine::Vector2 cur, engine::Ref<LevelMap> prevChunk,
                                      engine::Ref<LevelMap> curChunk);
    void OnQuestReady();

    // Tabs.
    void ChangeScene(SCENE_TYPE type);
    void OnClickStore();
    void OnClickLevel();
    void ClickLevel();
    void OnClickEvent();
    void ClickEvent();
    void SetObjectActive(bool on);
    void OnClickSetting();
    void OnClickButton(engine::GameObject* button);
    void OnClickDataset();
    void CheckDailySpinRemainTime();
    engine::Routine CoStartDailySpinRemain();

    // The live chunk of that index; none when it is not live.
    LevelMap* LiveChunk(int index) const;
    // A marker hop (or the tap that ends it) is under way.
    bool Hopping() const { return hopping; }
    // Callbacks currently installed on the map (for tests: they never pile up).
    bool ScrollCallbacksInstalled() const;

    std::string TypeName() const override { return "LevelSceneHandler"; }

  private:
    void ShowStarChest();
    void TapLevel(LevelMap* chunk, int level);
    engine::Routine CoTapWhenFree(int chunk, int level);
    bool scrollListening = false;
    bool hopping = false;
    std::vector<engine::Subscription> purchaseHandlers;
    engine::Subscription questReady;
};
