/*
 * Keeps the glass count of one cell in step with a view taken from the pool. backlayersDurability
 * holds the layers minus one, so -1 means no glass. Reset and Destroy set the count first and then
 * call UpdateShaded, which gives the old view back and fetches the one that fits. Destroy also
 * reports the change and, for the last layer in play, sends an item to the goal.
 */
#include "obstacles/Shaded.h"

#include <algorithm>
#include <memory>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/MissionFlight.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;

Shaded::Shaded(Board* owner, const std::string& param) : ShadeHitLayer(owner) {
    Reset(param);
}

void Shaded::Reset(const std::string& param) {
    backlayersDurability = param.empty() ? ExtraData().strength : ExtraData::Parse(param).strength;
    UpdateShaded();
}

void Shaded::RemoveAll() {
    backlayersDurability = -1;
    Remove();
}

void Shaded::Remove() {
    if (engine::GameObject* go = backlayers.get_if()) LSPool::Abandon(go);
    backlayers = nullptr;
}

void Shaded::UpdateShaded() {
    Remove();
    // The old view is already gone here, so a count out of range leaves the cell without one. Four
    // layers are durability 3 and stop here; three layers are durability 2 and ask for "Shaded3".
    if (backlayersDurability < 0 || backlayersDurability >= kShownLayers) return;
    GameManager* gm = GM();
    engine::GameObject* go =
        LSPool::GetItem("Shaded" + std::to_string(backlayersDurability + 1), gm ? &gm->transform() : nullptr);
    if (!go) return;
    backlayers = go->ref();
    const float size = gm ? gm->Size() : 1.f;
    const engine::Vector3 local = owner ? owner->LocalPosition() : engine::Vector3{};
    // Behind the piece, in front of the floor tile (which sits at Size x 6).
    go->transform().SetLocalPosition(local +
                                     engine::Vector3{0, 0, size * 4 * go->transform().localScale().z});
    SLFUtils::autoScale(go, 1);
}

int Shaded::Destroy() {
    const int next = std::max(-1, backlayersDurability - 1);
    // At -1 the result is max(-1, -2) = -1, so an empty cell answers the score without an effect
    // or an event.
    if (next == backlayersDurability) return kLayerScore;
    backlayersDurability = next;
    GameManager* gm = GM();
    const bool lastInPlay = gm && gm->State() == SLF_GAMESTATE::PLAY && backlayersDurability < 0;

    UpdateShaded();
    SLFRelay::FireOnChangeRemainShade();
    const engine::Vector3 at = owner ? owner->Position() : engine::Vector3{};
    if (EffectManager* effects = EffectManager::ins.get_if()) effects->CrashCracker(at, backlayersDurability);

    if (lastInPlay) {
        // The layer may be gone when the flight lands, so the callback holds it weakly and falls
        // back to -1, the count of a cell without glass.
        std::weak_ptr<Layer> weak = weak_from_this();
        Obstacles::FlyMissionItem(*gm, kMissionKey, at, [weak](engine::Vector3 widget) {
            auto held = std::static_pointer_cast<Shaded>(weak.lock());
            if (EffectManager* effects = EffectManager::ins.get_if())
                effects->CrashCracker(widget, held ? held->backlayersDurability : -1);
        });
        LSSoundHelper::Play("shade_break");
    }
    return kLayerScore;
}
