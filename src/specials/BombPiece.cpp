/*
 * Runs the bomb's blast and its combinations with a line piece or another bomb. A lone bomb goes
 * from PerformPower to PerformBombPower, which gathers cells and passes them to
 * DestroyBySequencial to be hit. Combinations first report their mission gains, then start a
 * routine that removes both pieces and spreads the hits over time. These routines compare the
 * level generation after each wait, so hits and score never land in a later level.
 */
#include "specials/BombPiece.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/sound/Vibration.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;
using OrvModule::LSSound::Vibration;

std::function<void(int)> BombPiece::OnAchieveQuest;

namespace {

bool IsLineType(PieceDefinition::PieceType t) {
    return t == PieceDefinition::PieceType::HORIZONTAL || t == PieceDefinition::PieceType::VERTICAL;
}

// An empty cell or a piece without a definition reads as NONE, so callers can compare types
// without a null test.
PieceDefinition::PieceType TypeOf(GamePiece* gp) {
    return gp && gp->PD() ? gp->PD()->pieceType : PieceDefinition::PieceType::NONE;
}

int ColorOf(GamePiece* gp) {
    return gp ? gp->ColorIndex() : -1;
}

// Null when no effect manager is registered; the blast then still hits its cells, only without the
// picture.
EffectManager* Effects() {
    return EffectManager::ins.get_if();
}

// True while the level a routine began in is still the one being played.
bool SameLevel(uint64_t generation) {
    return generation == GameManager::LevelGeneration();
}

}  // namespace

// The quest hook is tested first because calling an empty std::function throws.
int BombPiece::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    if (OnAchieveQuest) OnAchieveQuest(kBoosterBomb);
    return destroyScore;
}

// Starts no effect itself: it only reports the duration, and the picture comes from
// PerformBombPower.
float BombPiece::ShowDestroyEffect(GamePiece*, PieceDefinition*) {
    return effectTime();
}

void BombPiece::PerformPower(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    if (!bd) return;
    LSSoundHelper::Play("special_bomb01");
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::BOMB, -1);
    // The bomb's own cell is left out of the hits, since this runs for the piece on that cell.
    PerformBombPower(bd, 2, true, false);
}

bool BombPiece::IsCombinable(GamePiece*, GamePiece* other) {
    const PieceType t = TypeOf(other);
    return IsLineType(t) || t == PieceType::BOMB;
}

// Returns how long the combination needs. With a line piece that is 0.13 + 3 * 0.5 = 1.63 seconds,
// matching the three waits of PerformLineBombPower; otherwise it is startDelay alone.
float BombPiece::PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) {
    const PieceType t = TypeOf(other);
    if (IsLineType(t)) {
        // The gains are reported before the routine starts, because the routine removes both
        // pieces.
        GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::LINE_BOMB, -1);
        GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::BOMB, -1);
        GainMissionBlock(other, SPEPCIAL_JEWEL_TYPE::LINE, -1);
        StartRoutine(CoPerformLineBombPower(from, to, gp, other));
        return startDelay() + 3 * kLineBombStep;
    }
    if (t == PieceType::BOMB) {
        GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::BOMB_BOMB, -1);
        GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::BOMB, -1);
        GainMissionBlock(other, SPEPCIAL_JEWEL_TYPE::BOMB, -1);
        StartRoutine(CoPerformBombBombPower(from, to, gp, other));
    }
    return startDelay();
}

// The result is never null: a missing run, or one with fewer than two cells, gives an empty list.
std::shared_ptr<std::vector<Board*>> BombPiece::GetMatchedBoards(std::shared_ptr<std::vector<Board*>> linkX,
                                                                 std::shared_ptr<std::vector<Board*>> linkY) {
    auto out = std::make_shared<std::vector<Board*>>();
    if (!linkX || !linkY || linkX->size() < 2 || linkY->size() < 2) return out;
    out->insert(out->end(), linkX->begin(), linkX->end());
    out->insert(out->end(), linkY->begin(), linkY->end());
    return out;
}

// Both runs need at least two cells for a bomb to be born. Otherwise the score is cleared and
// false is returned, so a straight run alone makes no bomb.
bool BombPiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    if (linkX.size() >= 2 && linkY.size() >= 2) return SpecialBirth(bd, linkX, linkY, score);
    score = 0;
    return false;
}

void BombPiece::PerformBombPower(Board* bd, int radius, bool showEffect, bool includeThis) {
    if (!bd) return;
    // kBigRadius is a marker, not a distance: 3 selects the square, while another value such as 2
    // is used as the rhombus radius.
    std::vector<Board*> boards =
        radius == kBigRadius ? bd->GetBoardsFromArea(0, 2) : bd->GetRhombusBoardsFromDistance(radius);
    if (showEffect)
        if (EffectManager* effects = Effects())
            effects->ShowBombEffect(bd->Position(), bd->ColorIndex(),
                                    radius == kBigRadius ? LINE_EFFECT_TYPE::BIG : LINE_EFFECT_TYPE::NORMAL);
    if (includeThis) boards.push_back(bd);
    // A step of 0 gives each cell the same delay, so the whole area goes at once.
    DestroyBySequencial(boards, startDelay(), 0);
}

void BombPiece::PerformItemPower(Board* bd) {
    PerformBombPower(bd, 2, true, true);
}

// Cell i is hit after start + i * step. With start 0.13 and step 0.03 the third cell is hit after
// 0.19 seconds; the delay is handed to Hit, so the loop itself does not wait.
void BombPiece::DestroyBySequencial(const std::vector<Board*>& boards, float start, float step) {
    for (size_t i = 0; i < boards.size(); ++i) {
        Board* cell = boards[i];
        if (!cell || cell->State() == Board::STATE::WAIT_DESTROY) continue;
        cell->Hit(false, true, static_cast<float>(i) * step + start, false, this, false, -1, nullptr);
    }
}

// performPower applies to the centre cell only; the cells of both walks are always hit with it
// true. Left and right start with the same delay, so the line opens outwards from c.
void BombPiece::PerformHorizontalPower(Board* c, bool performPower) {
    if (!c) return;
    c->Hit(false, performPower, startDelay(), false, this, false, -1, nullptr);
    DestroyBySequencial(c->GetBoardsInDirection(SLF_DIRECTION::LEFT, 0), startDelay(), kLineWalkStep);
    DestroyBySequencial(c->GetBoardsInDirection(SLF_DIRECTION::RIGHT, 0), startDelay(), kLineWalkStep);
}

// The column counterpart of PerformHorizontalPower, with the same timing and the same meaning of
// performPower.
void BombPiece::PerformVerticalPower(Board* c, bool performPower) {
    if (!c) return;
    c->Hit(false, performPower, startDelay(), false, this, false, -1, nullptr);
    DestroyBySequencial(c->GetBoardsInDirection(SLF_DIRECTION::UP, 0), startDelay(), kLineWalkStep);
    DestroyBySequencial(c->GetBoardsInDirection(SLF_DIRECTION::DOWN, 0), startDelay(), kLineWalkStep);
}

engine::Routine BombPiece::CoPerformLineBombPower(Board* from, Board* to, GamePiece*, GamePiece* other) {
    // Taken before the first wait, as the value the later checks compare with.
    const uint64_t generation = GameManager::LevelGeneration();
    // The pieces are gone before the routine ends: read what it needs of them now.
    const int lineColor = IsLineType(TypeOf(from->Piece())) ? from->ColorIndex() : to->ColorIndex();
    const int otherColor = ColorOf(other);
    from->RemovePiece(true, startDelay(), nullptr);
    to->RemovePiece(true, startDelay(), nullptr);
    // The inner routine also returns early when the level changes, and it gives no result, so the
    // generation must be checked again here.
    co_await PerformLineBombPower(to, lineColor, generation);
    if (!SameLevel(generation)) co_return;
    co_await engine::WaitSeconds(startDelay());
    if (!SameLevel(generation)) co_return;
    if (GameManager* gm = GM()) gm->IncreaseScore(50, to->PT(), otherColor);
}

// Plays the line and bomb blast in steps: the near area at once, three rows after 0.5 seconds, the
// vertical effect after 1.0 and three columns after 1.5. Each hit adds its own startDelay to that.
engine::Routine BombPiece::PerformLineBombPower(Board* bd, int colorIndex, uint64_t generation) {
    LSSoundHelper::Play("special_stripe03");
    DestroyBySequencial(bd->GetBoardsFromArea(0, 1), startDelay(), 0);
    LSSoundHelper::Vibrate(20, Vibration::IOSVibrationType::HEAVY);
    if (EffectManager* effects = Effects())
        effects->ShowHorizontalLineEffect(bd->Position(), colorIndex, true);

    co_await engine::WaitSeconds(kLineBombStep);
    if (!SameLevel(generation)) co_return;
    PerformHorizontalPower(bd, false);
    // The neighbouring rows are tested for null because the blast may sit on the edge of the
    // board.
    if (Board* up = bd->Top()) PerformHorizontalPower(up, false);
    if (Board* down = bd->Bottom()) PerformHorizontalPower(down, false);

    co_await engine::WaitSeconds(kLineBombStep);
    if (!SameLevel(generation)) co_return;
    if (EffectManager* effects = Effects()) effects->ShowVerticalLineEffect(bd->Position(), colorIndex, true);

    co_await engine::WaitSeconds(kLineBombStep);
    if (!SameLevel(generation)) co_return;
    PerformVerticalPower(bd, false);
    if (Board* left = bd->Left()) PerformVerticalPower(left, false);
    if (Board* right = bd->Right()) PerformVerticalPower(right, false);
}

engine::Routine BombPiece::CoPerformBombBombPower(Board* from, Board* to, GamePiece*, GamePiece* other) {
    const uint64_t generation = GameManager::LevelGeneration();
    // Read before the pieces are removed, because the score at the end still needs this colour.
    const int otherColor = ColorOf(other);
    LSSoundHelper::Play("special_bomb02");
    from->RemovePiece(true, startDelay(), nullptr);
    to->RemovePiece(true, startDelay(), nullptr);
    // The blast is centred on the target cell, which is left out of the hits because its piece is
    // already being removed.
    PerformBombPower(to, kBigRadius, true, false);
    co_await engine::WaitSeconds(startDelay());
    if (!SameLevel(generation)) co_return;
    if (GameManager* gm = GM()) gm->IncreaseScore(50, to->PT(), otherColor);
}
