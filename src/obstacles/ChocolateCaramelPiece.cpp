/*
 * Turns a destroyed caramel into a snowman panel and reports how many cells still hold this piece.
 * The destroy effect works through the board that owns the hit piece: it swaps the panel first,
 * then animates the view which that swap produced. Sound and crush effect follow whether or not a
 * board or panel was found.
 */
#include "obstacles/ChocolateCaramelPiece.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/Panel.h"
#include "engine/tween/Tweens.h"
#include "leveldata/Level.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/SnowmanPanel.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

float ChocolateCaramelPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    Board* bd = gp ? gp->Owner() : nullptr;
    GameManager* gm = GM();
    PanelDefinition* snowman = gm ? gm->GetPanelDefinition(PanelDefinition::PanelType::SNOWMAN) : nullptr;
    Debugger::Assert(snowman != nullptr, "ChocolateCaramelPiece : no SNOWMAN panel is registered.");
    if (bd && snowman) {
        bd->ResetPanel(snowman, 0, {}, -1);
        // The panel has to be reset before this lookup, otherwise the pop would play on the view
        // of the panel being replaced. The full scale is read before shrinking, so a view at scale
        // 1 starts at 0.25 and springs back to 1.
        if (Panel* view = bd->Panel() ? bd->Panel()->GetPanel() : nullptr) {
            engine::Transform& t = view->transform();
            const engine::Vector3 scale = t.localScale();
            t.SetLocalScale(scale * 0.25f);
            engine::tween::Scale(t, scale, 0.5f)->SetEase(engine::Ease::OutBack);
        }
    }
    SnowmanPanel::IsCreatedThisTurn(false);
    OrvModule::LSSound::LSSoundHelper::Play("dounut_destroy");
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && gp)
        effects->CrushIncreaserHolder(gp->Position());
    return 0.2f;
}

// Returns before the base class setup when the level has blocker settings but none for this kind.
// A level with no blocker settings at all still goes through the base setup.
void ChocolateCaramelPiece::OnGameReady() {
    GameManager* gm = GM();
    // A level with settings for some blocker kinds but not this one.
    if (gm && gm->CurrentLevel && gm->CurrentLevel->blockerInfos && !Info()) {
        Debugger::Assert(false, "ChocolateCaramel MUST HAVE BLOCKER INFO");
        return;
    }
    BlockerPiece::OnGameReady();
}

int ChocolateCaramelPiece::BoardCount() const {
    GameManager* gm = GM();
    return gm ? static_cast<int>(gm->GetBoards<ChocolateCaramelPiece>().size()) : 0;
}
