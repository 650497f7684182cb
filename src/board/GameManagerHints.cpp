// Pause and resume, and the move tests the idle step and the shuffle ask.
#include <array>
#include <utility>
#include <vector>

#include "board/GameManager.h"
#include "board/PieceDefinition.h"

void GameManager::Pause() {
    // A second pause keeps the state the first one interrupted.
    if (state != SLF_GAMESTATE::PAUSE) stateBeforePause = state;
    State(SLF_GAMESTATE::PAUSE);
    CanMove(false);
}

void GameManager::Resume() {
    State(state == SLF_GAMESTATE::PAUSE ? stateBeforePause : SLF_GAMESTATE::PLAY);
    stateBeforePause = SLF_GAMESTATE::PLAY;
    canMove = true;
}

bool GameManager::IsCombinable(Board* bdA, Board* bdB) const {
    auto ready = [](const Board* bd) { return bd && bd->IsFilled() && bd->IsStable() && bd->IsSwitchable(); };
    if (!ready(bdA) || !ready(bdB)) return false;
    return bdA->PD()->IsCombinable(bdA->Piece(), bdB->Piece()) ||
           bdB->PD()->IsCombinable(bdB->Piece(), bdA->Piece());
}

// Calls visit(n) for each candidate of bd in order until it answers false; true when it stopped
// early. Runs come before combinations: a neighbour is offered as a combination only when no
// neighbour makes a run.
template <typename F>
bool GameManager::VisitCandidates(Board* bd, F&& visit) const {
    if (!bd) return false;
    // Each neighbour with the direction from it back to bd, which its run search leaves out.
    const std::array<std::pair<Board*, SLF_DIRECTION>, 4> around{{{bd->Top(), SLF_DIRECTION::DOWN},
                                                                  {bd->Bottom(), SLF_DIRECTION::UP},
                                                                  {bd->Left(), SLF_DIRECTION::RIGHT},
                                                                  {bd->Right(), SLF_DIRECTION::LEFT}}};
    if (bd->IsMatchable()) {
        if (!bd->IsSwitchable()) return false;
        bool found = false;
        for (const auto& [n, back] : around)
            if (IsMatchableBoardByColor(n, bd->ColorIndex(), back)) {
                found = true;
                if (!visit(n)) return true;
            }
        if (found) return false;
    }
    for (const auto& [n, back] : around)
        if (IsCombinable(bd, n) && !visit(n)) return true;
    return false;
}

std::vector<Board*> GameManager::GetCandidatesOfMatch(Board* bd) const {
    std::vector<Board*> list;
    VisitCandidates(bd, [&list](Board* n) {
        list.push_back(n);
        return true;
    });
    return list;
}

bool GameManager::HasCandidatesOfMatch(Board* bd) const {
    return VisitCandidates(bd, [](Board*) { return false; });
}

bool GameManager::IsSuggestablePieces() const {
    for (Board* bd : boardList)
        if (HasCandidatesOfMatch(bd)) return true;
    return false;
}

bool GameManager::SuggestSpecialToSpecialPiece() {
    return true;
}

bool GameManager::SuggestPiece() {
    return true;
}
