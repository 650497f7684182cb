/*
 * Sends a chain-goal item flying when a cage floor is destroyed and counts the cage floors on the
 * board. It borrows the wire cage's goal key and effect from CageLayer, so both forms of cage feed
 * the same goal.
 */
#include "obstacles/CagePanel.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "obstacles/CageLayer.h"
#include "obstacles/MissionFlight.h"
#include "specials/EffectManager.h"

void CagePanel::OnPanelDestroy(BoardPanel* bp) {
    GameManager* gm = GM();
    Board* bd = bp ? bp->Owner() : nullptr;
    // Without a cell there is no starting point, so no item flies.
    if (!gm || !bd) return;
    Obstacles::FlyMissionItem(*gm, CageLayer::MissionKey(CageLayer::WIRE), bd->Position(),
                              [](engine::Vector3 widget) {
                                  if (EffectManager* effects = EffectManager::ins.get_if())
                                      effects->ShowEffect(widget, CageLayer::GoalEffect(CageLayer::WIRE), 1);
                              });
}

int CagePanel::TotalCount() const {
    return GetCount(nullptr);
}

int CagePanel::GetCount(const BoardPanel* except) const {
    GameManager* gm = GM();
    if (!gm) return 0;
    int count = 0;
    for (Board* bd : gm->Boards())
        if (dynamic_cast<CagePanel*>(bd->PND()) && bd->Panel() != except) ++count;
    return count;
}
