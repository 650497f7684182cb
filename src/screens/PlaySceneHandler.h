#pragma once
// The play page "PlayScene": one level is played inside it. Entered with [level key, booster flags
// or none], it spends the chosen boosters, shows "PlayOverlay", readies the level (records, theme,
// generator settings, seed), resets the board behind "StartPopup" and starts the game when that
// closes. It answers the game's end: the continue offer and the fail popup after a loss, the saved
// records, quests, star chest and clear popup after a win, then at most one follow-up popup and a
// verb for the level map. Every outcome is logged.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "board/BoardTypes.h"
#include "engine/core/Routine.h"
#include "screenfw/PageHandler.h"

namespace Data {
class Level;
class Theme;
}  // namespace Data
namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine
class GameManager;
class PlayOverlayHandler;

class PlaySceneHandler : public PageHandler {
  public:
    static constexpr const char* kOverlayName = "PlayOverlay";
    static constexpr int kBackgroundCount = 10;
    static constexpr int kSeedRange = 100;  // seeds 0..99
    static constexpr double kContinueDelay = 0.7;
    static constexpr int kChestStars = 20;

    using BOOSTER_ITEM = ::BOOSTER_ITEM;

    // One goal as the logs see it.
    struct MissionInfoForLog {
        std::string missionName;
        int targetCount = 0;
        int attainmentCount = 0;
    };

    // Scene references.
    engine::Ref<GameManager> gm;  // the board engine; its object is `gmObject`
    engine::Ref<PlayOverlayHandler> overlay;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::GameObject> clearCharacter;
    engine::Ref<engine::GameObject> tapToSkip;
    engine::Ref<engine::RectTransform> rtTapToSkip;
    engine::Ref<engine::RectTransform> rtCanvas;
    engine::Ref<engine::GameObject> wordTextRoot;
    engine::Ref<engine::GameObject> borderArea;  // the board's "Bound"

    bool didUseItem = false;
    std::shared_ptr<Data::Level> currentLevel;
    engine::Vector3 camOrgPos{0, 0, -10};
    int remainMove = 0;
    bool isFirstClear = false;
    std::array<bool, 3> boostersOn{};
    std::map<std::string, std::vector<int>> usedSeedDict;
    std::string authorString;

    // Stars gained on a clear, for the quest system.
    static inline std::function<void(int)> OnAchieveQuest;

    // The background number (1..10) of a level's global number.
    static int BackgroundNumber(int globalIndex);
    // The level of any theme with that key, as a copy for play; none when no level has it.
    static std::shared_ptr<Data::Level> FindLevel(const std::string& key);
    // "Stage_" texts: per goal its name, target and a third number, joined by ",".
    static std::string GoalsText(const std::vector<MissionInfoForLog>& goals, bool remaining);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    void OnDidLeave() override;
    void OnEscape() override;

    void OnClickPause();
    void OnQuit();
    void ShowTapToSkip(bool isShow);
    void ShowClearCharacter(bool isShow);
    void RetryGame();

    void SetBooster(const engine::Value& boosterParam);
    void ResetGame(const std::shared_ptr<Data::Level>& level, const engine::Value& boosters);
    void ReadyGame(const std::shared_ptr<Data::Level>& level, const engine::Value& boosters);
    void SetBlockerInfos(Data::Level& level);
    void UpdateRandomSeed(bool isZero);
    void StartGame();

    void OnGameReady();
    void OnStartBonus();
    void OnFinishCombo(int combo);
    void OnGameOver(bool isWin, int grade, int score);

    void ContinueGame(int extraMoves, bool hasBoosterPiece);
    void OnCloseContinuePopup(const engine::Value& result);
    void OnCloseFailPopup(const engine::Value& param);
    void ShowClearPopup(int prevGrade, int grade, int score);
    void ClearCallback(const engine::Value& param);
    void ProcessClearResult(const engine::Value& param);
    // The "#"-joined clear-info record; stops the play stopwatch unless told to leave it running.
    std::string GetClearInfoLog(int starCount, int score, bool stopWatch = true);
    void MarkOnUseItem(const std::string& itemName);
    // The overlay's shown goals: key, target and attained (target minus remaining).
    std::vector<MissionInfoForLog> GetMissionInfoLog() const;

    bool IsClearCharacterShown() const { return clearCharacterShown; }
    int ClearCharacterShowCount() const { return clearCharacterShowCount; }
    const Data::Level* LastReadiedLevel() const { return lastReadiedLevel; }
    const std::shared_ptr<Data::Level>& CurrentLevel() const { return currentLevel; }
    // A game-over popup waits for the popups in front of it.
    bool HasPendingPopup() const { return pendingPopups > 0; }

    std::string TypeName() const override { return "PlaySceneHandler"; }

  private:
    GameManager* Gm() const;
    Data::Theme* CurrentTheme() const;
    void PlayMusicIfOff();
    void Repositioning();
    void RetentionEvent();
    void FailPath(int score);
    void SendAttributionEvents(bool isClear);
    void LogLevelQuality(bool isClear);
    void ResetBoardCounters();
    // Opens the popup once no popup is open and no change runs (a clear queues behind the pause
    // popup instead); an unregistered popup is reported and its callback runs with none.
    void ShowWhenFree(const std::string& name, const engine::Value& param,
                      std::function<void(const engine::Value&)> cb, bool queueBehindPause = false);
    engine::Routine CoShowWhenFree(std::string name, engine::Value param,
                                   std::function<void(const engine::Value&)> cb);
    engine::Routine CoShowContinue();

    engine::Subscription gameOverSub, gameReadySub, startBonusSub, finishComboSub;
    bool clearCharacterShown = false;
    int clearCharacterShowCount = 0;
    const Data::Level* lastReadiedLevel = nullptr;
    // The level has started and its "Clearinfo" is not logged yet: an app pause keeps a record.
    bool clearInfoPending = false;
    int pendingPopups = 0;
    int lostScore = 0;   // the score the lost game ended with, for the fail popup
    uint64_t visit = 0;  // bumped when the page is left, so late callbacks of an old visit do nothing
};
