/*
 * Builds, swaps and returns the pooled views that draw a cell's floor, and passes questions about
 * the floor's behaviour to its panel definition. Constructors, Reset and a change of definition
 * store their values first and then go through ChangePanel, which gives the old views back and
 * takes new ones according to the definition. The views sit in panelDict by role, and that table
 * is the shared state: positioning, tracking, removal and lookup work from it. Views belong to the
 * pool, so a slot must be cleared when its view is given back.
 */
#include "board/BoardPanel.h"

#include <memory>

#include "board/Board.h"
#include "board/DefaultPanel.h"
#include "board/GameManager.h"
#include "board/Panel.h"
#include "board/PanelDefinition.h"
#include "board/SLFUtils.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

engine::Transform* ViewParent() {
    GameManager* gm = SLFUtils::GM();
    return gm ? &gm->transform() : nullptr;
}

// A panel view from the pool; an object of the name that is not a panel view goes straight back.
Panel* TakePanelView(const std::string& name) {
    engine::GameObject* go = LSPool::GetItem(name, ViewParent());
    if (!go) return nullptr;
    Panel* view = go->GetComponent<Panel>();
    Debugger::Assert(view != nullptr, "BoardPanel : " + name + " has no panel view.");
    if (!view) LSPool::Abandon(go);
    return view;
}

}  // namespace

BoardPanel::BoardPanel(Board* owner, PanelDefinition* pnd, const std::string& param) : Layer(owner) {
    Debugger::Assert(pnd != nullptr, "BoardPanel.BoardPanel : PanelDefinition is null.");
    if (!pnd) return;
    std::shared_ptr<ExtraData> record = pnd->ConvertToData(param);
    // Colour and strength count from 1 in the record. Colour 3 becomes index 2, while 0 asks for a
    // random colour. Strength 3 becomes durability 2, which takes three ordinary hits to reach -1.
    int color = record->color - 1;
    if (record->color == 0) {
        GameManager* gm = GM();
        color = gm ? gm->GetRandomColorIndex(-1) : 0;
    }
    info = pnd->ConvertToPanelInfo(record->info.value_or(""));
    durability = record->strength - 1;
    this->pnd = pnd;
    ColorIndex(color);
    // Must come last, because the rebuild reads the definition, colour, durability and info stored
    // above.
    ChangePanel();
}

BoardPanel::BoardPanel(Board* owner, PanelDefinition* pnd, int durability, std::any info, int colorIndex)
    : Layer(owner) {
    Reset(pnd, durability, std::move(info), colorIndex);
}

BoardPanel::~BoardPanel() = default;

void BoardPanel::Reset(PanelDefinition* pnd, int durability, std::any info, int colorIndex) {
    this->pnd = pnd;
    this->durability = durability;
    this->info = std::move(info);
    ColorIndex(colorIndex);
    ChangePanel();
}

void BoardPanel::PND(PanelDefinition* value) {
    if (pnd == value) return;
    // The destroy hook runs while the old definition and views are still in place; the create hook
    // below runs once the new ones are. Setting the same definition again does nothing, not even a
    // rebuild.
    if (pnd) pnd->FireOnPanelDestroy(this);
    pnd = value;
    ChangePanel();
    if (pnd) pnd->FireOnPanelCreate(this);
}

void BoardPanel::Durability(int value) {
    if (value < -1) value = -1;
    if (durability != value) durability = value;
}

engine::GameObject* BoardPanel::GO() const {
    Panel* view = GetPanel();
    return view ? &view->gameObject() : nullptr;
}

// Retargets the views' trackers to the new cell but does not move the views.
void BoardPanel::Owner(Board* value) {
    if (owner == value) return;
    owner = value;
    UpdateTracker();
}

// The base tile and the lava-cake plate are not considered, so a panel with only those counts as
// having no view in Destroy and GO().
Panel* BoardPanel::GetPanel() const {
    if (Panel* back = GetPanel(TYPE::BACK)) return back;
    return GetPanel(TYPE::FRONT);
}

Panel* BoardPanel::GetPanel(TYPE type) const {
    // COUNT is the size of the table, so using it as an index would read past the end.
    if (type == TYPE::COUNT) return nullptr;
    return panelDict[static_cast<size_t>(type)].get_if();
}

engine::GameObject* BoardPanel::Item(TYPE type) const {
    Panel* view = GetPanel(type);
    return view ? &view->gameObject() : nullptr;
}

// Overwrites the slot without giving an earlier view back to the pool; ChangePanel empties the
// slots first for that reason.
void BoardPanel::SetPanelDict(TYPE type, Panel* panel) {
    if (type == TYPE::COUNT) return;
    panelDict[static_cast<size_t>(type)] = engine::Ref<Panel>(panel);
}

void BoardPanel::UpdateTracker() {
    if (!owner) return;
    for (auto& ref : panelDict)
        if (Panel* view = ref.get_if(); view && view->PT) view->PT->PT = owner->PT();
}

void BoardPanel::ChangePanel() {
    RemovePanel();
    if (!pnd) return;
    // The base tile comes before the skin check, so a panel without a skin can still show its
    // tile.
    if (pnd->hasDefaultPanel) CreateDefaultPanel();
    if (pnd->hasNoSkin) return;
    const std::string name = pnd->TemplateName();
    // The plate goes its own way: it gets its position through UpdatePanel, takes no colour or
    // durability, and is sized after a default tile.
    if (pnd->panelType == PanelDefinition::PanelType::LAVACAKE_PLATE) {
        Panel* plate = TakePanelView(name);
        if (!plate) return;
        plate->UpdatePanel(std::any(owner ? owner->LocalPosition() : engine::Vector3{}));
        SetPanelDict(TYPE::LAVACAKE, plate);
        SetLavaCakePlatePanelScale();
        return;
    }
    Panel* view = TakePanelView(name);
    if (view) {
        if (owner) {
            view->SetLocalPosition(owner->LocalPosition());
            if (view->PT) view->PT->PT = owner->PT();
        }
        view->ChangePanelInfo(colorIndex, durability);
        view->UpdatePanel(info);
        SLFUtils::autoScale(&view->gameObject(), 1);
        // Smaller z is nearer: the front view covers the piece, the back view lies under it.
        view->MoveLocalPosition({0, 0, pnd->isFront ? -2.f : 2.f});
        SetPanelDict(pnd->isFront ? TYPE::FRONT : TYPE::BACK, view);
    }
    // Here the create hook follows a rebuild, so a lamp also gets it from the constructors and
    // Reset, which call no hook themselves.
    if (pnd->panelType == PanelDefinition::PanelType::LAMP) pnd->FireOnPanelCreate(this);
    UpdateTracker();
}

void BoardPanel::CreateDefaultPanel() {
    Panel* view = TakePanelView("DefaultPanel");
    if (!view) return;
    const Point pt = owner ? owner->PT() : Point();
    if (view->PT) view->PT->PT = pt;
    if (auto* tile = dynamic_cast<DefaultPanel*>(view)) tile->UpdatePanel(pt);
    SetPanelDict(TYPE::DEFAULT, view);
    GameManager* gm = GM();
    const float size = gm ? gm->Size() : 1.f;
    const engine::Vector3 local = owner ? owner->LocalPosition() : engine::Vector3{};
    // Pushes the tile behind the other views. With size 1 and a z scale of 1 it lies 6 back,
    // beyond the back view's 2.
    view->SetLocalPosition(local + engine::Vector3{0, 0, size * 6 * view->transform().localScale().z});
    SLFUtils::autoScale(&view->gameObject(), 1);
}

// Borrows a default tile just to read its scale, then gives it back. If the pool has none, the
// plate keeps its own scale.
void BoardPanel::SetLavaCakePlatePanelScale() {
    Panel* plate = GetPanel(TYPE::LAVACAKE);
    engine::GameObject* tile = LSPool::GetItem("DefaultPanel", ViewParent());
    if (!tile) return;
    if (plate) plate->transform().SetLocalScale(tile->transform().localScale());
    LSPool::Abandon(tile);
}

void BoardPanel::RemovePanel() {
    for (auto& ref : panelDict) {
        Panel* view = ref.get_if();
        // The slot is cleared before the view goes back, so the table does not point at an object
        // the pool may hand out again.
        ref = nullptr;
        if (view) LSPool::Abandon(&view->gameObject());
    }
}

void BoardPanel::Remove(float delay, std::function<void()> onComplete) {
    Debugger::Assert(pnd != nullptr, "BoardPanel.Remove : PanelDefinition is null.");
    if (delay <= 0) {
        RemovePanel();
        if (onComplete) onComplete();
        return;
    }
    // By then the layer may have left its cell or rebuilt its views: only the views it still holds go
    // back, so a view the pool has handed out again is never given back twice. Killed or completed,
    // the interval finishes once.
    std::weak_ptr<Layer> weak = weak_from_this();
    auto views = panelDict;
    // Shared through a pointer because the tween gets two copies of finish; a plain bool would be
    // copied with each, and both could run.
    auto once = std::make_shared<bool>(false);
    auto finish = [weak, views, once, onComplete = std::move(onComplete)] {
        if (*once) return;
        *once = true;
        // If ChangePanel has put in other views during the delay, the tables differ: the new views
        // stay and just onComplete runs.
        if (auto self = std::static_pointer_cast<BoardPanel>(weak.lock()); self && self->panelDict == views)
            self->RemovePanel();
        if (onComplete) onComplete();
    };
    engine::tween::Interval(delay)->OnComplete(finish)->OnKill(finish);
}

// This and the questions below answer false for a layer without a definition, so such a floor is
// neither solid nor fillable.
bool BoardPanel::IsSolid() {
    return pnd && pnd->IsSolid(this);
}
bool BoardPanel::IsFallable() {
    return pnd && pnd->IsFallable(this);
}
bool BoardPanel::IsFillable() {
    return pnd && pnd->IsFillable(this);
}
bool BoardPanel::IsMatchable() {
    return pnd && pnd->IsMatchable(this);
}
bool BoardPanel::IsStealable() {
    return pnd && pnd->IsStealable(this);
}
bool BoardPanel::IsSwitchable() {
    return pnd && pnd->IsSwitchable(this);
}
bool BoardPanel::IsDestroyable() {
    return pnd && pnd->IsDestroyable(this);
}
bool BoardPanel::IsSplashHitable() {
    return pnd && pnd->IsSplashHitable(this);
}
bool BoardPanel::IsDestroyablePiece() {
    return pnd && pnd->IsDestroyablePiece(this);
}
bool BoardPanel::IsGroupDestroyable() {
    return pnd && pnd->IsGroupDestroyable(this);
}
