/*
 * Pairs each portal cell with one of the other kind when the game is ready, and answers from that
 * map whether pieces may pass. Durability serves as the pair's number. GetOtherSide asserts when a
 * cell has no partner, while Partner quietly gives null, which the IsFallable tests treat as
 * closed.
 */
#include "obstacles/PortalPanel.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

void PortalPanel::Awake() {
    // The subscription ends with the rule object, so the relay never calls a destroyed one.
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
}

void PortalPanel::OnGameReady() {
    // Emptied before the early return, so cells of an earlier level can't linger as partners.
    portalDict.clear();
    GameManager* gm = SLFUtils::GM();
    if (!gm) return;
    for (Board* bd : gm->Boards()) {
        // Each definition maps its own cells only, so A to B and B to A live in separate maps.
        if (bd->PND() != this || !bd->Panel()) continue;
        for (Board* other : gm->Boards())
            if (IsOtherKind(other->PND()) && other->Panel() &&
                other->Panel()->Durability() == bd->Panel()->Durability()) {
                // The first match in board order wins: a portal of durability 2 takes the first
                // opposite one with 2.
                portalDict[bd] = other;
                break;
            }
        Debugger::Assert(portalDict.count(bd) != 0,
                         TypeName() + ".OnGameReady : the portal at " + bd->PT().ToString() +
                             " has no partner of its durability; nothing passes it.");
    }
}

Board* PortalPanel::GetOtherSide(Board* bd) {
    auto it = portalDict.find(bd);
    Debugger::Assert(it != portalDict.end(), TypeName() + ".GetOtherSide : Can not find portal board.");
    return it == portalDict.end() ? nullptr : it->second;
}

Board* PortalPanel::Partner(BoardPanel* bp) const {
    Board* bd = bp ? bp->Owner() : nullptr;
    auto it = portalDict.find(bd);
    return it == portalDict.end() ? nullptr : it->second;
}

// The entry is open only if the cell below its partner can be filled, as that is where the piece
// comes out.
bool PortalA::IsFallable(BoardPanel* bp) {
    Board* other = Partner(bp);
    Board* below = other ? other->Bottom() : nullptr;
    return below && below->IsFillable();
}

bool PortalA::IsOtherKind(PanelDefinition* pnd) const {
    return dynamic_cast<PortalB*>(pnd) != nullptr;
}

// The exit needs room below itself and also a partner cell that can drop a piece now.
bool PortalB::IsFallable(BoardPanel* bp) {
    Board* other = Partner(bp);
    Board* self = bp ? bp->Owner() : nullptr;
    Board* below = self ? self->Bottom() : nullptr;
    return other && below && below->IsFillable() && other->IsDropable();
}

bool PortalB::IsOtherKind(PanelDefinition* pnd) const {
    return dynamic_cast<PortalA*>(pnd) != nullptr;
}
