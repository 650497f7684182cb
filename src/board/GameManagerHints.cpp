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

// IsMatchableBoardByColor's walks for a switchable n, counting instead of listing the run cells:
// the idle step asks it for every cell every frame, and the shuffle for every try.
bool SwapMakesRun(const Board* n, int colorIndex, SLF_DIRECTION back) {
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

bool GameManager::PiecesCombine(Board* bdA, Board* bdB) {
    return bdA->PD()->IsCombinable(bdA->Piece(), bdB->Piece()) ||
           bdB->PD()->IsCombinable(bdB->Piece(), bdA->Piece());
}

bool GameManager::IsCombinable(Board* bdA, Board* bdB) const {
    return IsReadyToCombine(bdA) && IsReadyToCombine(bdB) && PiecesCombine(bdA, bdB);
}

// Calls visit(n) for each candidate of bd in order until it answers false; true when it stopped
// early. Runs come before combinations: a neighbour is offered as a combination only when no
// neighbour makes a run.
template <typename F>
bool GameManager::VisitCandidates(Board* bd, F&& visit) const {
    // A cell that cannot be switched has neither: a run needs the swap, and so does a combination.
    if (!bd || !bd->IsSwitchable()) return false;
    struct Around {
        Board* n;
        SLF_DIRECTION back;  // from n back to bd, the side its run search leaves out
        bool switchable;
    };
    std::array<Around, 4> around{{{bd->Top(), SLF_DIRECTION::DOWN, false},
                                  {bd->Bottom(), SLF_DIRECTION::UP, false},
                                  {bd->Left(), SLF_DIRECTION::RIGHT, false},
                                  {bd->Right(), SLF_DIRECTION::LEFT, false}}};
    for (Around& a : around) a.switchable = a.n && a.n->IsSwitchable();
    if (bd->IsMatchable()) {
        const int color = bd->ColorIndex();
        bool found = false;
        for (const Around& a : around)
            if (a.switchable && SwapMakesRun(a.n, color, a.back)) {
                found = true;
                if (!visit(a.n)) return true;
            }
        if (found) return false;
    }
    if (!bd->IsStable()) return false;
    for (const Around& a : around)
        if (a.switchable && a.n->IsStable() && PiecesCombine(bd, a.n) && !visit(a.n)) return true;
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
