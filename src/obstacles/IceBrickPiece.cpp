/*
 * Gives ice bricks their matching, break effect, score and goal count. Matching is handed to the
 * normal piece's registered rule object, so a change to the normal run rules changes the bricks
 * too. When a brick breaks, OnPieceDestroy returns its own score and, while the goal is open,
 * separately awards the bonus and one goal item.
 */
#include "obstacles/IceBrickPiece.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/EffectManager.h"

PieceDefinition* IceBrickBasePiece::NormalRules() const {
    GameManager* gm = GM();
    return gm ? gm->GetPieceDefinition(PieceType::NORMAL) : nullptr;
}

std::shared_ptr<std::vector<Board*>> IceBrickBasePiece::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) {
    PieceDefinition* normal = NormalRules();
    // The qualified call goes straight to the base version; an unqualified one would dispatch back
    // to this override and recurse without end.
    if (!normal) return PieceDefinition::GetMatchedBoards(std::move(linkX), std::move(linkY));
    return normal->GetMatchedBoards(std::move(linkX), std::move(linkY));
}

bool IceBrickBasePiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY,
                              int& score) {
    PieceDefinition* normal = NormalRules();
    if (!normal) return PieceDefinition::Match(bd, linkX, linkY, score);
    return normal->Match(bd, linkX, linkY, score);
}

float IceBrickBasePiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) {
    EffectManager* effects = EffectManager::ins.get_if();
    if (effects && gp) {
        if (hitPD && hitPD->pieceType == PieceType::SPECIAL_FIVE)
            effects->ShowRainbowEffect(gp->Position(), gp->ColorIndex());
        else
            effects->ShowEffect(gp->Position(), "CrashIceEffect", 1);
    }
    return effectTime();
}

int IceBrickBasePiece::OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition*) {
    // A match returns 0 from here, while another kind of hit returns destroyScore. The 20-point
    // goal bonus is added through IncreaseScore and is not part of this result.
    const int score = isByMatch ? 0 : destroyScore;
    // The double brick's first layer leaves a single brick, which counts when it breaks.
    if (pieceType == PieceType::ICE_BRICK_2) return score;
    GameManager* gm = GM();
    // Read once, before the bonus, so that the bonus and the goal item are given together or not
    // at all.
    const bool open = gm && gm->HasMissionItem(kGoalKey);
    if (open && gp) {
        Board* owner = gp->Owner();
        gm->IncreaseScore(kGoalScore, owner ? owner->Position() : gp->Position(), gp->ColorIndex());
    }
    OrvModule::LSSound::LSSoundHelper::Play("ice_break01", false, 1);
    if (open) gm->GainMissionItem(kGoalKey, [] { SLFRelay::FireOnChangeMissionRemainCount(kGoalKey); });
    return score;
}
