// A cell's floor turned into a snowman, by the snowman step.
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/HitTargets.h"
#include "board/Panel.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

void Board::CreateSnowMan(int durability) {
    PanelDefinition* snowman = gm ? gm->GetPanelDefinition(PanelDefinition::PanelType::SNOWMAN) : nullptr;
    Debugger::Assert(snowman != nullptr, "Board.CreateSnowMan : no SNOWMAN panel is registered.");
    if (!snowman) return;
    RemovePiece(true);
    OrvModule::LSSound::LSSoundHelper::Play("jelly_increase");
    ResetPanel(snowman, durability, {}, -1);
    State(STATE::SWAP);
    LevelGuard guard;
    auto grown = [this, guard, snowman] {
        if (!guard.Live()) return;
        // A hit during the growth keeps the cell waiting on its own count.
        if (state == STATE::SWAP) State(STATE::STABLE);
        if (BoardPanel* bp = Panel(); bp && bp->PND() == snowman) snowman->FireOnPanelCreate(bp);
    };
    ::Panel* view = Panel()->GetPanel();
    if (view)
        view->UpdatePanelAnimation(grown);
    else
        grown();
}
