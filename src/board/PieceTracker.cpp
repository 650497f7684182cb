#include "board/PieceTracker.h"

#include <algorithm>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

void PieceTracker::OnPress() {
    dragOrigin = PT;
    isBeingDragged = true;
    if (GameManager* gm = SLFUtils::GM()) gm->SelectBlock(PT, true);
}

void PieceTracker::OnEnter() {
    if (!isBeingDragged || PT == dragOrigin) return;
    isBeingDragged = false;
    GameManager* gm = SLFUtils::GM();
    Board* origin = gm ? gm->Item(dragOrigin) : nullptr;
    if (!origin) return;
    const auto& around = origin->Neighbours();
    const bool isNeighbour =
        std::any_of(around.begin(), around.end(), [this](const Board* bd) { return bd->PT() == PT; });
    if (!isNeighbour) return;
    gm->SelectBlock(dragOrigin, false);
    gm->SelectBlock(PT, false);
    gm->DragFromHere(dragOrigin, PT);
}

void PieceTracker::OnRelease() {
    isBeingDragged = false;
    if (GameManager* gm = SLFUtils::GM()) gm->SelectBlock(PT, false);
}

void PieceTracker::OnTap() {
    isBeingDragged = false;
    SLFRelay::FireOnClickPiece(PT);
}

void PieceTracker::OnPointerEnter(const engine::PointerEventData&) {
    // The engine's press sends Enter before Down. When an earlier gesture's release never reached
    // its tracker (its view went back to the pool while held), that Enter would otherwise drag the
    // stale origin onto the piece just pressed.
    if (engine::Input::System().pressedObject() == &gameObject()) return;
    OnEnter();
}
