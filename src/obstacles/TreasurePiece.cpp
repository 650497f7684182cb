/*
 * Keeps the release budget of the treasure sorts and pays out when a treasure is destroyed. When
 * the game is ready, the budget is set from the level's goals less the pieces already on the
 * board; a draw then picks a sort with budget left and takes one from it. Destroying a treasure
 * marks the next release as forced, scores, and sends the item to its goal. Budget and event
 * subscriptions are statics, so the rule objects share one state.
 */
#include "obstacles/TreasurePiece.h"

#include <array>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/UniformRandom.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/IcePop.h"
#include "platform/Debugger.h"
#include "screens/PlayOverlayHandler.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// Indexed by the TREASURE_TYPE value, so the order must follow that enum.
constexpr std::array<const char*, TreasurePiece::kTypeCount> kSortNames = {"ICE_POP", "ICE_POP2", "ICE_POP3",
                                                                           "ICE_POP4"};

bool IsSort(int treasureType) {
    return treasureType >= 0 && treasureType < TreasurePiece::kTypeCount;
}

}  // namespace

const char* TreasurePiece::SortName(int treasureType) {
    return IsSort(treasureType) ? kSortNames[static_cast<size_t>(treasureType)] : nullptr;
}

std::string TreasurePiece::GoalKey(int treasureType) {
    const char* name = SortName(treasureType);
    return name ? std::string("COLLECT_KEY_") + name : std::string();
}

// Run by the IcePopPiece constructor, so building another such object wipes a budget already
// filled; OnGameReady has to come after it.
void TreasurePiece::SetupStatics() {
    moveForTreasure = 0;
    SpawnableTypeCount = {};
    IsNeed2Spawn = false;
}

bool TreasurePiece::IsPossible2Spawn() {
    for (int left : SpawnableTypeCount)
        if (left > 0) return true;
    return false;
}

int TreasurePiece::GetTotalTreasureCount() {
    return IcePop::TotalCount;
}

void TreasurePiece::OnGameReady() {
    SpawnableTypeCount = {};
    GameManager* gm = SLFUtils::GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    if (level && level->missionDatas) {
        for (const Data::MissionData& goal : *level->missionDatas) {
            if (goal.missionIndex != static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_KEY)) continue;
            if (!IsSort(goal.missionType)) {
                Debugger::Assert(false, "TreasurePiece.OnGameReady : no treasure sort " +
                                            std::to_string(goal.missionType) + "; the goal is left out.");
                continue;
            }
            // Assigned before the board is counted: a goal of 3 with one such piece on the board
            // leaves 2, with four it leaves -1, which counts as no budget.
            SpawnableTypeCount[static_cast<size_t>(goal.missionType)] = goal.missionCount;
        }
    }
    if (!gm) return;
    for (Board* bd : gm->Boards()) {
        if (!bd->IsFilled() || bd->PD()->pieceType != PieceType::ICE_POP) continue;
        const int sort = bd->ColorIndex();
        if (IsSort(sort)) SpawnableTypeCount[static_cast<size_t>(sort)] -= 1;
    }
}

int TreasurePiece::GetColorIndex() {
    std::vector<int> open;
    for (int t = 0; t < kTypeCount; ++t)
        if (SpawnableTypeCount[static_cast<size_t>(t)] > 0) open.push_back(t);
    if (open.empty()) {
        // A dispenser asks IsSpawnableByCreator first, so it never lands here; anyone else gets the first
        // sort.
        Debugger::Assert(false, "TreasurePiece.GetColorIndex : no treasure sort has budget left.");
        return static_cast<int>(TREASURE_TYPE::ICE_POP);
    }
    // With budgets {2, 0, 1, -1}, open is {0, 2}; a draw of position 1 gives sort 2, whose budget
    // drops to 0.
    const int pick =
        open[static_cast<size_t>(engine::UniformRandom::Range(0, static_cast<int>(open.size())))];
    SpawnableTypeCount[static_cast<size_t>(pick)] -= 1;
    return pick;
}

int TreasurePiece::OnPieceDestroy(GamePiece* gp, bool, PieceDefinition*) {
    IsNeed2Spawn = true;
    GameManager* gm = GM();
    const engine::Vector3 at = gp ? gp->Position() : engine::Vector3{};
    if (gm) gm->IncreaseScore(destroyScore, at, kColorless);
    OrvModule::LSSound::LSSoundHelper::Play("sinker_goal", false, 1);
    // Without a piece the sort is -1 and the key empty: score and sound still happen, but no goal
    // item is animated.
    const std::string key = GoalKey(gp ? gp->ColorIndex() : -1);
    if (gm && !key.empty())
        gm->AnimateGainMissionItem(key, at, [key] { SLFRelay::FireOnChangeMissionRemainCount(key); });
    return destroyScore;
}

void TreasurePiece::OnEnable() {
    // The flag belongs to the class, so a second treasure rule object does not subscribe again.
    if (actived) return;
    actived = true;
    gameReady = SLFRelay::OnGameReady.Subscribe([] { OnGameReady(); });
    // The move and stable handlers have nothing to do; they are held as the other kinds hold theirs.
    playerMove = SLFRelay::OnPlayerMove.Subscribe([] {});
    boardStable = SLFRelay::OnBoardStable.Subscribe([] {});
}

void TreasurePiece::OnDisable() {
    if (!actived) return;
    gameReady.Reset();
    playerMove.Reset();
    boardStable.Reset();
    actived = false;
}
