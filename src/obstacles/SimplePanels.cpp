// The hooks of the one-cell obstacle panels: web, colour icing, metal brick and lamp.
#include <string>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/render/Animator.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/ColorIcingPanel.h"
#include "obstacles/LampPanel.h"
#include "obstacles/MetalBrickPanel.h"
#include "obstacles/SpiderWebPanel.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

engine::Vector3 CellPosition(BoardPanel* bp) {
    Board* bd = bp ? bp->Owner() : nullptr;
    // A missing panel or cell gives the origin instead of failing.
    return bd ? bd->Position() : engine::Vector3{};
}

}  // namespace

void SpiderWebPanel::OnHit(BoardPanel*) {
    LSSoundHelper::Play("curtain");
}

void ColorIcingPanel::OnHit(BoardPanel*) {
    LSSoundHelper::Play("box_break");
}

void ColorIcingPanel::OnPanelDestroy(BoardPanel* bp) {
    GameManager* gm = GM();
    if (!gm) return;
    // The callback may run after the manager is gone, so it holds a Ref and asks it again instead
    // of keeping the raw pointer.
    engine::Ref<GameManager> alive(gm);
    gm->AnimateGainMissionItem(kMission, CellPosition(bp), [alive] {
        GameManager* m = alive.get_if();
        if (EffectManager* effects = EffectManager::ins.get_if(); m && effects)
            effects->ShowMagicbookEffect(m->GetMissionPosition(kMission));
        // This stands outside the check above: the count change is reported even when the manager
        // or the effects are gone.
        SLFRelay::FireOnChangeMissionRemainCount(kMission);
    });
}

void MetalBrickPanel::OnHit(BoardPanel*) {
    LSSoundHelper::Play("metalbrick");
}

void MetalBrickPanel::OnPanelDestroy(BoardPanel*) {
    GameManager* gm = GM();
    if (!gm) return;
    engine::Ref<GameManager> alive(gm);
    // Brick takes the gain call that needs no cell position, so the panel argument stays unused.
    // The callback follows the same rules as the one for icing.
    gm->GainMissionItem(kMission, [alive] {
        GameManager* m = alive.get_if();
        if (EffectManager* effects = EffectManager::ins.get_if(); m && effects)
            effects->ShowEffect(m->GetMissionPosition(kMission), "CrashMetalEffect", 1);
        SLFRelay::FireOnChangeMissionRemainCount(kMission);
    });
}

void LampPanel::OnPanelCreate(BoardPanel* bp) {
    if (!bp) return;
    // Durability serves as the starting state here: 1 starts lit, any other value starts dark.
    // From then on the LampOn flag carries the state.
    bp->LampOn(bp->Durability() == 1);
    DrawLamp(bp);
}

void LampPanel::OnHit(BoardPanel* bp) {
    if (!bp) return;
    // The flag must be read before it is set below, or the sound would not play. A lamp that is
    // already lit stays lit and silent.
    if (!bp->LampOn()) LSSoundHelper::Play("match_lampon");
    bp->LampOn(true);
    DrawLamp(bp);
}

void LampPanel::DrawLamp(BoardPanel* bp) {
    engine::GameObject* go = bp ? bp->GO() : nullptr;
    // A cell without a view keeps its flag; only the drawing is skipped.
    if (!go) return;
    if (auto* animator = go->GetComponentInChildren<engine::Animator>(true))
        animator->Play(bp->LampOn() ? "on" : "off");
}
