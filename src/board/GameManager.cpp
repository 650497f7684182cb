/*
 * Builds the 9 by 9 grid and the rule registries when the component wakes, then answers the board
 * queries and keeps the score, move and combo counts. The run search is layered: a one-direction
 * walk feeds row and column lists, and those feed the yes-or-no match tests. The step routine
 * drives a turn by asking the current step for its successor, frame by frame. Changes to score,
 * moves and combo are announced through SLFRelay, while goal questions go to the play overlay.
 * Cell lookups and run searches need Awake to have filled the board first.
 */
#include "board/GameManager.h"

#include <string>
#include <utility>
#include <vector>

#include "board/BoardPanel.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Transform.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/TreasurePiece.h"
#include "platform/Debugger.h"
#include "screens/Function.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

// Clears the global pointer only while it still names this object, so a manager registered later
// keeps its place.
GameManager::~GameManager() {
    if (SLFUtils::GM() == this) SLFUtils::GM(nullptr);
}

void GameManager::Awake() {
    Debugger::Assert(static_cast<bool>(bound));
    SLFUtils::GM(this);
    FillRegistries();
    const float size = Size();
    cells.clear();
    boardList.clear();
    // Row by row from the bottom, which gives cell (x, y) the list index x + WIDTH * y that the
    // coordinate lookup relies on.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // Column 4, row 4 sits on the local origin. Columns are narrower than rows are high: x
            // = 6 lies 2 * 0.92105263 * size to the right, y = 6 lies 2 * size up.
            const engine::Vector3 local{(x - 4) * BOARD_RATIO * size, (y - 4) * size, 0};
            cells.push_back(
                std::make_unique<Board>(this, Point(x, y), local, transform().TransformPoint(local)));
            // A plain pointer into cells, which owns the board; the two lists must be cleared and
            // filled together.
            boardList.push_back(cells.back().get());
        }
    PrePieceList.assign(WIDTH, {});
    // A second pass, because a cell's right and upper neighbours do not exist yet while the grid
    // is being filled.
    for (Board* bd : boardList) bd->UpdateNeighbours();
    // Without an overlay, itemHandler keeps whatever the scene set.
    if (PlayOverlayHandler* overlay = playOverlayHandler.get_if()) itemHandler = overlay->ItemHandler();
}

GAME_ITEM GameManager::SelectedItem() const {
    const ItemHandler* bar = itemHandler.get_if();
    return bar ? bar->SelectedItem() : GAME_ITEM::NONE;
}

void GameManager::OnDestroy() {
    // Whatever this level scheduled must not land on the next scene's board.
    NextLevelGeneration();
    // The views are children of this object and go with it; the pool forgets dead objects itself.
    if (SLFUtils::GM() == this) SLFUtils::GM(nullptr);
}

void GameManager::FillRegistries() {
    PieceDictionary.clear();
    PieceIndices.clear();
    PanelDictionary.clear();
    // A second rule object with a taken number is a settings error: the first one stays registered.
    if (engine::GameObject* panels = panelManager.get_if())
        for (PanelDefinition* pnd : panels->GetComponents<PanelDefinition>()) {
            const int type = static_cast<int>(pnd->panelType);
            // emplace leaves an existing entry alone and reports false, which is what keeps the
            // first rule object.
            const bool fresh = PanelDictionary.emplace(type, pnd).second;
            Debugger::Assert(fresh, "GameManager : Duplicate panel type " + std::to_string(type) + " (" +
                                        pnd->TypeName() + ") is ignored.");
        }
    if (engine::GameObject* pieces = pieceManager.get_if())
        for (PieceDefinition* pd : pieces->GetComponents<PieceDefinition>()) {
            const int type = static_cast<int>(pd->pieceType);
            const bool fresh = PieceDictionary.emplace(type, pd).second;
            Debugger::Assert(fresh, "GameManager : Duplicate piece type " + std::to_string(type) + " (" +
                                        pd->TypeName() + ") is ignored.");
            // Only registered numbers are listed, so PieceIndices has no duplicates and each entry
            // can be found in PieceDictionary. The order is that of the components, not of the
            // numbers.
            if (fresh) PieceIndices.push_back(type);
        }
}

Board* GameManager::Item(int index) const {
    const bool inRange = index >= 0 && index < static_cast<int>(boardList.size());
    Debugger::Assert(inRange, "GameManager : Out of range of board index.");
    return inRange ? boardList[static_cast<size_t>(index)] : nullptr;
}

// Off-board coordinates are an ordinary question here and get a silent null, unlike the index
// form, which asserts. Example: (3, 2) is index 3 + 9 * 2 = 21.
Board* GameManager::Item(int x, int y) const {
    if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return nullptr;
    const size_t index = static_cast<size_t>(x + WIDTH * y);
    // Covers a call made before Awake has filled the list.
    return index < boardList.size() ? boardList[index] : nullptr;
}

// Null for an unregistered number; find is used so that asking never adds an entry.
PieceDefinition* GameManager::GetPieceDefinition(int pieceType) const {
    auto it = PieceDictionary.find(pieceType);
    return it == PieceDictionary.end() ? nullptr : it->second;
}

PanelDefinition* GameManager::GetPanelDefinition(int panelType) const {
    auto it = PanelDictionary.find(panelType);
    return it == PanelDictionary.end() ? nullptr : it->second;
}

bool GameManager::IsAllBoardStable() const {
    for (Board* bd : boardList)
        if (!bd->IsStable()) return false;
    return true;
}

// Stricter than IsAllBoardStable: a cell at rest that still waits for a match or drop check also
// counts as unfinished.
bool GameManager::IsFinishDropAndMatch() const {
    for (Board* bd : boardList)
        if (!bd->IsStable() || bd->IsNeedMatchCheck() || bd->IsNeedDropCheck()) return false;
    return true;
}

// The level's allowance plus the moves added during play; with no level loaded, the extra moves
// alone.
int GameManager::AllowedMoves() const {
    return (CurrentLevel ? CurrentLevel->allowedMoves : 0) + ExtraMoves;
}

float GameManager::Size() const {
    return Function::ControlAspect() * 1.0857143f * Function::BlockScale();
}

engine::Routine GameManager::CoPump() {
    // The flag keeps two routines from advancing the same step twice a frame. It is lowered again
    // once OVER ends the loop, so a later start can run.
    if (enabledPump) co_return;
    enabledPump = true;
    while (state != SLF_GAMESTATE::OVER) {
        co_await engine::NextFrame();
        // Tested after the wait, so a state change or a hold made in the meantime already counts
        // for this frame.
        if ((state == SLF_GAMESTATE::PLAY || state == SLF_GAMESTATE::BONUS) && !chainHeld) {
            GamePump* next = pump->Next();
            // A step that answers null stays current and is asked again next frame.
            if (next) pump = next;
        }
    }
    enabledPump = false;
}

void GameManager::Update() {
    prevState = pump->State();
}

bool GameManager::IsMatchableBoard(const Board* bd, int colorIndex) const {
    return bd && bd->IsMatchable() && bd->ColorIndex() == colorIndex;
}

// Appends to list without clearing it, so two walks can share one list, and returns that same
// list. The walk ends at the first cell that is missing, not matchable or of another colour; a
// null bd adds nothing.
std::vector<Board*>& GameManager::GetMatchableBoards(const Board* bd, int colorIndex, SLF_DIRECTION direction,
                                                     std::vector<Board*>& list) const {
    for (Board* next = bd ? bd->Item(direction) : nullptr; next && IsMatchableBoard(next, colorIndex);
         next = next->Item(direction))
        list.push_back(next);
    return list;
}

// One direction only and with no minimum length: a single neighbour of the colour is returned too.
// A null cell asserts and gives an empty list.
std::vector<Board*> GameManager::GetSameColorBoards(const Board* bd, int colorIndex,
                                                    SLF_DIRECTION direction) const {
    std::vector<Board*> list;
    if (!bd) {
        Debugger::Assert(false, "GameManager.GetSameColorBoards : Board is null.");
        return list;
    }
    return GetMatchableBoards(bd, colorIndex, direction, list);
}

namespace {

// Two walks into one list, each skipped when `except` names it; fewer than two cells is no run.
std::vector<Board*> LineOf(const GameManager& gm, const Board* bd, int colorIndex, SLF_DIRECTION first,
                           SLF_DIRECTION second, SLF_DIRECTION except) {
    std::vector<Board*> list;
    if (except != first) gm.GetMatchableBoards(bd, colorIndex, first, list);
    if (except != second) gm.GetMatchableBoards(bd, colorIndex, second, list);
    // The starting cell is not in the list, so two entries mean a run of three. Example: one match
    // on the left and one on the right is a run, but with LEFT excepted only one remains and the
    // list is emptied.
    if (list.size() <= 1) list.clear();
    return list;
}

}  // namespace

std::vector<Board*> GameManager::GetRowMatchableBoards(const Board* bd, int colorIndex,
                                                       SLF_DIRECTION except) const {
    return LineOf(*this, bd, colorIndex, SLF_DIRECTION::LEFT, SLF_DIRECTION::RIGHT, except);
}

std::vector<Board*> GameManager::GetColMatchableBoards(const Board* bd, int colorIndex,
                                                       SLF_DIRECTION except) const {
    return LineOf(*this, bd, colorIndex, SLF_DIRECTION::DOWN, SLF_DIRECTION::UP, except);
}

// Row and column are judged apart: one match on the left and one below make no run, although two
// neighbours have the colour.
bool GameManager::CanBeMatched(const Board* bd, int colorIndex, SLF_DIRECTION except) const {
    return GetRowMatchableBoards(bd, colorIndex, except).size() > 1 ||
           GetColMatchableBoards(bd, colorIndex, except).size() > 1;
}

// Like CanBeMatched, but the cell must also hold a piece that can be switched. The colour tested
// is the argument, not the one the cell's piece has.
bool GameManager::IsMatchableBoardByColor(const Board* bd, int colorIndex, SLF_DIRECTION except) const {
    if (!bd || !bd->IsFilled() || !bd->IsSwitchable()) return false;
    return GetRowMatchableBoards(bd, colorIndex, except).size() > 1 ||
           GetColMatchableBoards(bd, colorIndex, except).size() > 1;
}

// Sets the total rather than adding to it; setting the present value raises no event.
void GameManager::Score(int64_t value) {
    if (score == value) return;
    score = value;
    SLFRelay::FireOnChangeScore(score);
}

void GameManager::IncreaseScore(int64_t num, Point pt, int colorIndex) {
    Board* bd = Item(pt);
    // A point outside the board still scores; its effect is shown at the zero position.
    IncreaseScore(num, bd ? bd->LocalPosition() : engine::Vector3{}, colorIndex);
}

void GameManager::IncreaseScore(int64_t num, engine::Vector3 position, int colorIndex) {
    EffectManager* effects = EffectManager::ins.get_if();
    const int shown = static_cast<int>(num);
    // Asked before the points are added, so the display follows the goals as they stood before
    // this gain.
    if (HasMissionItem("REACH_SCORE")) {
        // A gain of zero still shows its effect but raises no score event. The score itself does
        // not depend on an effect manager being there.
        if (num != 0) {
            score += num;
            SLFRelay::FireOnChangeScore(score);
        }
        if (effects) {
            const PlayOverlayHandler* overlay = playOverlayHandler.get_if();
            effects->ShowScoreEffect(shown, position,
                                     overlay ? overlay->ScoreTextPosition() : engine::Vector3{}, colorIndex,
                                     [] {});
        }
        return;
    }
    if (effects) effects->ShowScoreEffect(shown, position, colorIndex);
    if (num != 0) {
        score += num;
        SLFRelay::FireOnChangeScore(score);
    }
}

int GameManager::StarGradeOf(const Data::Level* level, int64_t value) {
    if (!level || !level->scoreToReach) return 0;
    const std::vector<int>& to = *level->scoreToReach;
    // Thresholds lowest first; a missing one is never reached.
    int stars = 0;
    // The last threshold met sets the grade, and entries after the third are ignored. Example:
    // with 1000, 2000, 3000, a score of 2500 passes i = 0 and i = 1 and gives 2 stars.
    for (size_t i = 0; i < 3 && i < to.size(); ++i)
        if (value >= static_cast<int64_t>(to[i])) stars = static_cast<int>(i) + 1;
    return stars;
}

// Takes the moves used, but the event carries the moves left: 20 allowed and 5 used announces 15.
// The second argument is 0 because no moves were granted.
void GameManager::Moves(int value) {
    if (moves == value) return;
    moves = value;
    SLFRelay::FireOnChangeRemainMove(AllowedMoves() - moves, 0);
}

void GameManager::AddExtraMoves(int addMoves) {
    ExtraMoves += addMoves;
    SLFRelay::FireOnChangeRemainMove(AllowedMoves() - moves, addMoves);
}

// The hints go first, since the player's move makes them outdated. The remaining-move event is
// raised before playMoved is set and before the move event.
void GameManager::OnPlayerMove() {
    StopSuggestPiece();
    StopSuggestSpecialToSpecialPiece();
    Moves(moves + 1);
    playMoved = true;
    SLFRelay::FireOnPlayerMove();
}

// A booster use counts as player action but costs no move, so the move count and its event are
// left alone.
void GameManager::OnPlayerMoveWithItem() {
    StopSuggestPiece();
    StopSuggestSpecialToSpecialPiece();
    playMoved = true;
    SLFRelay::FireOnPlayerMove();
}

bool GameManager::CanMove() const {
    return state == SLF_GAMESTATE::PLAY && IsAllBoardStable() && canMove;
}

// Forbidding input also removes both hints; allowing it again does not bring them back.
void GameManager::CanMove(bool value) {
    canMove = value;
    if (!value) {
        StopSuggestPiece();
        StopSuggestSpecialToSpecialPiece();
    }
}

// Counts of 2 and 3 play "match_down", 4 and 5 play "match_combo01" and "match_combo02", and from
// 6 on it stays "match_combo03". The event is raised with the new count whether or not a sound
// plays.
void GameManager::IncreaseCombo() {
    ComboCount += 1;
    if (ComboCount > 1) {
        std::string clip = "match_combo03";
        if (ComboCount <= 3)
            clip = "match_down";
        else if (ComboCount <= 5)
            clip = "match_combo0" + std::to_string(ComboCount - 3);
        OrvModule::LSSound::LSSoundHelper::Play(clip, false, 1);
    }
    SLFRelay::FireOnIncreaseCombo(ComboCount);
}

bool GameManager::IsOverMoveInScoreMission() const {
    return moves >= AllowedMoves() && IsContainScoreMission();
}

// False while a cell is still moving means "not decided yet", not "passed". Goals are not looked
// at here, so a caller has to test them separately. An exploded bomb fails the level even with
// moves left.
bool GameManager::IsFailLevel() const {
    if (!IsAllBoardStable()) return false;
    if (moves >= AllowedMoves()) return true;
    return ExplodedBomb;
}

// Accepts classes derived from TreasurePiece; a null rule object is no treasure.
bool GameManager::IsTreasure(const PieceDefinition* pd) {
    return dynamic_cast<const TreasurePiece*>(pd) != nullptr;
}

bool GameManager::CollectTreasure() {
    if (!CurrentLevel || !CurrentLevel->sinkerGoal || CurrentLevel->sinkerGoal->empty()) return false;
    const std::vector<int>& goal = *CurrentLevel->sinkerGoal;
    // Pairs only: a dangling last number is no cell.
    bool removed = false;
    // The list is flat, column then row: {3, 0, 5, 0} names cells (3, 0) and (5, 0). The loop does
    // not stop at the first hit, so one call clears every goal cell that holds a treasure.
    for (size_t i = 0; i + 1 < goal.size(); i += 2) {
        Board* bd = Item(goal[i], goal[i + 1]);
        if (bd && bd->IsFilled() && IsTreasure(bd->PD())) {
            bd->RemovePiece(false);
            removed = true;
        }
    }
    return removed;
}

bool GameManager::HasMissionItem(const std::string& key) const {
    const PlayOverlayHandler* overlay = playOverlayHandler.get_if();
    return overlay && overlay->HasMissionItem(key);
}

engine::Vector3 GameManager::GetMissionPosition(const std::string& key) const {
    const PlayOverlayHandler* overlay = playOverlayHandler.get_if();
    return overlay ? overlay->GetMissionPosition(key) : engine::Vector3{};
}

// Without an overlay nothing is animated and onComplete is not called, so no step that must happen
// may depend on it. GainMissionItem behaves the same way.
void GameManager::AnimateGainMissionItem(const std::string& key, engine::Vector3 start,
                                         std::function<void()> onComplete) {
    if (PlayOverlayHandler* overlay = playOverlayHandler.get_if())
        overlay->AnimateGainMissionItem(key, start, std::move(onComplete));
}

void GameManager::GainMissionItem(const std::string& key, std::function<void()> onComplete) {
    if (PlayOverlayHandler* overlay = playOverlayHandler.get_if())
        overlay->GainMissionItem(key, std::move(onComplete));
}

bool GameManager::IsClearedAllMission() const {
    const PlayOverlayHandler* overlay = playOverlayHandler.get_if();
    // No overlay means no goals, and these count as cleared, while the "has" and "contains"
    // queries answer false.
    return !overlay || overlay->IsClearedAllMission();
}

bool GameManager::IsContainScoreMission() const {
    const PlayOverlayHandler* overlay = playOverlayHandler.get_if();
    return overlay && overlay->IsContainScoreMission();
}

std::string GameManager::ToString() const {
    std::string out;
    // Top row first, so the text reads like the board on screen.
    for (int y = HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < WIDTH; ++x) {
            Board* bd = Item(x, y);
            if (!bd) continue;
            PanelDefinition* pnd = bd->PND();
            if (pnd && pnd->panelType == PanelDefinition::PanelType::EMPTY)
                out += "9";
            else if (bd->IsFilled())
                out += std::to_string(bd->ColorIndex());
        }
        out += "\n";
    }
    return out;
}
