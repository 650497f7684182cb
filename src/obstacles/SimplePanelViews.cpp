// The views of the one-cell obstacle panels: web, colour icing, metal brick and lamp.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "engine/render/Animator.h"
#include "modules/pool/LSPool.h"
#include "obstacles/ColorIcing.h"
#include "obstacles/Lamp.h"
#include "obstacles/MetalBrick.h"
#include "obstacles/SpiderWeb.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/EffectManager.h"

namespace {

constexpr int kIcingSortingOrder = 3;
constexpr int kLampSortingOrder = 4;
constexpr float kTearDepth = 3.f;

// A null panel or one without a cell gives the origin, so callers need no check of their own.
engine::Vector3 CellPosition(BoardPanel* bp) {
    Board* bd = bp ? bp->Owner() : nullptr;
    return bd ? bd->Position() : engine::Vector3{};
}

// The renderer of each child, in child order.
std::vector<engine::Ref<engine::SpriteRenderer>> ChildSprites(engine::Transform& view,
                                                              int sortingOrder = -1) {
    std::vector<engine::Ref<engine::SpriteRenderer>> out;
    for (int i = 0; i < view.childCount(); ++i) {
        auto* sr = view.GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>();
        // The default of -1 leaves the sorting orders as they are; web children keep theirs, icing
        // children get 3.
        if (sr && sortingOrder >= 0) sr->sortingOrder = sortingOrder;
        // A child without a renderer still takes a slot. Entry i must stay child i, because
        // ShowOnly compares list positions with a durability or a colour index.
        out.emplace_back(sr);
    }
    return out;
}

// Child i of the list shows exactly when i is `shown`; a value past the children shows none.
void ShowOnly(const std::vector<engine::Ref<engine::SpriteRenderer>>& sprites, int shown) {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (engine::SpriteRenderer* sr = sprites[i].get_if())
            sr->gameObject().SetActive(static_cast<int>(i) == shown);
}

bool HasCurtainGoal(const GameManager* gm) {
    // Without a manager, a level or a mission list there is no goal to find, and each pointer is
    // checked before the next is read.
    if (!gm || !gm->CurrentLevel || !gm->CurrentLevel->missionDatas) return false;
    const auto& missions = *gm->CurrentLevel->missionDatas;
    return std::any_of(missions.begin(), missions.end(), [](const Data::MissionData& m) {
        return m.missionIndex == static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_CURTAIN);
    });
}

}  // namespace

void SpiderWeb::Init() {
    sprites = ChildSprites(transform());
}

void SpiderWeb::ChangePanelInfo(int, int durability) {
    // The web picks its child by durability and ignores the colour, the reverse of ColorIcing.
    ShowOnly(sprites, durability);
}

std::string SpiderWeb::TearState(int durability, bool curtainGoal) {
    // Durability 3 and above gives no tear, 2 gives "2nd" and 1 gives "3rd". At 0 or below the
    // answer is "4th", or empty when the level has the curtain goal.
    if (durability >= 3) return {};
    if (durability == 2) return "2nd";
    if (durability == 1) return "3rd";
    return curtainGoal ? std::string() : "4th";
}

float SpiderWeb::ShowHitEffect(BoardPanel* bp, int) {
    if (!bp) return 0;
    GameManager* gm = bp->GM();
    const std::string state = TearState(bp->Durability(), HasCurtainGoal(gm));
    // An empty state ends the hit before an effect is taken from the pool, so there is nothing to
    // give back.
    if (state.empty()) return 0;
    // Under the views' parent rather than the web itself: the last tear outlives the web's view,
    // which goes back to the pool as the cell turns basic.
    engine::GameObject* effect = LSPool::GetItem(kTearEffect, transform().parent());
    if (!effect) return 0;
    engine::Vector3 at = CellPosition(bp);
    // Only the depth changes: a cell at z 0 puts the tear at z -3.
    at.z -= kTearDepth;
    effect->transform().SetPosition(at);
    // The effect is not a child of the web and so does not take on its scale. It is copied from
    // the cell's view to make the tear match it.
    if (engine::GameObject* layer = bp->GO())
        effect->transform().SetLocalScale(layer->transform().localScale());
    if (engine::Transform* child = effect->transform().Find("CurtainBlock"))
        if (auto* animator = child->gameObject().GetComponent<engine::Animator>()) animator->Play(state);
    // This runs even when the child or its animator was not found, so the effect goes back to the
    // pool in either case.
    EffectManager::RecycleAfterSeconds(effect, kTearSeconds);
    return 0;
}

void ColorIcing::Init() {
    sprites = ChildSprites(transform(), kIcingSortingOrder);
}

void ColorIcing::ChangePanelInfo(int colorIndex, int) {
    // The colour index picks the child; durability has no part in the look of icing.
    ShowOnly(sprites, colorIndex);
}

float ColorIcing::ShowHitEffect(BoardPanel*, int) {
    if (EffectManager* effects = EffectManager::ins.get_if())
        effects->ShowMagicbookEffect(transform().position());
    return 0;
}

float MetalBrick::ShowHitEffect(BoardPanel* bp, int) {
    if (EffectManager* effects = EffectManager::ins.get_if())
        effects->ShowEffect(CellPosition(bp), "CrashMetalEffect", 1);
    return 0;
}

void Lamp::Init() {
    // No list of sprites is kept, since LampPanel::DrawLamp switches the look through the
    // animator. Only the sorting order is set here.
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->sortingOrder = kLampSortingOrder;
}

float Lamp::ShowHitEffect(BoardPanel* bp, int) {
    // The answer depends on the lamp flags at the time of the call, which LampPanel::OnHit sets. A
    // null panel gets the ordinary wait.
    return bp && bp->IsAllLampsOn() ? kAllLitWait : kWait;
}
