/*
 * Supplies the defaults and shared helpers that the piece kinds build on. The base kind matches
 * nothing, so a kind that forms runs overrides Match and GetMatchedBoards. The swap helpers move a
 * match's start cell off a mystery piece, the two static tests classify a cell, and
 * GainMissionBlock credits a special goal. The game manager is looked up on each use instead of
 * being stored.
 */
#include "board/PieceDefinition.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/LockedPanel.h"
#include "board/NormalPiece.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "obstacles/MysteryPiece.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

std::string PieceDefinition::TemplateName() const {
    engine::GameObject* view = viewTemplate.get_if();
    return view ? view->name() : std::string();
}

GameManager* PieceDefinition::GM() const {
    return SLFUtils::GM();
}

std::shared_ptr<std::vector<Board*>> PieceDefinition::GetMatchedBoards(std::shared_ptr<std::vector<Board*>>,
                                                                       std::shared_ptr<std::vector<Board*>>) {
    return std::make_shared<std::vector<Board*>>();
}

bool PieceDefinition::Match(Board*&, std::vector<Board*>&, std::vector<Board*>&, int& score) {
    score = 0;
    return false;
}

std::shared_ptr<ExtraData> PieceDefinition::ConvertToData(const std::string& json) {
    if (json.empty()) return std::make_shared<ExtraData>();
    return std::make_shared<ExtraData>(ExtraData::Parse(json));
}

int PieceDefinition::FireOnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD) {
    const int score = OnPieceDestroy(gp, isByMatch, hitPD);
    SLFRelay::FireOnPieceDestroy(gp, hitPD);
    return score;
}

int PieceDefinition::GetRandomColorIndex() {
    GameManager* gm = GM();
    const int color = gm ? gm->GetRandomColorIndex(-1) : 0;
    engine::GameObject* view = viewTemplate.get_if();
    const int count = view ? view->transform().childCount() : 0;
    // With no children the clamp below would get an upper bound of -1, under its lower bound, so
    // this case leaves early and only keeps the colour from being negative.
    if (count <= 0) {
        Debugger::Assert(
            false, "PieceDefinition.GetRandomColorIndex : " + TypeName() + " has no coloured view template.");
        return std::max(color, 0);
    }
    // With four colour children, a colour of 5 becomes 3 and -1 becomes 0.
    return std::clamp(color, 0, count - 1);
}

bool PieceDefinition::SwapMysteryPiece(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY) {
    if (!bd || !bd->IsFilled() || !dynamic_cast<MysteryPiece*>(bd->PD())) return false;
    // The column is searched only if the row held no normal piece, so at most one swap is made.
    return SearchAndSwap(bd, linkX) || SearchAndSwap(bd, linkY);
}

bool PieceDefinition::SearchAndSwap(Board*& bd, std::vector<Board*>& link) {
    for (Board*& cell : link) {
        if (cell && cell->IsFilled() && dynamic_cast<NormalPiece*>(cell->PD())) {
            // Both cell and bd are references into the caller's data, so this trades pointers and
            // no piece moves on the board. With bd = M and link = {A, B}, A being normal, the
            // caller ends with bd = A and link = {M, B}: the same cells, still each listed once.
            Board* found = cell;
            cell = bd;
            bd = found;
            return true;
        }
    }
    return false;
}

bool PieceDefinition::IsSpecialPiece(Board* bd) {
    // The rainbow, bomb, line and X kinds, the rainbow's mixed kinds among them.
    PieceDefinition* pd = bd && bd->IsFilled() ? bd->PD() : nullptr;
    // A null or unfilled cell has no definition to read and counts as not special.
    if (!pd) return false;
    switch (pd->pieceType) {
        case PieceType::HORIZONTAL:
        case PieceType::VERTICAL:
        case PieceType::BOMB:
        case PieceType::SPECIAL_FIVE:
        case PieceType::X:
        case PieceType::RAINBOW_X:
        case PieceType::RAINBOW_BOMB:
            return true;
        default:
            return false;
    }
}

bool PieceDefinition::IsMergeEffect(Board* bd) {
    if (!bd) return false;
    if (IsSpecialPiece(bd)) return true;
    if (dynamic_cast<LockedPanel*>(bd->PND())) return true;
    return bd->HasCage();
}

void PieceDefinition::GainMissionBlock(GamePiece* gp, SPEPCIAL_JEWEL_TYPE mType, int colorIndex) {
    GameManager* gm = GM();
    if (!gm || !gp) return;
    // -1 asks for the piece's own colour.
    if (colorIndex == -1) colorIndex = gp->ColorIndex();
    // The key is built from the enum's number, so LINE_BOMB gives COLLECT_SPECIALJEWEL_2;
    // renumbering the enum would change which goal is credited.
    const std::string key = "COLLECT_SPECIALJEWEL_" + std::to_string(static_cast<int>(mType));
    Board* owner = gp->Owner();
    const engine::Vector3 at = owner ? owner->Position() : engine::Vector3{};
    if (gm->HasMissionItem(key)) gm->IncreaseScore(50, owner ? owner->PT() : Point(), colorIndex);
    gm->AnimateGainMissionItem(key, at, [key] { SLFRelay::FireOnChangeMissionRemainCount(key); });
}
