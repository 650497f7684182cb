/*
 * Turns a cell's portal text into a type, an index and a pooled view placed on that cell. The
 * constructor and later changes both go through Reset, which first gives the old view back, so a
 * layer holds one view at most. PortalTypeOf reads the result for a cell.
 */
#include "obstacles/PortalLayer.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PanelTracker.h"
#include "board/SLFUtils.h"
#include "modules/pool/LSPool.h"
#include "obstacles/Portal.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

PortalLayer::PortalLayer(Board* owner, const std::string& param) : Layer(owner) {
    Reset(param);
}

void PortalLayer::Reset(const std::string& param) {
    Remove();
    const ExtraDataWithPortal data = ExtraDataWithPortal::Parse(param);
    Type = data.portalType == ExtraDataWithPortal::IN    ? PORTAL_TYPE::IN
           : data.portalType == ExtraDataWithPortal::OUT ? PORTAL_TYPE::OUT
                                                         : PORTAL_TYPE::NONE;
    Index = data.portalIndex;
    if (Type == PORTAL_TYPE::NONE) {
        Debugger::Assert(false, "PortalLayer.Reset : the portal at " +
                                    (owner ? owner->PT().ToString() : std::string("?")) +
                                    " is neither IN nor OUT; it pairs with nothing.");
        return;
    }
    GameManager* gm = GM();
    engine::GameObject* view = LSPool::GetItem(Type == PORTAL_TYPE::IN ? kInTemplate : kOutTemplate,
                                               gm ? &gm->transform() : nullptr);
    // Type and Index are already set here, so a layer whose view can't be had still knows which
    // end it is.
    if (!view) return;
    go = view->ref();
    portal = engine::Ref<::Portal>(view->GetComponent<::Portal>());
    if (::Portal* p = portal.get_if()) {
        p->SetPortalInfo(Index, Type);
        // The tracker gets the cell's position, so the view can be traced back to its cell.
        if (p->PT && owner) p->PT->PT = owner->PT();
    }
    view->transform().SetLocalPosition(owner ? owner->LocalPosition() : engine::Vector3{});
    SLFUtils::autoScale(view, 1);
}

void PortalLayer::Remove() {
    // Safe to repeat: after the first call go is null and nothing is given back.
    if (engine::GameObject* view = go.get_if()) LSPool::Abandon(view);
    go = nullptr;
    portal = nullptr;
}

PORTAL_TYPE PortalTypeOf(const Board* bd) {
    // An empty slot or a layer of another class also casts to null and reads as NONE.
    auto* layer = bd ? dynamic_cast<PortalLayer*>(bd->GetLayer(Board::LAYER::PORTAL)) : nullptr;
    return layer ? layer->Type : PORTAL_TYPE::NONE;
}
