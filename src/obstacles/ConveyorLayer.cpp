/*
 * Keeps a cell's belt info and the pooled view that draws it. Reset gives back any earlier view,
 * reads the info from the entry's settings text, then takes a new view and places it behind the
 * cell. The info is stored before the view is fetched, so the belt still works for the conveyor
 * step when no view is available.
 */
#include "obstacles/ConveyorLayer.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "leveldata/ExtraData.h"
#include "modules/pool/LSPool.h"
#include "obstacles/Conveyor.h"

ConveyorLayer::ConveyorLayer(Board* owner, const std::string& param) : Layer(owner) {
    Reset(param);
}

void ConveyorLayer::Reset(const std::string& param) {
    Remove();
    const ExtraData data = param.empty() ? ExtraData() : ExtraData::Parse(param);
    const std::string text = data.info.value_or("");
    info.reset();
    if (!text.empty()) info = ConveyorControl::ConvertToPanelInfo(text);
    GameManager* gm = GM();
    engine::GameObject* view = LSPool::GetItem(kTemplate, gm ? &gm->transform() : nullptr);
    if (!view) return;
    go = view->ref();
    conveyor = engine::Ref<::Conveyor>(view->GetComponent<::Conveyor>());
    // The view parses the same text into its own copy of the info; changing one copy later doesn't
    // change the other.
    if (::Conveyor* c = conveyor.get_if()) c->SetConveyorInfo(text);
    const float size = gm ? gm->Size() : 1.f;
    const engine::Vector3 local = owner ? owner->LocalPosition() : engine::Vector3{};
    // Behind the cell's other views: the floor tile sits at 6 cell sizes, the belt just over it.
    const engine::Vector3 at = local + engine::Vector3{0, 0, size * 6 * view->transform().localScale().z};
    if (::Conveyor* c = conveyor.get_if())
        c->SetLocalPosition(at);
    else
        view->transform().SetLocalPosition(at);
    SLFUtils::autoScale(view, 1);
}

// Clearing both references keeps this layer from touching a view the pool may hand out again, and
// makes a second call harmless. The info stays until the next Reset.
void ConveyorLayer::Remove() {
    if (engine::GameObject* view = go.get_if()) LSPool::Abandon(view);
    go = nullptr;
    conveyor = nullptr;
}
