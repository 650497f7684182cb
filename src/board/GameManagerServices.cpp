// Board-wide services the mechanisms keep in the manager: trailer credits and flights, paw colours,
// portal pairs, the treasure goal markers, plate re-arming, the shock wave, dispensers' reserved
// pieces and the neighbours of a group of cells.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/Log.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "obstacles/PancakeFountainPlatePanel.h"
#include "obstacles/PortalLayer.h"
#include "platform/Debugger.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/SpecialCreator.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;

namespace {

// This equals the length of the sequence in AddTrailerMoveCount, whose last tweens start at 0.3 s
// and run for 0.3 s. Change them together, since the caller is given this value as the flight
// time.
constexpr float kFlightSeconds = 0.6f;
constexpr float kShockRadius = 5.0f;

bool HasPieceOfType(const Board* bd, PieceType type) {
    return bd->IsFilled() && bd->PD()->pieceType == type;
}

}  // namespace

// Credits the trailer of the piece's colour and returns the flight's seconds, or 0 when nothing is
// credited. Paws and other pieces have separate slots in trailerMoveCount: for colour 2, slot 8
// counts each paw, while slot 2 goes to 1 and then turns further pieces away. The credit is booked
// at take-off, not on landing.
float GameManager::AddTrailerMoveCount(GamePiece* gp, PieceDefinition::PieceType pieceType) {
    if (!gp) return 0;
    const int c = gp->ColorIndex();
    if (c < 0 || c >= Data::Level::kColorCount) return 0;
    const bool isPaw = pieceType == PieceType::TRAILER_PAW;
    if (!isPaw && trailerMoveCount[static_cast<size_t>(c)] >= 1) return 0;
    Board* trailer = nullptr;
    for (Board* bd : boardList)
        if (HasPieceOfType(bd, PieceType::TRAILER) && bd->ColorIndex() == c) {
            trailer = bd;
            break;
        }
    if (!trailer) return 0;

    TrailerAnimationCount += 1;
    // The count comes back down however the flight ends, and only for the level that started it.
    const uint64_t generation = LevelGeneration();
    engine::Ref<GameManager> self(this);
    // Both callbacks of the sequence hold a copy of the lambda, so the flag must be shared between
    // them. Whichever runs first does the work; a second run would return the copy to the pool
    // twice and lower the count twice.
    auto landed = std::make_shared<bool>(false);
    auto land = [self, generation, landed](engine::Ref<engine::GameObject> copy) {
        if (*landed) return;
        *landed = true;
        // The copy goes back to the pool even if the manager is gone or another level has begun;
        // only the count depends on those.
        if (engine::GameObject* go = copy.get_if()) LSPool::Abandon(go);
        GameManager* gm = self.get_if();
        if (gm && generation == LevelGeneration()) gm->TrailerAnimationCount -= 1;
    };
    engine::GameObject* copy = LSPool::GetItem(PlayOverlayHandler::GAINED_ITEM_TEMPLATE);
    if (!copy) {
        // Without a copy to show, the flight counts as landed at once, but the credit below is
        // still given and the full flight time is still returned.
        land(nullptr);
    } else {
        if (auto* sr = copy->GetComponent<engine::SpriteRenderer>())
            if (::Block* view = gp->Block()) sr->SetSprite(view->GetCurrentSprite());
        engine::Transform& t = copy->transform();
        t.SetPosition(gp->Position());
        SLFUtils::autoScalePadded(copy);
        // The scale is read after the fitting, so the piece swells to 1.1 times its fitted size
        // and shrinks back to exactly that size during the flight.
        const engine::Vector3 s = t.localScale();
        engine::Ref<engine::GameObject> ref(copy);
        auto seq = engine::tween::NewSequence();
        seq->Insert(0, engine::tween::Scale(t, s * 1.1f, 0.15f));
        seq->Insert(0.3f, engine::tween::Move(t, trailer->Position(), 0.3f)->SetEase(engine::Ease::OutCirc));
        seq->Insert(0.3f, engine::tween::Scale(t, s, 0.3f));
        // The trailer view's "on" animation joins when the trailer kind lands.
        seq->OnComplete([land, ref] { land(ref); });
        seq->OnKill([land, ref] { land(ref); });
    }
    if (isPaw)
        trailerMoveCount[static_cast<size_t>(6 + c)] += 1;
    else
        trailerMoveCount[static_cast<size_t>(c)] = 1;
    return kFlightSeconds;
}

// ReplaceMatch leaves paws alone, so their colour is settled here: each paw entered as not fixed
// takes the colour of a randomly picked trailer. Several paws may draw the same trailer, and a
// colour carried by two trailers is twice as likely as one carried by a single trailer. Without
// trailers the paws keep their colours.
void GameManager::ChangeTrailerPawColor(const FixedColorMap& fixedDict) {
    std::vector<Board*> trailers;
    for (Board* bd : boardList)
        if (HasPieceOfType(bd, PieceType::TRAILER)) trailers.push_back(bd);
    if (trailers.empty()) return;
    for (const auto& [index, fixed] : fixedDict) {
        Board* bd = Item(index);
        if (fixed || !bd || !HasPieceOfType(bd, PieceType::TRAILER_PAW)) continue;
        const int pick = engine::UniformRandom::Range(0, static_cast<int>(trailers.size()));
        bd->ResetPiece(bd->PD(), trailers[static_cast<size_t>(pick)]->ColorIndex());
    }
}

// Rebuilds the pairs from the portal layers, exit first and entrance second, so it has to run
// again whenever those layers change. The first entrance in board order with the same Index wins,
// and an exit without one gets no pair.
void GameManager::UpdatePortals() {
    portalDict.clear();
    for (Board* out : boardList) {
        auto* exit = dynamic_cast<PortalLayer*>(out->GetLayer(Board::LAYER::PORTAL));
        if (!exit || exit->Type != PORTAL_TYPE::OUT) continue;
        for (Board* in : boardList) {
            auto* entrance = dynamic_cast<PortalLayer*>(in->GetLayer(Board::LAYER::PORTAL));
            if (entrance && entrance->Type == PORTAL_TYPE::IN && entrance->Index == exit->Index) {
                portalDict.emplace_back(out, in);
                break;
            }
        }
    }
}

Board* GameManager::GetPortalOfTheOtherSide(Board* bd) {
    const std::string level = std::to_string(CurrentLevel ? CurrentLevel->GlobalIndex() : 0);
    Debugger::Assert(bd && bd->IsPortal(),
                     level + " level GameManager.GetPortalOfTheOtherSide : Board is not portal.");
    Board* other = nullptr;
    for (const auto& [out, in] : portalDict)
        if (out == bd) {
            other = in;
            break;
        }
    // Only a cell that is no listed exit is looked up as an entrance. If two exits share an
    // entrance, both lead to it, but from the entrance only the exit listed first is found.
    if (!other)
        for (const auto& [out, in] : portalDict)
            if (in == bd) {
                other = out;
                break;
            }
    Debugger::Assert(other != nullptr,
                     level + " level GameManager.GetPortalOfTheOtherSide : Can not find pair portal.");
    return other;
}

void GameManager::UpdateTreasureGoal() {
    if (CurrentLevel)
        ShowTreasureGoal(*CurrentLevel);
    else
        ClearTreasureGoal();
}

void GameManager::ShowTreasureGoal(const Data::Level& level) {
    ClearTreasureGoal();
    // The old markers are already gone at this point, so a level without a goal shows none.
    if (!level.sinkerGoal) return;
    const std::vector<int>& goal = *level.sinkerGoal;
    Debugger::Assert(goal.size() % 2 == 0, "GameManager.UpdateTreasureGoal : sinkerGoal holds " +
                                               std::to_string(goal.size()) +
                                               " numbers; the last one is no cell.");
    const float size = Size();
    // The list is flat, x then y. For 3, 0, 5, 0, 7 the cells (3, 0) and (5, 0) are marked, and
    // the bound keeps the lone 7 from reading past the end.
    for (size_t i = 0; i + 1 < goal.size(); i += 2) {
        Board* bd = Item(goal[i], goal[i + 1]);
        if (!bd) {
            Debugger::Assert(false, "GameManager.UpdateTreasureGoal : no cell " +
                                        Point(goal[i], goal[i + 1]).ToString() + ".");
            continue;
        }
        engine::GameObject* marker = LSPool::GetItem("Triangle", &transform());
        if (!marker) continue;  // the pool has reported the name
        engine::Vector3 at = bd->LocalPosition();
        at.y -= 0.5f * size;
        marker->transform().SetLocalPosition(at);
        triangles.emplace_back(marker);
    }
}

void GameManager::ClearTreasureGoal() {
    for (auto& marker : triangles)
        if (engine::GameObject* go = marker.get_if()) LSPool::Abandon(go);
    triangles.clear();
}

// Markers that no longer exist are left out, so the result can be shorter than the stored list and
// its positions need not match.
std::vector<engine::GameObject*> GameManager::Triangels() const {
    std::vector<engine::GameObject*> out;
    for (const auto& marker : triangles)
        if (engine::GameObject* go = marker.get_if()) out.push_back(go);
    return out;
}

// ---- cakes ----
namespace {

// Every cell whose panel is of the type and of the kind T, with its rule object.
template <typename T, typename F>
void ForEachPanelOf(const std::vector<Board*>& cells, PanelDefinition::PanelType type, F&& f) {
    for (Board* bd : cells) {
        PanelDefinition* pnd = bd->PND();
        if (!pnd || pnd->panelType != type) continue;
        if (auto* kind = dynamic_cast<T*>(pnd)) f(*kind, bd->Panel());
    }
}

}  // namespace

void GameManager::SetAvailableDestroyForPancakeFountain() {
    ForEachPanelOf<PancakeFountainPlatePanel>(
        Boards(), PanelDefinition::PanelType::PANCAKE_FOUNTAIN_PLATE,
        [](PancakeFountainPlatePanel& p, BoardPanel* bp) { p.SetAvailableDestroy(bp); });
}

void GameManager::SetAvailableDestroyForLavaCake() {
    ForEachPanelOf<LavaCakePlatePanel>(
        Boards(), PanelDefinition::PanelType::LAVACAKE_PLATE,
        [](LavaCakePlatePanel& p, BoardPanel* bp) { p.SetAvailableDestroy(bp); });
}
// ---- end of cakes ----

void GameManager::ShootShockWave(Point pt) {
    Board* centre = Item(pt);
    if (!centre) return;
    std::vector<Board*> cells = centre->GetBoardsFromRadius(kShockRadius);
    // The centre takes part whether or not the radius search returns it, and the sort makes the
    // order independent of that search.
    if (std::find(cells.begin(), cells.end(), centre) == cells.end()) cells.push_back(centre);
    std::sort(cells.begin(), cells.end(),
              [](const Board* a, const Board* b) { return CellIndex(a) < CellIndex(b); });
    for (Board* bd : cells) {
        if (!bd->IsFilled()) continue;
        // A tween can be bound to the object or to its transform, as the trailer flight's are, so
        // both are asked.
        engine::GameObject* view = bd->Piece()->GO();
        // A piece still falling or swapping keeps its motion.
        if (view &&
            (engine::TweenManager::IsTweening(view) || engine::TweenManager::IsTweening(&view->transform())))
            continue;
        const engine::Vector3 d = bd->Position() - centre->Position();
        // The strength falls with the square of the distance: 1 at the centre, 0.25 at 2.5 and 0
        // at 5. Beyond the radius the square would rise again, so the formula suits only distances
        // up to kShockRadius.
        const float ratio = std::pow((kShockRadius - d.Length()) / kShockRadius, 2.f);
        bd->ShootShockWave(ratio, d);
    }
}

void GameManager::CheckSpecialCreator() {
    if (SpawnableSpecialCretorList.empty()) return;
    // The order decides which dispensers get the last of a shared budget, so it is drawn afresh on
    // each pass. The remaining count is asked just before each spawn because earlier spawns may
    // have used it up.
    engine::UniformRandom::Shuffle(SpawnableSpecialCretorList.begin(), SpawnableSpecialCretorList.end());
    for (const engine::Ref<SpecialCreator>& ref : SpawnableSpecialCretorList) {
        SpecialCreator* creator = ref.get_if();
        // A dispenser whose type's budget ran out earlier in this pass leaves its normal piece.
        if (!creator || !creator->bd || !creator->HasRemainCount()) continue;
        creator->bd->SpawnReservedPiece(creator);
    }
    // Skipped dispensers are dropped too; to be considered again they must be entered anew.
    SpawnableSpecialCretorList.clear();
}

// The mark on the cells is shared scratch state: it is cleared on the whole board first and stays
// set afterwards, so nothing else may rely on it across a call. Each neighbour is listed once, but
// cells of the group are not left out when they touch each other. Two cells side by side in open
// board give eight: six around them and the two themselves.
std::vector<Board*> GameManager::GetAroundBoards(const std::vector<Board*>& subBoards) {
    for (Board* bd : boardList) bd->AroundChecked(false);
    std::vector<Board*> around;
    for (Board* bd : subBoards) {
        if (!bd) continue;
        for (Board* next : {bd->Top(), bd->Bottom(), bd->Left(), bd->Right()}) {
            if (!next || next->AroundChecked()) continue;
            next->AroundChecked(true);
            around.push_back(next);
        }
    }
    return around;
}
