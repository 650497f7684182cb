/*
 * Holds the rules the obstacle pieces share: when a new one may drop into a cell and what happens
 * when one is destroyed. Relay events drive the generator while the piece is enabled, and CanSpawn
 * then asks it for permission. Both go through Info(), so without a level or an entry for this
 * kind nothing is generated. Destruction is separate: it sends off a goal item whose arrival fires
 * the mission event.
 */
#include "obstacles/BlockerPiece.h"

#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "leveldata/Level.h"
#include "specials/EffectManager.h"

namespace {

constexpr std::array<const char*, 4> kTypeNames = {"JOLLYFISH", "ICE_BRICK", "INCREASER_HOLDER",
                                                   "CHANGER_TO_NORMALBLOCK"};

}  // namespace

std::string BlockerPiece::BlockerTypeName(int type) {
    // MAX_COUNT (4) is already out of range, so it gives an empty name and GoalKey(4) is the bare
    // "ELIMINATE_BLOCKER_".
    if (type < 0 || type >= static_cast<int>(kTypeNames.size())) return {};
    return kTypeNames[static_cast<size_t>(type)];
}

std::string BlockerPiece::GoalKey(int type) {
    return "ELIMINATE_BLOCKER_" + BlockerTypeName(type);
}

const std::vector<int>* BlockerPiece::SpawnColumns(const Data::Level& level) {
    if (level.blockerSpawnColumn) return &*level.blockerSpawnColumn;
    // The drop step reads an absent default list as every column; so do the blockers.
    if (level.defaultSpawnColumn) return &*level.defaultSpawnColumn;
    return nullptr;
}

const Data::ImpressionInfo* BlockerPiece::Info() const {
    GameManager* gm = GM();
    if (!gm || !gm->CurrentLevel || !gm->CurrentLevel->blockerInfos) return nullptr;
    const auto& infos = *gm->CurrentLevel->blockerInfos;
    const int type = Type();
    // A level may list fewer kinds than exist: with three entries, type 3 has no settings and
    // never spawns.
    if (type < 0 || type >= static_cast<int>(infos.size())) return nullptr;
    return &infos[static_cast<size_t>(type)];
}

void BlockerPiece::OnEnable() {
    // The handlers capture this, so OnDisable has to drop all three subscriptions before the piece
    // can go away.
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    moveSubscription = SLFRelay::OnPlayerMove.Subscribe([this] { OnPlayerMove(); });
    stableSubscription = SLFRelay::OnBoardStable.Subscribe([this] { OnBoardStable(); });
}

void BlockerPiece::OnDisable() {
    readySubscription.Reset();
    moveSubscription.Reset();
    stableSubscription.Reset();
}

void BlockerPiece::OnGameReady() {
    const Data::ImpressionInfo* info = Info();
    if (info && Generates(*info)) generator.Ready(PieceGenerator::Settings::From(*info));
}

void BlockerPiece::OnPlayerMove() {
    const Data::ImpressionInfo* info = Info();
    if (info && Generates(*info)) generator.PlayerMove(BoardCount(), PieceGenerator::Settings::From(*info));
}

void BlockerPiece::OnBoardStable() {
    const Data::ImpressionInfo* info = Info();
    if (info && Generates(*info)) generator.BoardStable(PieceGenerator::Settings::From(*info));
}

bool BlockerPiece::CanSpawn(Point cell) {
    const Data::ImpressionInfo* info = Info();
    if (!info || !Generates(*info) || !info->enable) return false;
    if (!generator.Allows(BoardCount(), PieceGenerator::Settings::From(*info))) return false;
    // Info() answered, so the manager and its level are known to be there. A null list skips the
    // column check; an empty one refuses every column.
    if (const std::vector<int>* columns = SpawnColumns(*GM()->CurrentLevel))
        if (std::find(columns->begin(), columns->end(), cell.x) == columns->end()) return false;
    // Counted only after every check has passed, so a refused cell uses up nothing in the
    // generator.
    generator.Spawn();
    return true;
}

PieceDefinition* BlockerPiece::GetSpawnableDefinition(Point pt) {
    // A non-null answer has already been counted as a spawn through CanSpawn, so ask once per
    // piece to be made.
    return IsChanceOfSpawn(pt) ? this : nullptr;
}

int BlockerPiece::OnPieceDestroy(GamePiece* gp, bool, PieceDefinition*) {
    GameManager* gm = GM();
    if (!gm) return destroyScore;
    const std::string key = GoalKey(Type());
    Board* owner = gp ? gp->Owner() : nullptr;
    // The arrival callback takes key and effect by value and looks the manager up again, so it
    // depends on neither this piece nor gm still existing. The event fires even when no effect can
    // be shown.
    gm->AnimateGainMissionItem(
        key, owner ? owner->Position() : engine::Vector3{}, [key, effect = GoalArrivalEffect()] {
            GameManager* now = SLFUtils::GM();
            if (EffectManager* effects = EffectManager::ins.get_if(); effect && effects && now)
                effects->ShowEffect(now->GetMissionPosition(key), effect, 1);
            SLFRelay::FireOnChangeMissionRemainCount(key);
        });
    return destroyScore;
}
