/*
 * Ties four plates into one cake and bursts it when all of them are worn down. ParseInfo turns the
 * saved text into a record, UpdatePanel copies its corner and indices into the plate's view, and
 * ChangePanelInfo keeps the colour and shows the count. DestroyGroupPanel then uses the indices to
 * find the sibling plates and the colour to choose the pieces to hit and the goal to count. A view
 * without indices can never burst anything.
 */
#include "obstacles/BurstCakePanel.h"

#include <array>
#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "specials/EffectManager.h"

namespace {

// Used twice: as the size of a valid index list, and less one as the number of siblings a burst
// needs.
constexpr int kPlates = 4;
constexpr const char* kMissionName = "ELIMINATE_BURSTCAKE";
// Placeholder tints of the plate per colour index.
constexpr std::array<const char*, 6> kTints = {"E53935", "FDD835", "43A047", "1E88E5", "8E24AA", "FB8C00"};

GameManager* Manager() {
    return SLFUtils::GM();
}

bool IsPlate(const BoardPanel* panel) {
    const PanelDefinition* pnd = panel ? panel->PND() : nullptr;
    return pnd && pnd->panelType == PanelDefinition::PanelType::BURST_CAKE;
}

}  // namespace

BurstCakePanel::BURST_CAKE_TYPE BurstCakePanel::TypeFromName(const std::string& name) {
    if (name == "LU") return BURST_CAKE_TYPE::LU;
    if (name == "RU") return BURST_CAKE_TYPE::RU;
    if (name == "RB") return BURST_CAKE_TYPE::RB;
    if (name == "LB") return BURST_CAKE_TYPE::LB;
    return BURST_CAKE_TYPE::NONE;
}

std::string BurstCakePanel::Info::ToText() const {
    engine::json::Writer out;
    out.Field("t", Type).Field("gi", groupIndexs);
    return out.Text();
}

// Bad input never fails the load: text that does not parse, or is not an object, gives the default
// record.
BurstCakePanel::Info BurstCakePanel::ParseInfo(const std::string& data) {
    Info info;
    auto json = engine::json::Parse(data);
    if (!json || !json->is_object()) return info;
    if (auto t = json->find("t"); t != json->end() && t->is_string()) info.Type = t->get<std::string>();
    // Entries that are not integers are skipped before the size is checked, so [30,31,"x",40]
    // leaves three and the list is emptied. The corner name read above is kept either way.
    if (auto gi = json->find("gi"); gi != json->end() && gi->is_array()) {
        for (const auto& index : *gi)
            if (index.is_number_integer()) info.groupIndexs.push_back(index.get<int>());
        // Only a whole set names a cake.
        if (info.groupIndexs.size() != kPlates) info.groupIndexs.clear();
    }
    return info;
}

void BurstCakePlate::Init() {
    if (!text)
        text = engine::Ref<engine::TextMesh>(gameObject().GetComponentInChildren<engine::TextMesh>(true));
    // The number is drawn over the plate.
    if (engine::TextMesh* t = text.get_if()) {
        t->sortingLayerName = kSortingLayer;
        t->sortingOrder = 1;
    }
}

// The colour and number are stored even when the colour has no tint; only the repaint is skipped
// outside 0 to 5.
void BurstCakePlate::ChangePanelInfo(int color, int durability) {
    colorIndex = color;
    if (engine::TextMesh* t = text.get_if()) t->text = std::to_string(durability);
    if (color < 0 || color >= static_cast<int>(kTints.size())) return;
    if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>())
        if (auto tint = engine::Color::FromHex(kTints[static_cast<size_t>(color)])) sr->SetColor(*tint);
}

void BurstCakePlate::UpdatePanel(const std::any& info) {
    // The pointer form of any_cast gives null for an empty or foreign value instead of throwing.
    // Both fields are then reset, so a reused view does not keep its former cake.
    const auto* record = std::any_cast<BurstCakePanel::Info>(&info);
    type = record ? BurstCakePanel::TypeFromName(record->Type) : BurstCakePanel::BURST_CAKE_TYPE::NONE;
    groupIndexs = record ? record->groupIndexs : std::vector<int>{};
}

// Only a plate that has itself reached 0 starts the search. With indices 30, 31, 39, 40 and the
// hit on 40, the plates at 30, 31 and 39 must all be at 0 too. If 31 still has 1, the loop stops
// with one sibling, 1 < 3, and the answer is 0.
int BurstCakePlate::DestroyGroupPanel(BoardPanel* bp, std::function<void()> onComplete) {
    GameManager* gm = Manager();
    std::vector<BoardPanel*> others;
    if (bp && gm && bp->Durability() <= 0) {
        for (int index : groupIndexs) {
            Board* bd = gm->Item(index);
            BoardPanel* panel = bd ? bd->Panel() : nullptr;
            if (panel == bp) continue;
            // A cell that is not a plate of a cake stands for one not yet worn down.
            if (!IsPlate(panel) || panel->Durability() > 0) break;
            others.push_back(panel);
        }
    }
    if (others.size() < kPlates - 1) {
        // The completion runs on this path as well, so the caller's hit finishes whether or not
        // the cake bursts.
        if (onComplete) onComplete();
        return 0;
    }

    // The completion below gives this view back to the pool: nothing of it is read after that.
    const int color = colorIndex;
    bp->Durability(-1);
    // The siblings are not part of this hit, so they are invalidated here; the hit plate's view is
    // left to the completion.
    for (BoardPanel* panel : others) {
        panel->Durability(-1);
        panel->Invalidate();
    }
    // All four plates are marked before any piece is hit. IsFilled is tested first because Piece()
    // is read right after it.
    for (Board* bd : gm->Boards())
        if (bd->IsFilled() && bd->Piece()->IsMatchable() && bd->ColorIndex() == color)
            bd->Hit(false, true, 0, false, nullptr, false, -1, nullptr);

    // The goal is kept per colour: colour 2 counts towards "ELIMINATE_BURSTCAKE_2".
    const std::string key = std::string(kMissionName) + "_" + std::to_string(color);
    // The callback may outlive the manager, so it holds a Ref and does nothing once that is empty.
    engine::Ref<GameManager> manager(gm);
    gm->GainMissionItem(key, [manager, key] {
        GameManager* owner = manager.get_if();
        if (!owner) return;
        if (EffectManager* effects = EffectManager::ins.get_if())
            effects->ShowMagicStoneGetEffect(owner->GetMissionPosition(key));
        SLFRelay::FireOnChangeMissionRemainCount(key);
    });
    if (onComplete) onComplete();
    return kBurstScore;
}
