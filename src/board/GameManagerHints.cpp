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

namespace {

// A cell whose piece may take part in a combination.
bool IsReadyToCombine(const Board* bd) {
    return bd && bd->IsFilled() && bd->IsStable() && bd->IsSwitchable();
}

bool PiecesCombine(Board* bdA, Board* bdB) {
    return bdA->PD()->IsCombinable(bdA->Piece(), bdB->Piece()) ||
           bdB->PD()->IsCombinable(bdB->Piece(), bdA->Piece());
}

// IsMatchableBoardByColor's test, counting instead of listing the run cells: the idle step asks
// it for every cell every frame, and the shuffle for every try.
bool SwapMakesRun(const Board* n, int colorIndex, SLF_DIRECTION back) {
    if (!n || !n->IsFilled() || !n->IsSwitchable()) return false;
    auto count = [&](SLF_DIRECTION d) {
        int k = 0;
        if (d == back) return k;
        // The colour first: it rules out most cells at once.
        for (const Board* b = n->Item(d); b && k < 2 && b->ColorIndex() == colorIndex && b->IsMatchable();
             b = b->Item(d))
            ++k;
        return k;
    };
    return count(SLF_DIRECTION::LEFT) + count(SLF_DIRECTION::RIGHT) >= 2 ||
           count(SLF_DIRECTION::DOWN) + count(SLF_DIRECTION::UP) >= 2;
}

}  // namespace

bool GameManager::IsCombinable(Board* bdA, Board* bdB) const {
    return IsReadyToCombine(bdA) && IsReadyToCombine(bdB) && PiecesCombine(bdA, bdB);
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
        const int color = bd->ColorIndex();
        bool found = false;
        for (const auto& [n, back] : around)
            if (SwapMakesRun(n, color, back)) {
                found = true;
                if (!visit(n)) return true;
            }
        if (found) return false;
    }
    if (!IsReadyToCombine(bd)) return false;
    for (const auto& [n, back] : around)
        if (IsReadyToCombine(n) && PiecesCombine(bd, n) && !visit(n)) return true;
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
