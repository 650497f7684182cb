/*
 * Sends a hit on any of the four cells to the root cell's view, which lets one hit through per
 * arming and ends the others at once through their callback. DestroyGroupPanel finds the root from
 * the hit cell's index, Destroy tests and clears canDestroy, and PerformPower, running on the
 * panel definition, plays the effects before it calls onComplete. UpdatePanel leaves a view
 * unarmed until the ready event, a player move or SetAvailableDestroy sets the flag again. Of the
 * four views, the root's takes a pooled fountain, and gives it back when it is rebuilt or
 * disabled.
 */
#include "obstacles/PancakeFountainPlatePanel.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/HitTargets.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr float kDustSeconds = 0.5f;
constexpr float kCompactAspect = 0.75f;

// A null cell, manager or neighbour gives null, so callers can chain lookups and test the end
// result once.
BoardPanel* PanelAt(const Board* from, int dx, int dy) {
    GameManager* gm = from ? from->GM() : nullptr;
    Board* bd = gm ? gm->Item(from->PT().x + dx, from->PT().y + dy) : nullptr;
    return bd ? bd->Panel() : nullptr;
}

PancakeFountainPlate* PlateView(BoardPanel* bp) {
    return bp ? dynamic_cast<PancakeFountainPlate*>(bp->GetPanel()) : nullptr;
}

}  // namespace

void PancakeFountain::Awake() {
    // A createPos that is already set wins; the child is looked up by name as a fallback.
    if (!createPos)
        if (engine::Transform* found = transform().Find("createPos")) createPos = found->gameObject().ref();
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sr->sortingLayerName = Panel::kSortingLayer;
        sr->sortingOrder = 3;
    }
}

// Without a createPos object the fountain's own transform is used, so the result is never null and
// Destroy can read its position directly.
engine::Transform* PancakeFountain::GetCreatePos() {
    engine::GameObject* at = createPos.get_if();
    return at ? &at->transform() : &transform();
}

PancakeFountainPlatePanel::Info PancakeFountainPlatePanel::Info::Parse(const std::string& text) {
    Info info;
    // Text that is no object, or an "i" that is no integer (such as "1" in quotes), leaves Index
    // at 0, so the cell then counts as a root.
    if (auto json = engine::json::Parse(text); json && json->is_object())
        if (auto i = json->find("i"); i != json->end() && i->is_number_integer()) info.Index = i->get<int>();
    return info;
}

std::string PancakeFountainPlatePanel::Info::ToText() const {
    engine::json::Writer out;
    out.Field("i", Index);
    return out.Text();
}

std::any PancakeFountainPlatePanel::ConvertToPanelInfo(const std::string& data) {
    Debugger::Assert(!data.empty(), "");
    // The any must hold exactly Info: InfoOf and UpdatePanel cast to that type and get null for
    // another.
    return Info::Parse(data);
}

PancakeFountainPlatePanel::Info PancakeFountainPlatePanel::InfoOf(const BoardPanel* bp) {
    // The pointer form of any_cast gives null on another type instead of throwing; the cell then
    // reads as index 0, its own root.
    const auto* info = bp ? std::any_cast<Info>(&bp->Info()) : nullptr;
    return info ? *info : Info{};
}

BoardPanel* PancakeFountainPlatePanel::GetRootPancakeFountainPlate(BoardPanel* bp) {
    if (!bp) return nullptr;
    const Board* cell = bp->Owner();
    BoardPanel* root = bp;
    // With the root at (4, 4), index 1 at (5, 4) steps left, index 2 at (4, 5) steps down, and
    // index 3 at (5, 5) goes through (5, 4) to (4, 4). Index 0 and unknown values return bp
    // itself.
    switch (InfoOf(bp).Index) {
        case 1:
            root = PanelAt(cell, -1, 0);
            Debugger::Assert(root != nullptr,
                             "PancakeFountainPlatePanel.GetRootPancakeFountainPlate : L board is null.");
            break;
        case 2:
            root = PanelAt(cell, 0, -1);
            Debugger::Assert(root != nullptr,
                             "PancakeFountainPlatePanel.GetRootPancakeFountainPlate : B board is null.");
            break;
        case 3: {
            BoardPanel* below = PanelAt(cell, 0, -1);
            Debugger::Assert(below != nullptr,
                             "PancakeFountainPlatePanel.GetRootPancakeFountainPlate : B board is null.");
            // The second step starts from the lower right cell's panel, so without that panel the
            // root isn't found.
            root = below ? PanelAt(below->Owner(), -1, 0) : nullptr;
            Debugger::Assert(root != nullptr,
                             "PancakeFountainPlatePanel.GetRootPancakeFountainPlate : BL board is null.");
            break;
        }
        default:
            break;
    }
    return root;
}

void PancakeFountainPlatePanel::SetAvailableDestroy(BoardPanel* bp) {
    // May be called with any of the four cells; a missing root or a view of another kind is
    // ignored.
    if (PancakeFountainPlate* root = PlateView(GetRootPancakeFountainPlate(bp))) root->SetAvailableDestroy();
}

engine::Routine PancakeFountainPlatePanel::PerformPower(BoardPanel* bp, engine::Vector3 effectAt,
                                                        std::function<void()> onComplete) {
    // Taken before the waits, so that the test after them can tell whether the hit may still end;
    // if not, onComplete is never called.
    LevelGuard guard;
    OrvModule::LSSound::LSSoundHelper::Play("box_break");
    const PanelDefinition* pnd = bp ? bp->PND() : nullptr;
    if (GameManager* gm = GM(); gm && pnd && pnd->destroyScore > 0)
        gm->IncreaseScore(pnd->destroyScore, engine::Vector3{0, 0, 0}, 0);
    if (EffectManager* effects = EffectManager::ins.get_if())
        effects->ShowEffect(effectAt - engine::Vector3{0, 0, 0.1f}, "BookShelfDustEffect", kDustSeconds);
    // The two waits hold the hit for 0.7 seconds in all before onComplete runs.
    co_await engine::WaitSeconds(0.2);
    co_await engine::WaitSeconds(0.5);
    if (!guard.Live()) co_return;
    if (onComplete) onComplete();
}

void PancakeFountainPlate::OnEnable() {
    Panel::OnEnable();
    // Both handlers capture this, so OnDisable must end them. All four views arm themselves, but
    // DestroyGroupPanel consults the root's flag alone.
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { canDestroy = true; });
    moveSubscription = SLFRelay::OnPlayerMove.Subscribe([this] { canDestroy = true; });
}

void PancakeFountainPlate::OnDisable() {
    readySubscription.Reset();
    moveSubscription.Reset();
    ReleaseFountain();
    Panel::OnDisable();
}

void PancakeFountainPlate::ReleaseFountain() {
    // The reference is cleared before the object goes back to the pool, so a second call finds
    // nothing and can't return the same fountain twice.
    PancakeFountain* fountain = pancakeFountain.get_if();
    pancakeFountain = nullptr;
    if (fountain) LSPool::Abandon(&fountain->gameObject());
}

void PancakeFountainPlate::UpdatePanel(const std::any& info) {
    // A rebuilt view waits for the next re-arming, so rebuilding the root never re-arms it.
    canDestroy = false;
    const auto* record = std::any_cast<PancakeFountainPlatePanel::Info>(&info);
    if (!record || record->Index != 0) return;
    // A rebuilt root gives its old fountain back first; otherwise the new reference would replace
    // it and the old object would never return to the pool.
    ReleaseFountain();
    GameManager* gm = SLFUtils::GM();
    if (!gm) return;
    auto* fountain = LSPool::GetItem<PancakeFountain>(PancakeFountain::kTemplate, &gm->transform());
    if (!fountain) return;
    pancakeFountain = engine::Ref<PancakeFountain>(fountain);
    // The position comes from the tracked cell, and from the view itself when there is no tracker
    // or cell.
    Board* cell = PT ? gm->Item(PT->PT) : nullptr;
    const engine::Vector3 at = cell ? cell->Position() : transform().position();
    const float size = gm->Size();
    // The fountain is drawn over two cells in each direction.
    SLFUtils::autoScaleRatio(&fountain->gameObject(), 2);
    // A 3:4 screen draws it smaller.
    if (engine::Camera* camera = engine::Camera::main(); camera && camera->aspect() == kCompactAspect)
        fountain->transform().SetLocalScale(fountain->transform().localScale() * kCompactAspect);
    // Half a cell to the right centres it across the two columns: with a size of 0.8 and a root at
    // x = 2, it stands at x = 2.4, raised by 0.08.
    fountain->transform().SetPosition(at + engine::Vector3{0.5f * size, 0.1f * size, -0.1f});
}

int PancakeFountainPlate::DestroyGroupPanel(BoardPanel* bp, std::function<void()> onComplete) {
    BoardPanel* root = PancakeFountainPlatePanel::GetRootPancakeFountainPlate(bp);
    PancakeFountainPlate* view = PlateView(root);
    // A root that is gone, or no longer a fountain, has nothing to play: the hit still ends.
    if (!view) {
        if (onComplete) onComplete();
        return 0;
    }
    view->Destroy(root, std::move(onComplete));
    return 0;
}

void PancakeFountainPlate::Destroy(BoardPanel* bp, std::function<void()> onComplete) {
    auto* rule = bp ? dynamic_cast<PancakeFountainPlatePanel*>(bp->PND()) : nullptr;
    // An unarmed hit still calls onComplete, at once and with no effect, so whoever waits for the
    // hit isn't left hanging.
    if (!canDestroy || !rule) {
        if (onComplete) onComplete();
        return;
    }
    // Cleared before the routine starts, so a second hit during its 0.7 seconds is absorbed.
    canDestroy = false;
    PancakeFountain* fountain = pancakeFountain.get_if();
    // The position is copied now because the view and its fountain may be gone while the routine
    // runs.
    const engine::Vector3 effectAt = fountain ? fountain->GetCreatePos()->position() : transform().position();
    rule->StartRoutine(rule->PerformPower(bp, effectAt, std::move(onComplete)));
}
