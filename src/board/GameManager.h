#pragma once
// The controller of one level: a component of the play scene that owns the 81 cells, the
// registries of piece and panel rule objects and the tuning values, and answers the queries the rest
// of the board engine asks. It stores itself in SLFUtils::GM when it wakes.
//
// Scene set-up: add the component to an inactive object, set the scene references (pieceManager and
// panelManager carry the rule objects, bound the outline), then activate the object; Awake then
// runs the creation steps.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/Board.h"
#include "board/BoardTypes.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "leveldata/Level.h"

class DashBound;
class PlayOverlayHandler;
class ItemHandler;
class PlaySceneHandler;
class TutorialHandler;
class SpecialCreator;

class GameManager : public engine::Component {
  public:
    static constexpr int WIDTH = 9;
    static constexpr int HEIGHT = 9;
    static constexpr int BLOCK_WIDTH = 70;
    static constexpr int BLOCK_HEIGHT = 76;
    static constexpr float BOARD_RATIO = 0.92105263f;
    static constexpr float BOARD_PADDING = 0;

    // Scene references.
    engine::Ref<DashBound> bound;
    engine::Ref<PlayOverlayHandler> playOverlayHandler;
    engine::Ref<ItemHandler> itemHandler;
    engine::Ref<PlaySceneHandler> playScenehandler;
    engine::Ref<engine::GameObject> pieceManager;
    engine::Ref<engine::GameObject> panelManager;
    engine::Ref<TutorialHandler> tutorialHandler;

    // Tuning fields.
    int bonusScore = 3000;
    int movesPerBonus = 1;
    float switchSpeed = 0.2f;
    float suggestionTimer = 5;
    float gravity = 150;
    float startVelocity = 10;
    float maxVelocity = 30;
    bool useJellyBounce = false;
    float bounceDuration = 0.1f;
    float sloshingRatio = 0.1f;
    float bounceRatio = 0.05f;

    // Registries, filled once at creation.
    std::map<int, PieceDefinition*> PieceDictionary;
    std::vector<int> PieceIndices;
    std::map<int, PanelDefinition*> PanelDictionary;

    // Column presets: colour values (colour index + 1) the next spawns of each column take first.
    std::vector<std::deque<int>> PrePieceList;

    // Play state.
    SLF_GAMESTATE state = SLF_GAMESTATE::PENDING;
    int64_t score = 0;
    int moves = 0;
    bool canMove = false;
    int ComboCount = 1;
    int ExtraMoves = 0;
    int UseMoves = 0;
    std::shared_ptr<Data::Level> CurrentLevel;
    bool ExplodedBomb = false;
    int EscapedPenguinColor = -1;
    int PenguinMatchCount = 0;
    bool playMoved = false;
    bool needBoosterCheck = false;
    bool isOperateMagicScroll = false;
    int32_t Seed = 0;

    // The steps of a turn, made with the manager and kept for its life.
    std::unique_ptr<IdlePump> idlePump = std::make_unique<IdlePump>();
    std::unique_ptr<WaitStablePump> waitStablePump = std::make_unique<WaitStablePump>();
    std::unique_ptr<ShufflePump> shufflePump = std::make_unique<ShufflePump>();
    std::unique_ptr<DropPump> dropPump = std::make_unique<DropPump>();
    std::unique_ptr<MatchPump> matchPump = std::make_unique<MatchPump>();
    std::unique_ptr<TimebombPump> timebombPump = std::make_unique<TimebombPump>();
    std::unique_ptr<ConveyorPump> conveyorPump = std::make_unique<ConveyorPump>();
    std::unique_ptr<PenguinJumpPump> penguinJumpPump = std::make_unique<PenguinJumpPump>();
    std::unique_ptr<PenguinSpawnPump> climberSpawnPump = std::make_unique<PenguinSpawnPump>();
    std::unique_ptr<ClearPump> clearPump = std::make_unique<ClearPump>();
    std::unique_ptr<FailPump> failPump = std::make_unique<FailPump>();
    std::unique_ptr<ColorChangerPump> colorChangerPump = std::make_unique<ColorChangerPump>();
    std::unique_ptr<CookieCutterPump> cookieCutterPump = std::make_unique<CookieCutterPump>();
    std::unique_ptr<SnowmanPump> snowmanPump = std::make_unique<SnowmanPump>();
    std::unique_ptr<JamJarPump> jamJarPump = std::make_unique<JamJarPump>();
    std::unique_ptr<SwitchPump> switchPump = std::make_unique<SwitchPump>();
    std::unique_ptr<TrailerPump> trailerPump = std::make_unique<TrailerPump>();
    // The current step, whether the step routine runs, and the current step's kind sampled a frame.
    GamePump* pump = dropPump.get();
    bool enabledPump = false;
    // Bonus time has found the board settled: the chain stands still until the level ends, so no
    // end-of-cascade step (a jar drawing in a piece) starts a cascade that the end would cut short.
    bool chainHeld = false;
    PUMP_STATE prevState = PUMP_STATE::DROP;

    GameManager() = default;
    ~GameManager() override;

    // The step routine: one step decision a frame in PLAY and BONUS; the current step stands still
    // in every other state. A second start while one runs ends at once.
    engine::Routine CoPump();
    // Only the idle step accepts a swap.
    bool IsStable() const { return pump == idlePump.get(); }
    bool PlayMoved() const { return playMoved; }
    void PlayMoved(bool value) { playMoved = value; }
    void Update() override;

    // Creation steps 1-7.
    void Awake() override;
    void OnDestroy() override;

    // The cell at list index 0..80; outside it asserts and answers none.
    Board* Item(int index) const;
    // The cell at column x, row y; none outside 0..8.
    Board* Item(int x, int y) const;
    Board* Item(Point pt) const { return Item(pt.x, pt.y); }
    const std::vector<Board*>& Boards() const { return boardList; }

    PieceDefinition* GetPieceDefinition(int pieceType) const;
    PieceDefinition* GetPieceDefinition(PieceDefinition::PieceType t) const {
        return GetPieceDefinition(static_cast<int>(t));
    }
    PanelDefinition* GetPanelDefinition(int panelType) const;
    PanelDefinition* GetPanelDefinition(PanelDefinition::PanelType t) const {
        return GetPanelDefinition(static_cast<int>(t));
    }

    // Cells whose panel (for a panel kind) or piece (for a piece kind) rule object is exactly a T.
    template <typename T>
    std::vector<Board*> GetBoards() const {
        std::vector<Board*> out;
        for (Board* bd : boardList) {
            if constexpr (std::is_base_of_v<PanelDefinition, T>) {
                if (PanelDefinition* pnd = bd->PND(); pnd && typeid(*pnd) == typeid(T)) out.push_back(bd);
            } else {
                static_assert(std::is_base_of_v<PieceDefinition, T>);
                if (bd->IsFilled() && typeid(*bd->PD()) == typeid(T)) out.push_back(bd);
            }
        }
        return out;
    }
    // Pieces whose rule object is a T or derives from it.
    template <typename T>
    std::vector<GamePiece*> GetPieces() const {
        std::vector<GamePiece*> out;
        for (Board* bd : boardList)
            if (bd->IsFilled() && dynamic_cast<T*>(bd->PD())) out.push_back(bd->Piece());
        return out;
    }

    bool IsAllBoardStable() const;
    bool IsFinishDropAndMatch() const;
    int AllowedMoves() const;
    // The world size of one cell, from the screen's scale values.
    float Size() const;
    // The booster chosen on the overlay's bar; NONE without a bar.
    GAME_ITEM SelectedItem() const;
    SLF_GAMESTATE State() const { return state; }
    void State(SLF_GAMESTATE value) {
        if (state != value) state = value;
    }

    // Run search: straight lines through one cell. The starting cell itself is never looked at, so
    // each answers for a piece of the colour standing there. A row or column list is empty or holds
    // the two or more other cells of a run: left (or below) first, nearest first, then right (or
    // above). `except` skips the side a moving piece comes from.
    bool IsMatchableBoard(const Board* bd, int colorIndex) const;
    std::vector<Board*>& GetMatchableBoards(const Board* bd, int colorIndex, SLF_DIRECTION direction,
                                            std::vector<Board*>& list) const;
    std::vector<Board*> GetSameColorBoards(const Board* bd, int colorIndex, SLF_DIRECTION direction) const;
    std::vector<Board*> GetRowMatchableBoards(const Board* bd, int colorIndex, SLF_DIRECTION except) const;
    std::vector<Board*> GetColMatchableBoards(const Board* bd, int colorIndex, SLF_DIRECTION except) const;
    // The swap test: a run would form through bd with its old neighbour left out.
    bool CanBeMatched(const Board* bd, int colorIndex, SLF_DIRECTION except) const;
    bool IsMatchableBoardByColor(const Board* bd, int colorIndex, SLF_DIRECTION except) const;

    // Score. Every score of the game comes through IncreaseScore: while an unmet score goal is
    // shown the points fly to the overlay's score text, otherwise they show where they were won.
    int64_t Score() const { return score; }
    void Score(int64_t value);
    void IncreaseScore(int64_t num, Point pt, int colorIndex);
    void IncreaseScore(int64_t num, engine::Vector3 position, int colorIndex);
    // Stars 0..3 for a score against a level's three thresholds; a threshold the level lacks is
    // never reached.
    static int StarGradeOf(const Data::Level* level, int64_t value);
    int GetStarGrade() const { return StarGradeOf(CurrentLevel.get(), score); }

    // Moves.
    int Moves() const { return moves; }
    void Moves(int value);
    void AddExtraMoves(int addMoves);
    void OnPlayerMove();
    void OnPlayerMoveWithItem();
    // True in PLAY with every cell stable and the flag set.
    bool CanMove() const;
    void CanMove(bool value);

    // Combo: 1 at rest, raised once per accepted match.
    void IncreaseCombo();

    // Level outcome tests.
    bool IsOverMoveInScoreMission() const;
    bool IsFailLevel() const;
    // Removes the treasure pieces standing on the level's goal cells; true when any was removed.
    bool CollectTreasure();

    // Goals, forwarded to the play overlay; without an overlay there are no goals.
    bool HasMissionItem(const std::string& key) const;
    engine::Vector3 GetMissionPosition(const std::string& key) const;
    void AnimateGainMissionItem(const std::string& key, engine::Vector3 start,
                                std::function<void()> onComplete);
    void GainMissionItem(const std::string& key, std::function<void()> onComplete);
    bool IsClearedAllMission() const;
    bool IsContainScoreMission() const;

    // Level generation: bumped by every Reset and when the play scene is left. Delayed hits,
    // destroys and completions capture it and do nothing once it has moved on.
    static uint64_t LevelGeneration() { return levelGeneration; }
    static void NextLevelGeneration() { ++levelGeneration; }

    // ---- level set-up, end of play and mechanism services ----
    // Cells whose piece came from the level's entries, by list index: true where the entry gave the
    // colour, false where it was drawn from the bag.
    using FixedColorMap = std::map<int, bool>;
    static constexpr int kTrailerMoveSlots = 12;
    static constexpr int kStartMatchLimit = 10000;

    GAMEOVER_REASON GameoverReason = GAMEOVER_REASON::NONE;
    std::vector<int> boosterPieces;
    // Counters of one play, for the play screen's logs.
    int ContinueCount = 0;
    int CrossHammerCount = 0;
    int HammerCount = 0;
    int RainbowCount = 0;
    // Owed trailer moves: 0..5 one per colour, 6..11 destroyed paws per colour.
    std::array<int, kTrailerMoveSlots> trailerMoveCount{};
    int TrailerAnimationCount = 0;
    // Each paired OUT portal cell and its IN cell, OUT cells in list order.
    std::vector<std::pair<Board*, Board*>> portalDict;
    // Dispensers that reserved a piece during the current drop pass.
    std::vector<engine::Ref<SpecialCreator>> SpawnableSpecialCretorList;

    // Prepares a level: routines stopped, counters cleared, colour bag and board built, steps reset,
    // game ready raised; leaves PENDING with the drop step current. boosters: 0 rainbow, 1 a line
    // piece, 2 and later a bomb.
    void Reset(const std::shared_ptr<Data::Level>& level, const std::vector<bool>& boosters = {},
               bool forScreenShot = false);
    // The cells of a level record, the column presets, portals, goal markers, paw colours, and the
    // start runs broken up. Builds the colour bag first when Reset has not built it for this level.
    void SetupBoard(const std::shared_ptr<Data::Level>& level);
    // Builds the colour bag from the level's weight set for its straight fails; answers the colours
    // with a non-zero weight, ascending.
    std::vector<int> GetColorIndices();
    const std::vector<int>& ColorIndices() const { return colorIndices; }
    const std::vector<int>& RegenColors() const { return regenColors; }
    // The next colour of the bag (in BONUS a seeded draw over all six), never `except` (-1: none).
    int GetRandomColorIndex(int except = -1);
    // The colour of a matchable piece in a random cell; 0 when there is none.
    int GetExistColorIndex();
    // needBoosterCheck and the idle step was already current in the previous frame.
    bool NeedBoosterCheck() const;
    void UpdateBoosters();
    void EliminateStartMatch(const FixedColorMap& fixedDict);
    bool FindMatchAndReplace(const FixedColorMap& fixedDict);
    bool ReplaceMatch(Board* bd, const FixedColorMap& fixedDict);

    void EndGame(GAMEOVER_REASON reason);
    void ContinueGame(bool hasBoosterPiece);
    bool DidGameOverByTimeBomb() const;
    void ExecuteBonusTime();
    void ExecuteFail();

    // Credits a trailer move for gp's colour and flies a copy of it to that colour's trailer;
    // answers the flight's seconds.
    float AddTrailerMoveCount(GamePiece* gp, PieceDefinition::PieceType pieceType);
    void ChangeTrailerPawColor(const FixedColorMap& fixedDict);
    void UpdatePortals();
    // Paired OUT portal -> IN portal, IN -> the first OUT paired with it; none for an unpaired one.
    Board* GetPortalOfTheOtherSide(Board* bd);
    void UpdateTreasureGoal();
    void ClearTreasureGoal();
    std::vector<engine::GameObject*> Triangels() const;
    void SetAvailableDestroyForPancakeFountain();
    void SetAvailableDestroyForLavaCake();
    void ShootShockWave(Point pt);
    void CheckSpecialCreator();
    std::vector<Board*> GetAroundBoards(const std::vector<Board*>& subBoards);

    // The tuning fields from a settings file ("GameManager" in assets/settings); an absent member
    // keeps its value, a bad one is reported and keeps it too.
    void LoadTuning(std::string_view settingsName = "GameManager");
    void LoadTuning(const nlohmann::ordered_json& settings);
    // ---- end of level set-up ----



    // ---- swap input ----
    // The highlight of the piece at pt, when the cell holds one.
    void SelectBlock(Point pt, bool isSelect);
    // The player's drag of the piece at pt1 onto pt2. Ignored, silently, unless the board is idle
    // in play, input is allowed, moves are left, the tutorial allows the pair and both cells hold
    // settled switchable pieces; then the selected booster decides (none: combine or swap, the
    // swipe: exchange with it, any other: nothing).
    void DragFromHere(Point pt1, Point pt2);
    // The swipe booster's exchange: no run needed, no move counted.
    void DragWithSwipeItem(Board* bdA, Board* bdB);
    // The combination motion: from's piece flies onto to's; the move is counted at the end, then
    // onComplete.
    void Merge(Board* from, Board* to, std::function<void()> onComplete);
    // The plain swap: the pieces trade cells when a run forms, else they go there and back.
    void Switch(Board* bdA, Board* bdB);
    // Exchanges the two cells' piece layers.
    void SwapPiece(Board* bdA, Board* bdB);
    // An accepted exchange whose pieces are still on their way.
    bool IsSwapping() const { return swapsInFlight > 0 && swapGeneration == LevelGeneration(); }
    // ---- end of swap input ----



    // ---- hint display ----
    // The order of preference of the move search: the move that makes the biggest special piece.
    std::array<int, 5> suggestablePieceTypes{
        static_cast<int>(PieceDefinition::PieceType::SPECIAL_FIVE),
        static_cast<int>(PieceDefinition::PieceType::BOMB),
        static_cast<int>(PieceDefinition::PieceType::VERTICAL),
        static_cast<int>(PieceDefinition::PieceType::HORIZONTAL),
        static_cast<int>(PieceDefinition::PieceType::NORMAL),
    };
    // Where the last hinted piece nudges: toward the cell it should be swapped with.
    SLF_DIRECTION suggestDirection = SLF_DIRECTION::NONE;

    // The best swap partner of bd: "row" and "col" hold the runs it would make (each empty or two
    // cells and more), "target" the partner alone; no "target" when no swap of bd makes a run.
    // Ties go to the first of bottom, top, right, left.
    std::map<std::string, std::vector<Board*>> GetCandidatesOfMatch2(Board* bd) const;
    // The move to show: the run cells of the most wanted piece type, first cell in index order,
    // with the piece to move last; else a combination, the partner last. Sets suggestDirection.
    std::vector<Board*> GetBigSuggestablePieces();
    // Starts the looping hint tween on the move's pieces; a hint of the same pieces keeps running.
    // False when there is no move to show.
    bool SuggestPiece();
    // Ends the move hint; pieces destroyed since are skipped. Nothing when none shows.
    void StopSuggestPiece();
    // The switchable cells holding a special piece, in index order.
    std::vector<Board*> GetSpecialPieces() const;
    // Marks the first two neighbouring special pieces with "SpecialMatchNoticeEffect"; the same
    // pair at the same places keeps its marks. False when no two specials are neighbours.
    bool SuggestSpecialToSpecialPiece();
    // Gives the two marks back to the pool. Nothing when none shows.
    void StopSuggestSpecialToSpecialPiece();
    // Every cell with its candidates (GetCandidatesOfMatch).
    std::map<Board*, std::vector<Board*>> GetSuggestablePieces() const;
    // The move the hints would show, without showing it: the first neighbouring special pair when
    // its pieces combine, else the hinted piece and its partner along suggestDirection. False when
    // there is none. suggestDirection is left as it was.
    bool GetSuggestedMove(Board*& from, Board*& to);
    // The pieces of the move hint now showing (those still alive), and the two marks of the special
    // pair (empty when none shows).
    std::vector<GamePiece*> SuggestedPieces() const;
    std::vector<engine::GameObject*> SuggestedSpecialPieceEffects() const;
    // ---- end of hint display ----



    // ---- play start, bonus time and continue ----
    // Set while a clear waits for an open popup to close before its banner shows.
    bool need2ShowClearAnimation = false;
    // Runs from the start of play.
    engine::Stopwatch sw;

    // PENDING -> PLAY: the step routine starts and the play stopwatch runs.
    void StartGame();
    // The play screen calls it when its pause popup closes without quitting.
    void CheckClearAnimation();
    // The player skips bonus time: the moves left are paid at once and the level ends as won.
    void StopBonusTime();
    // Moves are left or a destroyable special piece stands on the board.
    bool ExistBonusTime() const;
    // Filled cells, in list order, whose panel lets a special piece on them be destroyed.
    std::vector<Board*> GetDestroyableSpecialPieces() const;
    Board* GetDestroyableSpecialPiece() const;
    // Hits every destroyable special piece, last to first; false when there was none.
    bool DestroyAllSpecialPiece();
    // One bonus conversion: a random NORMAL piece becomes a line piece worth bonusScore.
    bool ConvertNormalToSpecial(int remainTimeOrMove);
    // A random destroyable NORMAL piece's cell; none when there is none.
    Board* GetBonusTargetBoard() const;
    // ---- end of play start, bonus time and continue ----



    // ---- creators ----
    // The dispensers standing above the columns (preset entries); none where a column has none.
    std::array<engine::Ref<SpecialCreator>, WIDTH> PreSpecialCreatorList;
    // ---- end of creators ----



    // ---- idle, shuffle and hints ----
    // Pause remembers the state it interrupts and Resume goes back to it: a shuffle under way
    // (SHUFFLE) goes on, and one that ended during the pause leaves play to come back to.
    void Pause();
    void Resume();
    // Starts the shuffle routine on the manager: the ordinary pieces are hidden one a frame,
    // recoloured until the board has a move, and shown again as NORMAL pieces of their colour.
    void Shuffle();
    engine::Routine CoShuffle();
    // The cells a shuffle recolours: no cage, filled, matchable and not ignoreShuffle; top row
    // first, each row left to right.
    std::vector<Board*> GetShuffleBoards() const;
    // One try of the colour search: every cell of the list takes a bag colour (data only), then
    // the board is asked for a move.
    bool ShuffleColors(const std::vector<Board*>& shuffleList);
    // Both cells filled, settled and switchable, and either piece's rule object combines them.
    bool IsCombinable(Board* bdA, Board* bdB) const;
    // The neighbours (top, bottom, left, right) a swap with would make a run; when none, those it
    // would combine with. Empty for a matchable piece that cannot be switched.
    std::vector<Board*> GetCandidatesOfMatch(Board* bd) const;
    bool HasCandidatesOfMatch(Board* bd) const;
    // Some cell, in index order, has a candidate.
    bool IsSuggestablePieces() const;
    // ---- end of idle, shuffle and hints ----

    // Rows 8 down to 0: "9" for an EMPTY panel, the colour digit for a filled cell.
    std::string ToString() const;

    std::string TypeName() const override { return "GameManager"; }

  private:
    void FillRegistries();
    static bool IsTreasure(const PieceDefinition* pd);

    static inline uint64_t levelGeneration = 0;
    std::vector<std::unique_ptr<Board>> cells;
    std::vector<Board*> boardList;
    // level set-up, end of play and mechanism services
    static int CellIndex(const Board* bd) { return bd->X() + WIDTH * bd->Y(); }
    std::vector<int> BuildColorBag(Data::Level* level);
    void FillColorBag(const std::array<int, Data::Level::kColorCount>& weights);
    void ShowTreasureGoal(const Data::Level& level);
    int ColorOtherThan(int except) const;
    engine::Routine CoFailAfterMoves();
    std::vector<int> colorIndices;
    std::vector<int> regenColors;
    int regenColorIndex = 0;
    bool inReset = false;  // Reset has built the bag SetupBoard draws from
    std::vector<engine::Ref<engine::GameObject>> triangles;
    // idle, shuffle and hints
    SLF_GAMESTATE stateBeforePause = SLF_GAMESTATE::PLAY;
    template <typename F>
    bool VisitCandidates(Board* bd, F&& visit) const;
    // swap input
    void PlayStarDust(Board* bd);
    void ExchangeViews(Board* bdA, Board* bdB, std::function<void()> onExchanged);
    int swapsInFlight = 0;
    uint64_t swapGeneration = 0;
    // play start, bonus time and continue
    engine::Routine CoBonusTime();
    engine::Routine CoDestroySpecialPieces();
    void RaiseToOneStar();
    bool IsBonusPrepared() const;
    void ShowClearAnimation();
    void StartPreparedBonusTime();
    void ForgetBonusTime();
    std::optional<engine::Routine> preparedBonus;  // prepared, not started yet
    engine::RoutineHandle bonusRoutine;
    uint64_t bonusGeneration = 0;
    bool bonusPrepared = false;
    // hint display
    // Either piece's rule object combines them; both cells filled.
    static bool PiecesCombine(Board* bdA, Board* bdB);
    struct HintCells;
    struct SwapRuns;
    SwapRuns FindSwapRuns(const HintCells& cells, Board* bd) const;
    bool FindSpecialPair(Board*& first, Board*& second) const;
    struct HintedPiece {
        std::weak_ptr<GamePiece> piece;
        engine::Ref<engine::GameObject> view;  // the view the tween runs on
    };
    std::optional<std::vector<HintedPiece>> suggestedPieces;
    std::optional<std::array<engine::Ref<engine::GameObject>, 2>> suggestedSpecialPieceEffects;
    // creators
    // A preset's dispenser view above its column, from the pool; none (reported) without one.
    SpecialCreator* PlacePresetCreator(const ExtraPresetData& data);
};
