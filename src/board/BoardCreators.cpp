// The dispensers' side of a cell: preparing a release while the cell is refilled, and making it at
// the end of the drop pass.
#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "engine/core/UniformRandom.h"
#include "platform/Debugger.h"
#include "specials/SpecialCreator.h"
#include "specials/SpecialCreatorPanel.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;

namespace {

std::vector<Board*> TrailerCells(const GameManager& gm) {
    std::vector<Board*> out;
    for (Board* cell : gm.Boards())
        if (cell->IsFilled() && cell->PD()->pieceType == PieceType::TRAILER) out.push_back(cell);
    return out;
}

// The rule object a dispenser of setting typeIndex releases; none (reported) when the level's data
// or the scene's rule objects cannot give one.
PieceDefinition* ReleasedDefinition(const GameManager& gm, int typeIndex) {
    const int type = SpecialCreatorPanel::GetPieceIndex(typeIndex);
    if (type < 0) return nullptr;
    if (!SpecialCreator::SpecialCreatorInfoDict.count(static_cast<PieceType>(type))) {
        Debugger::Assert(false, "Board.ReserveSpecialCreatorSpawn : setting " + std::to_string(typeIndex) +
                                    " names piece type " + std::to_string(type) +
                                    ", which no dispenser releases; nothing is released.");
        return nullptr;
    }
    PieceDefinition* pd = gm.GetPieceDefinition(type);
    Debugger::Assert(pd != nullptr, "Board.ReserveSpecialCreatorSpawn : piece type " + std::to_string(type) +
                                        " has no rule object; nothing is released.");
    return pd;
}

}  // namespace

void Board::ReserveSpecialCreatorSpawn(SpecialCreator* creator, int typeIndex) {
    if (gm->State() == SLF_GAMESTATE::BONUS) return;
    PieceDefinition* pd = ReleasedDefinition(*gm, typeIndex);
    if (!pd || !creator) return;
    if (pd->pieceType == PieceType::TRAILER_PAW && TrailerCells(*gm).empty()) return;
    if (!pd->IsSpawnableByCreator() || !creator->IsChanceOfSpawn(pd->IsForcedByCreator())) return;
    auto& prepared = gm->SpawnableSpecialCretorList;
    // One release per dispenser and pass: it feeds a single cell, so a second reservation is stale.
    if (std::find(prepared.begin(), prepared.end(), creator) != prepared.end()) return;
    prepared.emplace_back(creator);
    creator->ReserveSpawn(pd, this);
}

void Board::SpawnReservedPiece(SpecialCreator* creator) {
    PieceDefinition* pd = creator ? creator->pd : nullptr;
    Debugger::Assert(pd != nullptr && creator->bd == this,
                     "Board.SpawnReservedPiece : " + ToString() + " is not the reserved target.");
    if (!pd || creator->bd != this) return;
    // Asked again: an earlier release of this pass may have spent what the reservation saw.
    if (!pd->IsSpawnableByCreator()) return;
    int color = 0;
    if (pd->pieceType == PieceType::TRAILER_PAW) {
        const std::vector<Board*> trailers = TrailerCells(*gm);
        // The trailer may have gone since the release was prepared; the normal piece stays.
        if (trailers.empty()) return;
        color =
            trailers[static_cast<size_t>(engine::UniformRandom::Range(0, static_cast<int>(trailers.size())))]
                ->ColorIndex();
    } else {
        color = pd->GetColorIndex();
    }
    SpawnPiece(pd, color);
    GamePiece* piece = Piece();
    pd->OnSpawnedByCreator(piece);
    creator->Spawned();
    // The normal piece's fall ended with its view; the released piece falls in from above.
    if (!piece->GO()) return;
    UnstableCount(destroyCount + 1);
    AfterStealPiece(false);
}
