// The match step: finds the runs of the settled board, lets the rule objects take their shapes, hits
// the runs, scores them with the combo and splashes their neighbours.
#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "board/NormalPiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/PenguinPiece.h"

GamePump* MatchPump::Next() {
    GameManager* gm = GM();
    gm->SetAvailableDestroyForLavaCake();
    if (!gm->IsAllBoardStable()) return this;
    bool matched = false;
    // The last registered rule object is asked first: special shapes are taken before NORMAL, whose
    // offer clears every flag it sees.
    for (auto it = gm->PieceIndices.rbegin(); it != gm->PieceIndices.rend(); ++it) {
        PieceDefinition* pd = gm->GetPieceDefinition(*it);
        if (!pd || !pd->hasMatchCondition) continue;
        const bool isNormal = pd->pieceType == PieceDefinition::PieceType::NORMAL;
        for (Board* bd : gm->Boards()) {
            if (!bd->IsNeedMatchCheck()) continue;
            // Hit earlier in this pass and still going: the flag stays for the pass after it
            // settles (an ice brick's successor takes the cell at once and must be looked at).
            if (!bd->IsStable()) continue;
            if (!bd->IsMatchable()) {
                bd->IsNeedMatchCheck(false);
                continue;
            }
            std::vector<Board*> linkX = gm->GetRowMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE);
            std::vector<Board*> linkY = gm->GetColMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE);
            if (Match(pd, bd, linkX, linkY)) matched = true;
            if (isNormal) bd->IsNeedMatchCheck(false);
        }
    }
    return matched ? static_cast<GamePump*>(gm->idlePump.get()) : gm->trailerPump.get();
}

bool MatchPump::Match(PieceDefinition* pd, Board* bd, std::vector<Board*>& linkedCubesX,
                      std::vector<Board*>& linkedCubesY) {
    if (!pd || !bd) return false;
    int score = 0;
    const int color = bd->ColorIndex();
    PieceDefinition* before = bd->PD();
    std::vector<Board*> splashTargets;
    FindSplashTargets(bd, color, splashTargets);
    if (!pd->Match(bd, linkedCubesX, linkedCubesY, score)) return false;

    const bool isShowEffect = IsShowEffectPiece(before);
    for (std::vector<Board*>* link : {&linkedCubesX, &linkedCubesY})
        for (Board* r : *link) {
            r->IsNeedMatchCheck(false);
            FindSplashTargets(r, color, splashTargets);
            score += r->Hit(true, true, 0, false, nullptr, isShowEffect, -1, nullptr);
        }

    GameManager* gm = GM();
    // The combo counts the matches before this one: the first after a move counts once.
    score *= gm->ComboCount;
    gm->IncreaseScore(score, bd->PT(), color);
    gm->IncreaseCombo();
    OrvModule::LSSound::LSSoundHelper::Vibrate(1, OrvModule::LSSound::Vibration::IOSVibrationType::LIGHT);
    linkedCubesX.clear();
    linkedCubesY.clear();

    for (Board* target : splashTargets) target->Hit(false, true, 0, true, nullptr, false, color, nullptr);
    return true;
}

void MatchPump::FindSplashTargets(Board* bd, int matchColorIndex, std::vector<Board*>& splashTargets) {
    if (!bd) return;
    for (Board* n : bd->Neighbours()) {
        if (n->HasCage()) continue;
        if (std::find(splashTargets.begin(), splashTargets.end(), n) != splashTargets.end()) continue;
        // Colour icing and burst cakes are splashed only by runs of their own colour.
        if (BoardPanel* panel = n->Panel()) {
            PanelDefinition* pnd = panel->PND();
            const bool colourBound = pnd && (pnd->panelType == PanelDefinition::PanelType::COLOR_ICING ||
                                             pnd->panelType == PanelDefinition::PanelType::BURST_CAKE);
            if (colourBound && panel->ColorIndex() != matchColorIndex) continue;
        }
        splashTargets.push_back(n);
    }
}

bool MatchPump::IsShowEffectPiece(PieceDefinition* pd) {
    return dynamic_cast<NormalPiece*>(pd) != nullptr || dynamic_cast<PenguinPiece*>(pd) != nullptr;
}
