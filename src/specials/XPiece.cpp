/*
 * Decides whether two crossing runs give birth to this special, and carries out its power, alone
 * or combined. The walks along rows, columns and diagonals all go through DestroyBySequencial,
 * which hands each cell a delay instead of waiting itself. PerformPower fires the diagonals from
 * the piece's own cell. PerformCombinationPower starts a coroutine that removes both pieces, fires
 * all eight directions from the target cell and adds the score after the start delay.
 */
#include "specials/XPiece.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

bool IsShortRun(const std::vector<Board*>& link) {
    return link.size() == 2 || link.size() == 3;
}

// Whether the run's other cells lie on both sides of bd along one axis.
template <typename Coordinate>
bool ReachesBothSides(const Board* bd, const std::vector<Board*>& link, Coordinate of) {
    // The bd cell itself counts for neither side. With bd at 4, a run over 3, 4, 5 gives true,
    // while 4, 5, 6 has nothing before bd and gives false.
    const int at = of(bd->PT());
    const bool before = std::any_of(link.begin(), link.end(), [&](Board* r) { return of(r->PT()) < at; });
    const bool after = std::any_of(link.begin(), link.end(), [&](Board* r) { return of(r->PT()) > at; });
    return before && after;
}

// A T or plus with bd at the junction: both runs three or four long, one of them through bd.
bool IsShortCross(const Board* bd, const std::vector<Board*>& linkX, const std::vector<Board*>& linkY) {
    if (!bd || !IsShortRun(linkX) || !IsShortRun(linkY)) return false;
    // One axis is enough: a run through bd plus one that ends there is a T. Two runs that both end
    // at bd form an L and are refused.
    return ReachesBothSides(bd, linkX, [](Point pt) { return pt.x; }) ||
           ReachesBothSides(bd, linkY, [](Point pt) { return pt.y; });
}

}  // namespace

int XPiece::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    return destroyScore;
}

float XPiece::ShowDestroyEffect(GamePiece*, PieceDefinition*) {
    return effectTime();
}

bool XPiece::IsPartnerKind(const PieceDefinition* pd) {
    if (!pd) return false;
    switch (pd->pieceType) {
        case PieceType::HORIZONTAL:
        case PieceType::VERTICAL:
        case PieceType::BOMB:
        case PieceType::X:
            return true;
        default:
            return false;
    }
}

bool XPiece::IsCombinable(GamePiece*, GamePiece* other) {
    return other && IsPartnerKind(other->PD());
}

std::shared_ptr<std::vector<Board*>> XPiece::GetMatchedBoards(std::shared_ptr<std::vector<Board*>> linkX,
                                                              std::shared_ptr<std::vector<Board*>> linkY) {
    auto out = std::make_shared<std::vector<Board*>>();
    // Only the lengths are checked here, not the junction. Missing or unsuitable runs give an
    // empty list, never null; a cell present in both runs is listed twice.
    if (!linkX || !linkY || !IsShortRun(*linkX) || !IsShortRun(*linkY)) return out;
    out->insert(out->end(), linkX->begin(), linkX->end());
    out->insert(out->end(), linkY->begin(), linkY->end());
    return out;
}

bool XPiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    if (!IsShortCross(bd, linkX, linkY)) {
        score = 0;
        return false;
    }
    return SpecialBirth(bd, linkX, linkY, score);
}

void XPiece::DestroyBySequencial(const std::vector<Board*>& boards, float start, float step) {
    for (size_t i = 0; i < boards.size(); ++i) {
        Board* cell = boards[i];
        // A skipped cell keeps its slot, so the later cells keep their times.
        if (!cell || cell->State() == Board::STATE::WAIT_DESTROY) continue;
        // With start 0.15 and step 0.1, the cell at index 2 is hit after 0.35 seconds.
        cell->Hit(false, true, static_cast<float>(i) * step + start, false, this, false, -1, nullptr);
    }
}

void XPiece::PerformPower(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    // A piece without an owning cell has no place to fire from, so it makes no sound either.
    if (!bd) return;
    LSSoundHelper::Play("line");
    PerformXPower(bd, true);
}

void XPiece::PerformXPower(Board* bd, bool showEffect) {
    if (showEffect)
        if (EffectManager* effects = EffectManager::ins.get_if())
            effects->ShowXLineEffect(bd->Position(), bd->ColorIndex(), false);
    // Every arm counts from index 0 again, so cells equally far out on the four diagonals are hit
    // at the same moment.
    for (SLF_DIRECTION dir :
         {SLF_DIRECTION::UPRIGHT, SLF_DIRECTION::UPLEFT, SLF_DIRECTION::DOWNLEFT, SLF_DIRECTION::DOWNRIGHT})
        DestroyBySequencial(bd->GetBoardsInDirection(dir, 0), kStartDelay, sequenceDelay());
}

void XPiece::PerformHorizontalPower(Board* bd) {
    DestroyBySequencial(bd->GetBoardsInDirection(SLF_DIRECTION::LEFT, 0), kStartDelay, kLineStep);
    DestroyBySequencial(bd->GetBoardsInDirection(SLF_DIRECTION::RIGHT, 0), kStartDelay, kLineStep);
}

void XPiece::PerformVerticalPower(Board* bd) {
    DestroyBySequencial(bd->GetBoardsInDirection(SLF_DIRECTION::UP, 0), kStartDelay, kLineStep);
    DestroyBySequencial(bd->GetBoardsInDirection(SLF_DIRECTION::DOWN, 0), kStartDelay, kLineStep);
}

void XPiece::PerformLineXPower(Board* bd) {
    if (EffectManager* effects = EffectManager::ins.get_if())
        effects->ShowCrossXLineEffect(bd->Position(), bd->ColorIndex());
    // The cross effect above already covers the diagonals, hence false here.
    PerformXPower(bd, false);
    PerformHorizontalPower(bd);
    PerformVerticalPower(bd);
    LSSoundHelper::Play("line");
}

float XPiece::PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) {
    if (from && to && gp && gp->PD() && other && IsPartnerKind(other->PD())) {
        // Score and colour are read before the routine starts, because it removes both pieces.
        const int score = gp->PD()->destroyScore + other->PD()->destroyScore;
        StartRoutine(CoPerformLineXPower(from, to, score, other->ColorIndex()));
    }
    // The same delay is returned when the pair is refused and no routine starts.
    return kStartDelay;
}

engine::Routine XPiece::CoPerformLineXPower(Board* from, Board* to, int score, int otherColor) {
    // Taken before the wait, so that Live() can tell afterwards whether to go on; if not, neither
    // the target cell nor the manager is touched.
    LevelGuard guard;
    // Both pieces leave without powers, destroy scores or hooks; their cells wait meanwhile, so
    // the walks below pass over them.
    from->RemovePiece(true, kStartDelay, nullptr);
    to->RemovePiece(true, kStartDelay, nullptr);
    PerformLineXPower(to);
    co_await engine::WaitSeconds(kStartDelay);
    if (!guard.Live()) co_return;
    if (GameManager* gm = GM()) gm->IncreaseScore(score, to->PT(), otherColor);
}
