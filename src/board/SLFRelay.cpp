/*
 * Raises the events that first need the current game manager, for star grades and click hooks;
 * without a manager the plain score and click events still go out.
 */
#include "board/SLFRelay.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"

GameManager* SLFRelay::GM() {
    return SLFUtils::GM();
}

void SLFRelay::FireOnChangeScore(int64_t score) {
    OnChangeScore.Raise(score);
    if (!OnAchieveStar.HasListeners()) return;
    GameManager* gm = GM();
    const int stars = GameManager::StarGradeOf(gm ? gm->CurrentLevel.get() : nullptr, score);
    if (stars >= 1) OnAchieveStar.Raise(stars);
}

void SLFRelay::FireOnClickPiece(Point pt) {
    if (GameManager* gm = GM()) {
        if (Board* bd = gm->Item(pt)) {
            // The piece's hook runs before the panel is looked up, so a panel gone by then gets no
            // click.
            if (bd->IsFilled()) bd->PD()->FireOnPieceClick(bd->Piece());
            if (bd->Panel()) FireOnClickPanel(pt);
        }
    }
    OnClickPiece.Raise(pt);
}

void SLFRelay::FireOnClickPanel(Point pt) {
    if (GameManager* gm = GM()) {
        Board* bd = gm->Item(pt);
        if (bd && bd->Panel() && bd->PND()) bd->PND()->FireOnPanelClick(bd->Panel());
    }
    OnClickPanel.Raise(pt);
}
