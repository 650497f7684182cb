/*
 * Runs a cage laid over a cell, from fetching its pooled view to counting its goal item. Reset
 * sets the kind and strength and then fetches the view; Destroy takes layers off, updates the
 * image and finishes the hit. The durability here is the real state and the view only mirrors it,
 * so a layer without a view still takes hits and scores.
 */
#include "obstacles/CageLayer.h"

#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/Cage.h"
#include "obstacles/MissionFlight.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;

std::string CageLayer::MissionKey(int kind) {
    return kind == ICE ? "ELIMINATE_ICEBRICK" : "ELIMINATE_CHAIN";
}

CageLayer::CageLayer(int kind, Board* cell, const std::string& param)
    : CageHitLayer(cell), CageDefinition{{WIRE, "WireCage"}, {ICE, "IceCage"}} {
    // CageDefinition has to be filled before this call, since Reset looks the view's template up
    // in it.
    Reset(kind, param);
}

Cage* CageLayer::View() const {
    return cage.get_if();
}

void CageLayer::RemoveAll() {
    if (engine::GameObject* view = go.get_if()) LSPool::Abandon(view);
    // Both references point at the same pooled view and are cleared together, so View() cannot
    // reach one already given back.
    go = nullptr;
    cage = nullptr;
}

void CageLayer::Reset(int kind, const std::string& param) {
    RemoveAll();
    // Kind and strength are set before the view is looked up, so they hold even when the kind has
    // no template or the pool gives nothing.
    index = kind;
    durability = param.empty() ? ExtraData().strength : ExtraData::Parse(param).strength;
    auto name = CageDefinition.find(kind);
    if (name == CageDefinition.end()) {
        Debugger::Assert(false, "CageLayer.Reset : cage kind " + std::to_string(kind) + " has no view.");
        return;
    }
    GameManager* gm = GM();
    Cage* view = LSPool::GetItem<Cage>(name->second, gm ? &gm->transform() : nullptr);
    if (!view) return;
    const engine::Vector3 local = owner ? owner->LocalPosition() : engine::Vector3{};
    // Nearer than the piece, so the bars cover it.
    view->SetLocalPosition(local.x, local.y, local.z - 5);
    if (view->PT && owner) view->PT->PT = owner->PT();
    view->SetImage(durability);
    SLFUtils::autoScale(&view->gameObject(), 1);
    go = view->gameObject().ref();
    cage = engine::Ref<Cage>(view);
}

void CageLayer::Destroy(int matchColor, bool destroyAll, std::function<void()> onComplete) {
    // The board's completion may empty the slot; the layer lives until this hit has played out.
    std::shared_ptr<Layer> keep = weak_from_this().lock();
    const bool ice = index == ICE;
    const std::string key = MissionKey(index);
    // Chosen from the count before the hit: an ice cage at 2 or more plays "ice_break02" even when
    // destroyAll removes every layer, and one at 1 plays "ice_break01".
    LSSoundHelper::Play(ice ? (durability > 1 ? "ice_break02" : "ice_break01") : "cage_break");
    GameManager* gm = GM();
    // Taken before the break counts its item, so the cage that meets the goal still scores.
    const bool goalOpen = gm && gm->HasMissionItem(key);
    const engine::Vector3 at = owner ? owner->Position() : engine::Vector3{};

    // From 3, a normal hit leaves 2 and shows that image. From 1, or with destroyAll, it reaches 0
    // and the goal item flies instead. The caller's onComplete comes last, once the new count is
    // in place.
    auto played = [this, gm, key, at, destroyAll, onComplete = std::move(onComplete)] {
        durability = destroyAll ? 0 : durability - 1;
        if (durability <= 0) {
            if (gm)
                Obstacles::FlyMissionItem(*gm, key, at, [effect = GoalEffect(index)](engine::Vector3 widget) {
                    if (EffectManager* effects = EffectManager::ins.get_if())
                        effects->ShowEffect(widget, effect, 1);
                });
        } else if (Cage* view = cage.get_if()) {
            view->SetImage(durability);
        }
        if (onComplete) onComplete();
    };
    // Both branches run played before going on, which the check below needs, and capturing this is
    // sound for the same reason.
    if (Cage* view = cage.get_if())
        view->DestroyCage(played);
    else
        played();

    if (durability > 0) return;
    // goalOpen is true only when gm was found, so gm needs no second check here.
    if (goalOpen) gm->IncreaseScore(kBreakScore, at, matchColor);
}
