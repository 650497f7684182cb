// The drop step: one pass of gravity and refill over the cells a frame; the match step once every
// cell has come to rest.
#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

GamePump* DropPump::Next() {
    GameManager* gm = GM();
    // Bottom row first in each column, so a cell pulls before the cell above it is refilled.
    for (int x = 0; x < GameManager::WIDTH; ++x)
        for (int y = 0; y < GameManager::HEIGHT; ++y)
            if (Board* bd = gm->Item(x, y)) bd->StealPiece(false);
    gm->CheckSpecialCreator();
    for (Board* bd : gm->Boards()) bd->IsStealed(false);

    if (!gm->IsAllBoardStable()) return this;
    for (Board* bd : gm->Boards()) bd->IsNeedDropCheck(false);
    const bool collected = gm->CollectTreasure();
    retryCount = 0;
    // A collected treasure leaves its cell empty: refill it first.
    if (collected) return this;
    gm->SetAvailableDestroyForPancakeFountain();
    return gm->matchPump.get();
}

void DropPump::ResetPump() {
    retryCount = 0;
    spawnableTopBoards.clear();
    // Each level starts from the same side preference, so a level replays the same way.
    Board::tryRightFirst = false;
    GameManager* gm = GM();
    if (!gm) return;
    const auto& level = gm->CurrentLevel;
    const std::vector<int>* columns =
        level && level->defaultSpawnColumn ? &*level->defaultSpawnColumn : nullptr;
    auto list = [this, columns](Board* bd, const Board* above) {
        if (!bd->Panel() || !bd->Panel()->IsFillable()) return;
        const bool belowCreator =
            above && above->PND() && above->PND()->panelType == PanelDefinition::PanelType::CREATOR;
        if (columns && !belowCreator &&
            std::find(columns->begin(), columns->end(), bd->X()) == columns->end())
            return;
        if (std::find(spawnableTopBoards.begin(), spawnableTopBoards.end(), bd) == spawnableTopBoards.end())
            spawnableTopBoards.push_back(bd);
    };
    for (int x = 0; x < GameManager::WIDTH; ++x) {
        Board* bd = gm->Item(x, 0);
        // Portal pairs can lead the walk round; no walk needs more steps than there are cells.
        for (int steps = 0; bd && steps < GameManager::WIDTH * GameManager::HEIGHT; ++steps) {
            Board* above = bd->GetTopBoard();
            const bool entry = !above || above->IsCreator() ||
                               (above->PND() && above->PND()->panelType == PanelDefinition::PanelType::EMPTY);
            if (entry) list(bd, above);
            bd = above;
        }
    }
    const int number = level ? level->GlobalIndex() : 0;
    Debugger::Assert(!spawnableTopBoards.empty(),
                     "LevelNumber : " + std::to_string(number) + " spawnableTopBoards count error");
}
