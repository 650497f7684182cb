// The trailer step: after every settled cascade, the trailers that owe moves each drive one cell
// along their road, together, until no moves are owed.
#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/HitTargets.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/Trailer.h"

using OrvModule::LSSound::LSSoundHelper;
using PieceType = PieceDefinition::PieceType;

namespace {

constexpr int kColors = 6;

bool IsTrailer(const Board* bd) {
    return bd->IsFilled() && bd->PD()->pieceType == PieceType::TRAILER;
}

int& Slot(GameManager& gm, int index) {
    return gm.trailerMoveCount[static_cast<size_t>(index)];
}

// One owed move is used: a cascade's credit first, then a paw's.
void UseMove(GameManager& gm, int c) {
    if (Slot(gm, c) > 0)
        Slot(gm, c) -= 1;
    else if (Slot(gm, kColors + c) > 0)
        Slot(gm, kColors + c) -= 1;
}

void DropOwed(GameManager& gm, int c) {
    Slot(gm, c) = 0;
    Slot(gm, kColors + c) = 0;
}

}  // namespace

void TrailerPump::ResetPump() {
    // Forgotten first, so the kills below give nothing back to a pass that no longer exists.
    std::vector<std::shared_ptr<Move>> moves = std::move(movesUnderWay);
    movesUnderWay.clear();
    for (const auto& move : moves) {
        move->done = true;
        if (move->sequence) move->sequence->Kill();
    }
    moving = false;
    trailerList.clear();
    std::fill(std::begin(moveCount), std::end(moveCount), 0);
}

GamePump* TrailerPump::Next() {
    GameManager* gm = GM();
    // A sequence dropped without any callback (its view destroyed) still ends its move.
    for (const auto& move : std::vector<std::shared_ptr<Move>>(movesUnderWay))
        if (move->sequence && !move->sequence->IsActive()) FinishMove(move);
    if (gm->TrailerAnimationCount >= 1 || !gm->IsAllBoardStable() || moving) return this;

    trailerList.clear();
    for (Board* bd : gm->Boards()) {
        if (!IsTrailer(bd)) continue;
        const int c = bd->ColorIndex();
        if (std::none_of(trailerList.begin(), trailerList.end(),
                         [c](Board* t) { return t->ColorIndex() == c; }))
            trailerList.push_back(bd);
    }
    for (int c = 0; c < kColors; ++c) moveCount[c] = Slot(*gm, c) + Slot(*gm, kColors + c) > 0 ? 1 : 0;

    // Colours that owe moves but have no trailer able to take one lose them, or the turn would
    // wait for a move that can never come.
    bool canMove[kColors] = {};
    LevelGuard guard;
    for (Board* from : trailerList) {
        const int c = from->ColorIndex();
        if (c < 0 || c >= kColors || moveCount[c] == 0) continue;
        auto* view = dynamic_cast<Trailer*>(from->Piece()->Block());
        Board* to = view ? view->GetNextBoard() : nullptr;
        if (!to) continue;
        canMove[c] = true;
        from->State(Board::STATE::SWAP);
        to->State(Board::STATE::SWAP);
        moving = true;
        auto move = std::make_shared<Move>();
        move->view = engine::Ref<Trailer>(view);
        move->from = from;
        move->to = to;
        std::weak_ptr<Move> weak = move;
        auto seq = engine::tween::NewSequence();
        seq->Insert(0.1f, engine::tween::Move(view->transform(), to->Position(), 0.2f));
        seq->InsertCallback(0.1f, [guard, weak, to, c] {
            auto m = weak.lock();
            if (!guard.Live() || !m || m->done) return;
            LSSoundHelper::Play("fish_move", false, 1);
            if (Trailer* t = m->view.get_if()) t->UpdateBowlTrail(false);
            to->DestroyByTrailer(c);
        });
        seq->InsertCallback(0.2f, [guard, weak, from, to, c] {
            GameManager* now = GM();
            auto m = weak.lock();
            if (!guard.Live() || !now || !m || m->done) return;
            UseMove(*now, c);
            std::shared_ptr<GamePiece> trailer = from->PieceShared();
            std::shared_ptr<GamePiece> left = to->PieceShared();
            to->Piece(trailer);
            from->Piece(left);
            from->ResetPiece(now->GetPieceDefinition(PieceType::NORMAL), GetNoMatchColor(from));
            from->State(Board::STATE::SWAP);
            m->traded = true;
        });
        seq->InsertCallback(0.3f, [this, guard, weak] {
            if (auto m = weak.lock(); m && guard.Live()) FinishMove(m);
        });
        // Cut short (its trailer's view completed or killed by a removal): the move still ends.
        seq->OnKill([this, guard, weak] {
            if (auto m = weak.lock(); m && guard.Live()) FinishMove(m);
        });
        move->sequence = seq;
        movesUnderWay.push_back(std::move(move));
    }
    for (int c = 0; c < kColors; ++c)
        if (moveCount[c] && !canMove[c]) DropOwed(*gm, c);

    const bool owed =
        std::any_of(gm->trailerMoveCount.begin(), gm->trailerMoveCount.end(), [](int n) { return n > 0; });
    if (moving || owed || gm->TrailerAnimationCount >= 1) return this;
    for (Board* bd : gm->Boards())
        if (bd->IsNeedDropCheck()) return gm->dropPump.get();
    return gm->jamJarPump.get();
}

void TrailerPump::FinishMove(const std::shared_ptr<Move>& move) {
    if (move->done) return;
    move->done = true;
    // Kept alive through the completion below, which may remove the trailer and end its sequence.
    std::shared_ptr<Move> keep = move;
    std::erase(movesUnderWay, keep);
    moving = !movesUnderWay.empty();
    if (keep->traded) {
        OnCompleteMove(keep->view.get_if(), keep->from, keep->to);
        return;
    }
    // Stopped before the trade: the trailer keeps its cell and its move stays owed.
    if (Trailer* t = keep->view.get_if()) t->transform().SetPosition(keep->from->Position());
    keep->from->State(Board::STATE::STABLE);
    keep->to->State(Board::STATE::STABLE);
}

void TrailerPump::OnCompleteMove(Trailer* t, Board* b1, Board* b2) {
    b1->State(Board::STATE::STABLE);
    b2->State(Board::STATE::STABLE);
    if (!t) return;
    t->RemoveRoad();
    if (t->IsEnd()) {
        GameManager* gm = GM();
        if (gm && IsTrailer(b2)) DropOwed(*gm, b2->ColorIndex());
        LSSoundHelper::Play("fish_goal", false, 1);
        if (IsTrailer(b2)) b2->RemovePiece(false);
        b2->IsNeedDropCheck(true);
        return;
    }
    t->UpdateBowlTrail(true);
    t->SetAnimation("off");
}

int TrailerPump::GetNoMatchColor(Board* bd) {
    GameManager* gm = GM();
    std::vector<int> colors = gm->RegenColors();
    for (Board* n : {bd->Top(), bd->Bottom(), bd->Left(), bd->Right()}) {
        if (!n || !n->Piece()) continue;
        const int c = n->ColorIndex();
        colors.erase(std::remove(colors.begin(), colors.end(), c), colors.end());
    }
    if (colors.empty()) return gm->GetRandomColorIndex(-1);
    return colors[static_cast<size_t>(engine::UniformRandom::Range(0, static_cast<int>(colors.size())))];
}
