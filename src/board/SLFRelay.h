#pragma once
// The game's event relay: typed, process-wide events from the board, its pieces and panels to the
// screens and widgets that listen. Nothing here decides anything; each FireOn... raises one event.
//
// Listeners hold the engine::Subscription they get from Subscribe and lose it with their owner, so a
// listener that is destroyed is never called again (the relay never has to be cleared, and a rule
// object that forgets to unsubscribe cannot leave a dangling handler behind).
#include <cstdint>
#include <string>

#include "board/BoardTypes.h"
#include "engine/core/Event.h"
#include "modules/tools/Point.h"

namespace Data {
struct Level;
}
class GameManager;
class GamePiece;
class PieceDefinition;

class SLFRelay {
  public:
    using OnEvent = engine::Event<>;
    template <typename T>
    using OnEvent1 = engine::Event<T>;
    template <typename T1, typename T2>
    using OnEvent2 = engine::Event<T1, T2>;
    template <typename T1, typename T2, typename T3>
    using OnEvent3 = engine::Event<T1, T2, T3>;

    static inline OnEvent OnShuffle;
    static inline OnEvent OnGameReady;
    static inline OnEvent OnGameStart;
    static inline OnEvent OnPlayerMove;
    static inline OnEvent OnStartBonus;
    static inline OnEvent OnBoardStable;
    static inline OnEvent OnChangeRemainShade;
    static inline OnEvent1<int> OnCombo;
    static inline OnEvent1<int> OnFinishCombo;
    static inline OnEvent1<int> OnAchieveStar;
    static inline OnEvent1<int64_t> OnChangeScore;
    static inline OnEvent1<Point> OnClickPanel;
    static inline OnEvent1<Point> OnClickPiece;
    // Moves left, and the increase the move widget animates.
    static inline OnEvent2<int, int> OnChangeRemainMove;
    static inline OnEvent1<float> OnChangeRemainTime;
    static inline OnEvent1<const Data::Level&> OnClearedLevel;
    // The destroyed piece and the rule object whose hit destroyed it, or none.
    static inline OnEvent2<GamePiece*, PieceDefinition*> OnPieceDestroy;
    static inline OnEvent1<const std::string&> OnChangeMissionRemainCount;
    // Won, star grade, score.
    static inline OnEvent3<bool, int, int> OnGameOver;

    static void FireOnShuffle() { OnShuffle.Raise(); }
    static void FireOnGameReady() { OnGameReady.Raise(); }
    static void FireOnGameStart() { OnGameStart.Raise(); }
    static void FireOnPlayerMove() { OnPlayerMove.Raise(); }
    static void FireOnStartBonus() { OnStartBonus.Raise(); }
    static void FireOnBoardStable() { OnBoardStable.Raise(); }
    static void FireOnChangeRemainShade() { OnChangeRemainShade.Raise(); }
    static void FireOnIncreaseCombo(int combo) { OnCombo.Raise(combo); }
    static void FireOnFinishCombo(int combo) { OnFinishCombo.Raise(combo); }
    // Also raises OnAchieveStar with the stars the score has reached, on every change, but only
    // when something listens for it.
    static void FireOnChangeScore(int64_t score);
    // The piece's click hook, then the panel's (through FireOnClickPanel), then OnClickPiece.
    static void FireOnClickPiece(Point pt);
    // The panel's click hook, then OnClickPanel.
    static void FireOnClickPanel(Point pt);
    static void FireOnChangeRemainMove(int remain, int increase) {
        OnChangeRemainMove.Raise(remain, increase);
    }
    static void FireOnChangeRemainTime(float time) { OnChangeRemainTime.Raise(time); }
    static void FireOnClearedLevel(const Data::Level& level) { OnClearedLevel.Raise(level); }
    static void FireOnPieceDestroy(GamePiece* gp, PieceDefinition* hitPD) { OnPieceDestroy.Raise(gp, hitPD); }
    static void FireOnChangeMissionRemainCount(const std::string& key) {
        OnChangeMissionRemainCount.Raise(key);
    }
    // The score travels as its low 32 bits, as the end-of-level screens take it.
    static void FireOnGameOver(bool isWin, int grade, int64_t score) {
        OnGameOver.Raise(isWin, grade, static_cast<int>(static_cast<uint32_t>(score)));
    }

    static GameManager* GM();
};
