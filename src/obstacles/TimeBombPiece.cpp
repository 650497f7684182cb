/*
 * Runs the time-bomb rules: relay events drive both the generator's state and the counters of the
 * bombs on the board. A player move lowers the counters and may advance the generator's interval,
 * a stable board renews the spawn allowance, and GetSpawnableDefinition spends it when a new piece
 * is wanted. The static helpers work on the bombs already in play, to test for a run-out, add
 * moves or show explosions. New values go through GamePiece::FallBackTime, and the generator's
 * limits come from the current level.
 */
#include "obstacles/TimeBombPiece.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/TimeBomb.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

// The time-bomb pieces on the board, in list order.
template <typename F>
void ForEachBomb(const GameManager& gm, F&& visit) {
    for (GamePiece* gp : gm.GetPieces<TimeBombPiece>()) visit(*gp);
}

}  // namespace

void TimeBombPiece::OnEnable() {
    gameReady = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    playerMove = SLFRelay::OnPlayerMove.Subscribe([this] { OnPlayerMove(); });
    boardStable = SLFRelay::OnBoardStable.Subscribe([this] { OnBoardStable(); });
}

// Assigning empty subscriptions drops the old ones, so a disabled definition no longer reacts to
// moves.
void TimeBombPiece::OnDisable() {
    gameReady = {};
    playerMove = {};
    boardStable = {};
}

void TimeBombPiece::OnGameReady() {
    moveForTimeBomb = 0;
    spawned = false;
    GameManager* gm = GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    spawnableCount = std::max(1, level ? level->moveBombGenerateCount : 0);
}

void TimeBombPiece::OnPlayerMove() {
    GameManager* gm = GM();
    if (!gm) return;
    const Data::Level* level = gm->CurrentLevel.get();
    // The interval advances only while there is room for another bomb, so a full board does not
    // save up moves.
    if (TimeBomb::TotalCount < (level ? level->moveBombMaxNumber : 0)) moveForTimeBomb += 1;
    ForEachBomb(*gm, [](GamePiece& gp) {
        const int left = gp.FallBackTime() - 1;
        gp.FallBackTime(left);
        // Equality makes the sound play on the step from 6 to 5 and not again at 4 or below.
        if (left == kTickingAt) LSSoundHelper::Play("timebomb_ticking", false, 1);
    });
}

void TimeBombPiece::OnBoardStable() {
    GameManager* gm = GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    spawnableCount = std::max(1, level ? level->moveBombGenerateCount : 0);
    // The interval is cleared here and not at the spawn itself, so several bombs may drop in
    // before the board settles.
    if (spawned) {
        spawned = false;
        moveForTimeBomb = 0;
    }
}

// Answering true also spends allowance, so ask only when the bomb will really be made.
bool TimeBombPiece::IsChanceOfSpawn() {
    GameManager* gm = GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    if (!level) return false;
    const int n = TimeBomb::TotalCount;
    if (moveForTimeBomb < level->moveBombGenerateInterval) return false;
    if (n >= std::max(1, level->moveBombMaxNumber)) return false;
    // Below the minimum the allowance is ignored. With minimum 1, maximum 3 and allowance 2, the
    // first bomb passes at count 0, the second at count 1 uses up the allowance, and a third is
    // refused at count 2.
    if (n >= std::max(1, level->moveBombMinNumber) && spawnableCount <= 0) return false;
    spawned = true;
    spawnableCount -= 1;
    return true;
}

PieceDefinition* TimeBombPiece::GetSpawnableDefinition(Point) {
    GameManager* gm = GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    // The enable flag is tested first, so a level without the generator never changes its state.
    if (level && level->moveBombEnable && IsChanceOfSpawn()) return this;
    return nullptr;
}

void TimeBombPiece::OnPieceCreate(GamePiece* gp) {
    GameManager* gm = GM();
    if (gp && gm && gm->CurrentLevel) gp->FallBackTime(gm->CurrentLevel->defaultFallBackTime);
}

std::shared_ptr<ExtraData> TimeBombPiece::ConvertToData(const std::string& json) {
    if (json.empty()) return std::make_shared<ExtraDataWithFallbackTime>();
    return std::make_shared<ExtraDataWithFallbackTime>(ExtraDataWithFallbackTime::Parse(json));
}

int TimeBombPiece::EntryFallBackTime(const ExtraData& record) {
    // The cast is unchecked: the record must be one that ConvertToData made.
    return static_cast<const ExtraDataWithFallbackTime&>(record).fallbackTime;
}

void TimeBombPiece::SetConvertedFallBackTime(GamePiece* gp) {
    GameManager* gm = SLFUtils::GM();
    if (!gp) return;
    const int moves = gm && gm->CurrentLevel ? gm->CurrentLevel->defaultFallBackTime : 0;
    // A default of 12 gives 12; a default of 0, or no level, gives 9, so a converted bomb does not
    // start already run out.
    gp->FallBackTime(moves >= 1 ? moves : kConvertedFallBackTime);
}

float TimeBombPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && gp)
        effects->CrashNormalBlock(gp->Position(), gp->ColorIndex(), BLOCK_EFFECT_TYPE::PIECE);
    return effectTime();
}

int TimeBombPiece::OnPieceDestroy(GamePiece* gp, bool, PieceDefinition*) {
    LSSoundHelper::Play("timebomb_break", false, 1);
    GameManager* gm = GM();
    if (!gm || !gp) return destroyScore;
    // Colour and position are copied now because the landing callback runs later and must not
    // depend on the piece.
    const int color = gp->ColorIndex();
    Board* owner = gp->Owner();
    const engine::Vector3 at = owner ? owner->Position() : gp->Position();
    if (gm->HasMissionItem(kMissionKey)) gm->IncreaseScore(kMissionScore, at, color);
    // The goal item lands after the flight; a level left in the meantime hears nothing of it.
    LevelGuard guard;
    gm->AnimateGainMissionItem(kMissionKey, at, [guard, color] {
        GameManager* now = SLFUtils::GM();
        if (!guard.Live() || !now) return;
        if (EffectManager* effects = EffectManager::ins.get_if())
            effects->CrashNormalBlock(now->GetMissionPosition(kMissionKey), color, BLOCK_EFFECT_TYPE::PIECE);
        SLFRelay::FireOnChangeMissionRemainCount(kMissionKey);
    });
    // The mission bonus is paid separately above; the returned score is the same with or without
    // an open goal.
    return destroyScore;
}

bool TimeBombPiece::AnyRunOut(const GameManager& gm) {
    bool found = false;
    ForEachBomb(gm, [&found](GamePiece& gp) { found = found || gp.FallBackTime() <= 0; });
    return found;
}

void TimeBombPiece::AddToEveryCounter(const GameManager& gm, int moves) {
    // A bomb at 0 given 5 moves goes to 5, while one at -1 reaches only 4.
    ForEachBomb(gm, [moves](GamePiece& gp) { gp.FallBackTime(gp.FallBackTime() + moves); });
}

void TimeBombPiece::ExplodeRunOut(const GameManager& gm) {
    for (Board* bd : gm.Boards()) {
        // The filled test comes first, so the definition is not read on an empty cell.
        if (!bd->IsFilled() || bd->PD()->pieceType != PieceType::TIME_BOMB) continue;
        GamePiece* gp = bd->Piece();
        if (gp->FallBackTime() > 0) continue;
        // A bomb without a view is passed over here, though AnyRunOut still counts it.
        if (auto* view = dynamic_cast<TimeBomb*>(gp->Block())) view->LargeExplosion();
    }
}
