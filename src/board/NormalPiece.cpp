/*
 * Carries out the ordinary piece's part in a match, a destruction and a spawn. Match accepts a run
 * and hits the start cell; the match pump then hits the cells left in the two lists.
 * OnPieceDestroy prices the piece, calls the quest hook and sends off the mission item, while
 * ShowDestroyEffect picks the burst and feeds the trailer count. Without a game manager the
 * mission and trailer steps are skipped.
 */
#include "board/NormalPiece.h"

#include <string>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/EffectManager.h"

std::function<void(int)> NormalPiece::OnAchieveQuest;

int NormalPiece::OnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) {
    // A match pays destroyScore whatever hitPD is; otherwise a SPECIAL_FIVE hit pays 120 and other
    // hits pay 30.
    int score = 30;
    if (isByMatch)
        score = destroyScore;
    else if (hitPD && hitPD->pieceType == PieceType::SPECIAL_FIVE)
        score = 120;
    OrvModule::LSSound::LSSoundHelper::Play("match_default", false, 1);
    const int color = gp ? gp->ColorIndex() : 0;
    if (OnAchieveQuest) OnAchieveQuest(color);
    GameManager* gm = GM();
    if (!gm) return score;
    const std::string key = "COLLECT_JEWEL_" + std::to_string(color);
    Board* owner = gp ? gp->Owner() : nullptr;
    // This bonus goes straight to the manager and is not part of the returned score.
    if (gm->HasMissionItem(key)) gm->IncreaseScore(50, owner ? owner->PT() : Point(), color);
    // On arrival the goal widget hears of the item and the jewel bursts there.
    gm->AnimateGainMissionItem(key, owner ? owner->Position() : engine::Vector3{}, [key, color] {
        SLFRelay::FireOnChangeMissionRemainCount(key);
        GameManager* now = SLFUtils::GM();
        if (EffectManager* effects = EffectManager::ins.get_if(); effects && now)
            effects->CrashNormalBlock(now->GetMissionPosition(key), color, BLOCK_EFFECT_TYPE::PIECE);
    });
    return score;
}

float NormalPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) {
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && gp) {
        if (hitPD && hitPD->pieceType == PieceType::SPECIAL_FIVE)
            effects->ShowRainbowEffect(gp->Position(), gp->ColorIndex());
        else
            effects->CrashNormalBlock(gp->Position(), gp->ColorIndex(), BLOCK_EFFECT_TYPE::PIECE);
    }
    GameManager* gm = GM();
    if (gm) {
        PieceDefinition* trailer = gm->GetPieceDefinition(PieceType::TRAILER);
        // A null hitPD counts even when no trailer definition is found, which is why it is tested
        // before the comparison.
        if (!hitPD || hitPD != trailer) gm->AddTrailerMoveCount(gp, PieceType::NORMAL);
    }
    return effectTime();
}

PieceDefinition* NormalPiece::GetSpawnableDefinition(Point) {
    return this;
}

std::shared_ptr<std::vector<Board*>> NormalPiece::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) {
    // Both tests ask for at least two cells, and the row wins: with two in the row and three in
    // the column, the row list is returned.
    if (linkX && linkX->size() > 1) return linkX;
    if (linkY && linkY->size() >= 2) return linkY;
    return std::make_shared<std::vector<Board*>>();
}

bool NormalPiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    if (linkX.size() > 1 || linkY.size() > 1) {
        score = bd->Hit(true, true, 0, false, nullptr, false, -1, nullptr);
        return true;
    }
    score = 0;
    return false;
}
