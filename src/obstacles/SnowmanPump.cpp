// The once-per-move snowman growth, between the time-bomb and the colour-changer steps.
#include <algorithm>
#include <utility>
#include <vector>

#include "board/BasicPanel.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "modules/LSTool.h"
#include "obstacles/ChocolateCaramel.h"
#include "obstacles/ChocolateCaramelPiece.h"
#include "obstacles/SnowmanPanel.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;

// Grows at most one snowman, and only after a move in which none was hit or marked as created.
// Both shared values are cleared on the way, so each move starts its own count.
GamePump* SnowmanPump::Next() {
    GameManager* gm = GM();
    // One hit makes the count 1, so this move grows nothing and clears both values. If the next
    // move leaves the snowmen alone, it reaches the other branch.
    if (SnowmanPanel::IsCreatedThisTurn() || SnowmanPanel::DestroyedCount() > 0) {
        SnowmanPanel::DestroyedCount(0);
        SnowmanPanel::IsCreatedThisTurn(false);
    } else {
        // Caramels come first. Snowmen spread only when no caramel has a neighbour that can be
        // overgrown.
        if (!Proliferate(true)) Proliferate(false);
        SnowmanPanel::DestroyedCount(0);
    }
    return gm->colorChangerPump.get();
}

void SnowmanPump::ResetPump() {
    SnowmanPanel::DestroyedCount(0);
    // No growth at the end of a level's first move, unless a caramel breaks in it.
    SnowmanPanel::IsCreatedThisTurn(true);
}

bool SnowmanPump::Proliferate(bool isGenerator) {
    GameManager* gm = GM();
    const std::vector<Board*> sources =
        isGenerator ? gm->GetBoards<ChocolateCaramelPiece>() : gm->GetBoards<SnowmanPanel>();
    // Each target once, with the durability of the first source that reaches it.
    std::vector<std::pair<Board*, int>> targets;
    for (Board* source : sources) {
        // For a caramel this is the durability of the floor under it, for a snowman its own. It
        // becomes the durability of the new snowman.
        const int durability = source->Panel() ? source->Panel()->Durability() : 0;
        // A cell between two sources would otherwise be listed twice and be drawn twice as often.
        for (Board* target : GetProliferatableBoards(source, isGenerator))
            if (std::none_of(targets.begin(), targets.end(),
                             [target](const auto& t) { return t.first == target; }))
                targets.emplace_back(target, durability);
    }
    // This must come before the draw, since an empty list has no entry to pick. False lets Next
    // try the other kind of source.
    if (targets.empty()) return false;
    const auto& [target, durability] =
        targets[static_cast<size_t>(LSCommon::LSTool::Rand(0, static_cast<int>(targets.size())))];
    // The list does not record which source reached the target, so a caramel near it is looked up
    // again. The first one found plays the animation, even if another one supplied the durability.
    if (isGenerator)
        for (Board* around : target->GetBoardsFromDistance(1))
            if (around->IsFilled() && around->PD()->pieceType == PieceType::CHOCOLATE_CARAMEL) {
                if (auto* view = dynamic_cast<ChocolateCaramel*>(around->Piece()->Block()))
                    view->ShowCreateAnimation();
                // One caramel is enough, also when its view turned out to be of another type.
                break;
            }
    // A snowman of durability 2 that supplied this target passes 2 on.
    target->CreateSnowMan(durability);
    return true;
}

std::vector<Board*> SnowmanPump::GetProliferatableBoards(Board* bd, bool) {
    Debugger::Assert(bd != nullptr, "GameManager.GetProliferatableBoards : Board is null.");
    // Covers a null cell in case the assertion only reports and lets the run go on.
    if (!bd) return {};
    Debugger::Assert(dynamic_cast<SnowmanPanel*>(bd->PND()) ||
                         (bd->IsFilled() && dynamic_cast<ChocolateCaramelPiece*>(bd->PD())),
                     "GameManager.GetProliferatableBoards : Board is neither Snowman nor ChocolateCaremel.");
    // A caged source does not spread, though its neighbours may still be reached from another one.
    if (bd->HasCage()) return {};
    std::vector<Board*> out;
    // Growth goes to the four sides and not diagonally. A missing neighbour may be passed on as
    // null, as the check rejects it.
    for (Board* next : {bd->Top(), bd->Bottom(), bd->Left(), bd->Right()})
        if (IsProliferatableBoard(next)) out.push_back(next);
    return out;
}

bool SnowmanPump::IsProliferatableBoard(Board* bd) {
    // The order matters: null is tested before the cell is read, and IsFilled before PD is used
    // below.
    if (!bd || !dynamic_cast<BasicPanel*>(bd->PND()) || bd->HasCage() || !bd->IsFilled()) return false;
    // Only the piece types listed here can be overgrown, so a new type stays protected until it is
    // added.
    switch (bd->PD()->pieceType) {
        case PieceType::NORMAL:
        case PieceType::TIME_BOMB:
        case PieceType::MYSTERY:
        case PieceType::TRAILER_PAW:
            return true;
        default:
            return false;
    }
}
