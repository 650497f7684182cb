// Hits on a cell: the single entry point, the destroy order, and the removals that are not hits.
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "platform/TaskManager.h"

// Remembers the level a delayed callback belongs to. A guard made at generation 4 stops being live
// once the counter reads 5. hadManager separates a guard made without a manager, which depends on
// the generation alone, from one whose manager has since died.
LevelGuard::LevelGuard() : generation(GameManager::LevelGeneration()) {
    if (GameManager* manager = SLFUtils::GM()) {
        gm = engine::Ref<GameManager>(manager);
        hadManager = true;
    }
}

bool LevelGuard::Live() const {
    return GameManager::LevelGeneration() == generation && (!hadManager || gm.alive());
}

namespace {

// One shade layer goes; its score, 0 without a shade that can be hit.
int DestroyShade(Board& bd) {
    auto* shade = dynamic_cast<ShadeHitLayer*>(bd.GetLayer(Board::LAYER::SHADE));
    return shade ? shade->Destroy() : 0;
}

}  // namespace

int Board::Hit(bool isByMatch, bool performPower, float delay, bool isSplashHit, PieceDefinition* hitPD,
               bool isShowEffect, int matchColor, std::function<void()> onComplete) {
    HitInfo info;
    info.isByMatch = isByMatch;
    info.performPower = performPower;
    info.delay = delay;
    info.isSplashHit = isSplashHit;
    info.hitPD = hitPD;
    info.isShowEffect = isShowEffect;
    info.matchColor = matchColor;
    return Hit(info, std::move(onComplete));
}

int Board::Hit(const HitInfo& hitInfo, std::function<void()> onComplete) {
    // The cell counts as unstable from here until the hit completes, waiting time included. Each
    // path through Destroy must therefore end in its completion callback, or the count would stay
    // raised.
    UnstableCount(destroyCount + 1);
    LevelGuard guard;
    // A completion of a level that has gone must not take back a count the reset already cleared.
    auto complete = [this, guard, onComplete = std::move(onComplete)] {
        if (!guard.Live()) return;
        // The caller's callback runs before the count drops, so it still sees the cell as
        // unstable.
        if (onComplete) onComplete();
        UnstableCount(destroyCount - 1);
    };
    if (hitInfo.delay > 0) {
        // A delayed hit strikes whatever the cell holds when the time is up, not what it holds
        // now. Its score is not known yet, so the caller gets 0.
        TaskManager::DoSecondsAfter(
            [this, guard, hitInfo, complete = std::move(complete)]() mutable {
                if (guard.Live()) Destroy(hitInfo, std::move(complete));
            },
            hitInfo.delay);
        return 0;
    }
    return Destroy(hitInfo, std::move(complete));
}

// Tries the targets in a fixed order: cage, piece, panel, grouped panel, lava-cake plate, shade.
// The first that applies takes the hit, except that a piece may take a shade layer along. A splash
// hit skips the cage and the shade. Each exit calls done or hands it to the target.
int Board::Destroy(const HitInfo& hit, std::function<void()> onComplete) {
    auto done = CallOnce(std::move(onComplete));
    LevelGuard guard;

    if (!hit.isSplashHit && HasCage()) {
        auto* cage = dynamic_cast<CageHitLayer*>(GetLayer(LAYER::CAGE));
        if (!cage) {
            done();
            return 0;
        }
        std::weak_ptr<Layer> weak = cage->weak_from_this();
        cage->Destroy(hit.matchColor, false, [this, guard, weak, done] {
            auto held = std::static_pointer_cast<CageHitLayer>(weak.lock());
            // The cage leaves its slot only when its durability is used up and the slot still
            // holds this same cage; a cage with durability left stays for the next hit.
            if (guard.Live() && held && held->Durability() <= 0 && GetLayer(LAYER::CAGE) == held.get()) {
                held->RemoveAll();
                SetLayer(LAYER::CAGE, nullptr);
                isNeedMatchCheck = true;
                isNeedDropCheck = true;
            }
            done();
        });
        return 0;
    }

    BoardPanel* panel = Panel();
    GamePiece* piece = Piece();
    // A piece that is not stable is not hit; the hit goes on to the panel checks below.
    if (IsFilled() && panel && panel->IsDestroyablePiece() && PD()->isDestroyable && piece->IsStable()) {
        PieceDefinition* pd = PD();
        // A piece that ignores splashes still absorbs them: the hit ends here and does not reach
        // the panel.
        if (hit.isSplashHit && !pd->isSplashHitable) {
            done();
            return 0;
        }
        int shadeScore = 0;
        if (!hit.isSplashHit && pd->isDestroyableShaded && ShadedDurability() >= 0)
            shadeScore = DestroyShade(*this);
        // The definition and colour are noted before the destroy, because by the time the callback
        // runs the cell may be empty or hold another piece.
        engine::Ref<PieceDefinition> noted(pd);
        const int color = ColorIndex();
        const int score = piece->Destroy(hit.isByMatch, hit.performPower, false, hit.hitPD, hit.isShowEffect,
                                         hit.matchColor, [this, guard, noted, color, done] {
                                             if (guard.Live()) {
                                                 isNeedDropCheck = true;
                                                 if (PieceDefinition* was = noted.get_if())
                                                     was->FireOnPieceDestroyed(this, color);
                                             }
                                             done();
                                         });
        return shadeScore + score;
    }

    if (panel && panel->IsDestroyable()) {
        if (hit.isSplashHit && !panel->IsSplashHitable()) {
            done();
            return 0;
        }
        // A refused hit comes back with success false: no match or drop check is flagged, but the
        // hit still ends.
        return panel->Destroy(hit.isByMatch, false, hit.matchColor, [this, guard, done](bool success) {
            if (success && guard.Live()) {
                isNeedMatchCheck = true;
                isNeedDropCheck = true;
            }
            done();
        });
    }

    if (panel && panel->IsGroupDestroyable()) return panel->GroupDestroy(hit.matchColor, done);

    if (auto* plate = dynamic_cast<LavaCakePlatePanel*>(PND())) {
        plate->DestroyPanel(panel, done);
        return 0;
    }

    // No target is left that would report back, and removing a shade layer takes no callback, so
    // the hit completes before the shade is handled.
    done();
    if (!hit.isSplashHit && ShadedDurability() >= 0) {
        const int score = DestroyShade(*this);
        isNeedDropCheck = true;
        return score;
    }
    return 0;
}

// Takes the piece away without a hit. Unless forced, the definition's destroy hook runs first,
// while the piece is still in its slot. An empty cell completes at once and leaves the unstable
// count alone; if the level changes during the delay, onComplete is not called.
void Board::RemovePiece(bool force, float delay, std::function<void()> onComplete) {
    std::shared_ptr<GamePiece> piece = PieceShared();
    if (!piece) {
        if (onComplete) onComplete();
        return;
    }
    if (!force)
        if (PieceDefinition* pd = piece->PD()) pd->FireOnPieceDestroy(piece.get(), false, nullptr);
    UnstableCount(destroyCount + 1);
    LevelGuard guard;
    std::weak_ptr<Layer> weak = piece;
    piece->Remove(delay, [this, guard, weak, onComplete = std::move(onComplete)] {
        if (!guard.Live()) return;
        // The slot is emptied only if it still holds the removed layer, not a piece that came since.
        if (auto held = weak.lock(); held && GetLayer(LAYER::PIECE) == held.get())
            SetLayer(LAYER::PIECE, nullptr);
        UnstableCount(destroyCount - 1);
        isNeedDropCheck = true;
        if (onComplete) onComplete();
    });
}

void Board::RemoveCage(int matchColor, bool destroyAll) {
    auto* cage = dynamic_cast<CageHitLayer*>(GetLayer(LAYER::CAGE));
    if (!cage) return;
    LevelGuard guard;
    std::weak_ptr<Layer> weak = cage->weak_from_this();
    cage->Destroy(matchColor, destroyAll, [this, guard, weak] {
        if (!guard.Live()) return;
        auto held = std::static_pointer_cast<CageHitLayer>(weak.lock());
        if (held && held->Durability() <= 0 && GetLayer(LAYER::CAGE) == held.get()) {
            held->RemoveAll();
            SetLayer(LAYER::CAGE, nullptr);
        }
        // Flagged even when the cage survives with durability left, unlike the cage branch of
        // Destroy.
        isNeedDropCheck = true;
    });
}

void Board::DestroyCage() {
    if (HasCage()) RemoveCage(ColorIndex(), false);
}

// Strikes the cage and what lies under it in one call, without waiting for the cage to finish. It
// bypasses Hit, so it does not raise the unstable count itself, and the answer covers the panel or
// piece but not the cage.
int Board::DestroyCageTogether(float) {
    DestroyCage();
    BoardPanel* panel = Panel();
    if (!panel) return 0;
    if (!panel->IsDestroyablePiece()) return panel->Destroy(false, false, -1, nullptr);
    GamePiece* piece = Piece();
    return piece ? piece->Destroy(false, true, false, ColorIndex(), nullptr, nullptr) : 0;
}

int Board::DestroyByTrailer(int matchColor) {
    if (HasCage()) RemoveCage(matchColor, true);
    BoardPanel* panel = Panel();
    if (!panel) return 0;
    if (panel->IsDestroyablePiece() && IsFilled()) {
        PieceDefinition* trailer = gm ? gm->GetPieceDefinition(PieceDefinition::PieceType::TRAILER) : nullptr;
        return Piece()->Destroy(false, true, false, ColorIndex(), trailer, nullptr);
    }
    // Leaves one hit's worth of durability, so a panel at 3 goes to 0 here and to -1 in Destroy,
    // which turns it BASIC. Panels for which CanDestroy says no are not lowered further.
    panel->Durability(0);
    return panel->Destroy(false, false, -1, nullptr);
}
