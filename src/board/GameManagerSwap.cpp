// The player's swap: the drag guards, the dispatch to a combination, a swap or the swipe booster,
// and the motions that carry each out.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "screens/ItemHandler.h"
#include "screens/TutorialHandler.h"
#include "specials/ParticlePlayer.h"

namespace {

using OrvModule::LSSound::LSSoundHelper;

bool IsReadyToSwap(const Board* bd) {
    return bd->IsFilled() && bd->IsStable() && bd->IsSwitchable();
}

bool IsOnBoard(Point pt) {
    return pt.x >= 0 && pt.x < GameManager::WIDTH && pt.y >= 0 && pt.y < GameManager::HEIGHT;
}

bool AreNeighbours(const Board* bdA, const Board* bdB) {
    const auto& around = bdA->Neighbours();
    return std::find(around.begin(), around.end(), bdB) != around.end();
}

}  // namespace

void GameManager::SelectBlock(Point pt, bool isSelect) {
    Board* bd = Item(pt);
    if (!bd || !bd->IsFilled()) return;
    if (Block* view = bd->Piece()->Block()) view->SelectBlock(isSelect);
}

void GameManager::DragFromHere(Point pt1, Point pt2) {
    if (pump != idlePump.get()) return;
    if (state != SLF_GAMESTATE::PLAY) return;
    // An accepted exchange keeps its cells STABLE while the pieces travel: a second drag onto
    // them then would move views that are already under way.
    if (!IsAllBoardStable() || IsSwapping()) return;
    if (!canMove) return;
    if (moves >= AllowedMoves()) return;
    if (!IsOnBoard(pt2)) return;
    Board* bdA = Item(pt1);
    Board* bdB = Item(pt2);
    // The pointer only reports neighbours; any other pair is no move of this game.
    if (!bdA || !AreNeighbours(bdA, bdB)) return;
    TutorialHandler* tutorial = tutorialHandler.get_if();
    if (tutorial && tutorial->IsTutorial() && !tutorial->CanMoveBlocks(bdA, bdB)) return;
    if (!IsReadyToSwap(bdA) || !IsReadyToSwap(bdB)) return;

    switch (SelectedItem()) {
        case GAME_ITEM::SWIPE:
            DragWithSwipeItem(bdA, bdB);
            return;
        case GAME_ITEM::NONE:
            break;
        default:
            return;
    }

    PlayStarDust(bdA);
    StopSuggestPiece();
    StopSuggestSpecialToSpecialPiece();
    // The rule objects and pieces are read when the fly-in ends: the merge leaves both layers in
    // their cells, so bdA still holds the dragged piece.
    const uint64_t generation = LevelGeneration();
    auto power = [this, bdA, bdB, generation](bool draggedCombines) {
        if (generation != LevelGeneration()) return;
        Board* owner = draggedCombines ? bdA : bdB;
        Board* partner = draggedCombines ? bdB : bdA;
        float wait = 0;
        if (owner->IsFilled())
            wait = owner->PD()->PerformCombinationPower(bdA, bdB, owner->Piece(), partner->Piece());
        waitStablePump->MinWaitTime = wait;
        pump = waitStablePump.get();
    };
    if (bdA->PD()->IsCombinable(bdA->Piece(), bdB->Piece())) {
        Merge(bdA, bdB, [power] { power(true); });
        return;
    }
    if (bdB->PD()->IsCombinable(bdB->Piece(), bdA->Piece())) {
        Merge(bdA, bdB, [power] { power(false); });
        return;
    }
    Switch(bdA, bdB);
}

void GameManager::DragWithSwipeItem(Board* bdA, Board* bdB) {
    PlayStarDust(bdA);
    StopSuggestPiece();
    StopSuggestSpecialToSpecialPiece();
    LSSoundHelper::Play("match_move");
    ItemHandler* bar = itemHandler.get_if();
    if (!bar) return;
    // The bar calls back 0.7 s later: by then the level may have been left or reset.
    engine::Ref<GameManager> self(this);
    const uint64_t generation = LevelGeneration();
    bar->OnUseSwipeItem(bdA, bdB, [self, bdA, bdB, generation] {
        GameManager* gm = self.get_if();
        if (!gm || generation != LevelGeneration()) return;
        gm->ExchangeViews(bdA, bdB, [gm, bdA, bdB] {
            gm->SwapPiece(bdA, bdB);
            gm->OnPlayerMoveWithItem();
        });
    });
}

void GameManager::Merge(Board* from, Board* to, std::function<void()> onComplete) {
    to->State(Board::STATE::SWAP);
    const uint64_t generation = LevelGeneration();
    from->Move(to, [this, to, generation, onComplete = std::move(onComplete)] {
        if (generation != LevelGeneration()) return;
        to->State(Board::STATE::STABLE);
        to->IsNeedMatchCheck(true);
        OnPlayerMove();
        if (onComplete) onComplete();
    });
}

void GameManager::Switch(Board* bdA, Board* bdB) {
    LSSoundHelper::Play("match_move");
    const bool accepted =
        (bdB->Piece()->IsMatchable() &&
         CanBeMatched(bdA, bdB->ColorIndex(), bdA->GetNeighborDirection(bdB))) ||
        (bdA->Piece()->IsMatchable() && CanBeMatched(bdB, bdA->ColorIndex(), bdB->GetNeighborDirection(bdA)));
    if (accepted) {
        ExchangeViews(bdA, bdB, [this, bdA, bdB] {
            SwapPiece(bdA, bdB);
            OnPlayerMove();
        });
        return;
    }
    bdA->Swap(bdB, nullptr);
    bdB->Swap(bdA, nullptr);
}

void GameManager::SwapPiece(Board* bdA, Board* bdB) {
    std::shared_ptr<GamePiece> pieceA = bdA->PieceShared();
    std::shared_ptr<GamePiece> pieceB = bdB->PieceShared();
    bdA->Piece(std::move(pieceB));
    bdB->Piece(std::move(pieceA));
}

// Both views travel to the other cell; bdA's arrival exchanges the layers (onExchanged), and the
// exchange counts as under way until both have arrived. Work of a level that has moved on is
// dropped.
void GameManager::ExchangeViews(Board* bdA, Board* bdB, std::function<void()> onExchanged) {
    const uint64_t generation = LevelGeneration();
    if (swapGeneration != generation) swapsInFlight = 0;
    swapGeneration = generation;
    ++swapsInFlight;
    auto arrivals = std::make_shared<int>(2);
    auto arrived = [this, arrivals, generation] {
        if (--*arrivals == 0 && generation == LevelGeneration()) --swapsInFlight;
    };
    bdA->Move(bdB, [generation, arrived, onExchanged = std::move(onExchanged)] {
        if (generation == LevelGeneration() && onExchanged) onExchanged();
        arrived();
    });
    bdB->Move(bdA, arrived);
}

void GameManager::PlayStarDust(Board* bd) {
    GamePiece* gp = bd->Piece();
    engine::GameObject* view = gp ? gp->GO() : nullptr;
    if (!view) return;
    auto* dust = LSPool::GetItem<::ParticlePlayer>("StarDust", view);
    if (!dust) return;
    engine::Vector3 at = view->transform().position();
    at.z -= 0.2f;
    dust->transform().SetPosition(at);
    dust->PlaySubParticle();
}
