/*
 * Wears the cake down hit by hit and, when its durability reaches zero, turns nearby normal pieces
 * into the level's spreader piece. A hit enters through DestroyPanel and is checked against the
 * LavaCake view, which holds both the wear count and the canDestroy flag; SetAvailableDestroy must
 * set that flag again before another hit can count. The last wear starts PerformPower, a timed
 * routine that picks targets, flies a pooled object to each, converts the cells and then runs
 * onComplete. A hit that sets off no eruption completes at once.
 */
#include "obstacles/LavaCakePlatePanel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "board/BasicPanel.h"
#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/NormalPiece.h"
#include "board/SLFUtils.h"
#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "leveldata/Level.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr int kReach = 3;        // the square around the cake that erupts, in cells each way
constexpr int kRandomColor = 6;  // a spreader colour drawn from the colour bag
constexpr int kFlashColor = 4;   // the crash effect's colour on a converted cell
constexpr float kSwell = 1.5f;

LavaCake* CakeView(BoardPanel* bp) {
    return bp ? dynamic_cast<LavaCake*>(bp->GetPanel(BoardPanel::TYPE::LAVACAKE)) : nullptr;
}

// Both the class and the type field must say normal, and a null definition fails the cast.
// PerformPower asks twice, when choosing targets and again at landing.
bool HoldsNormalPiece(const Board& bd) {
    const PieceDefinition* pd = bd.PD();
    return bd.IsFilled() && dynamic_cast<const NormalPiece*>(pd) &&
           pd->pieceType == PieceDefinition::PieceType::NORMAL;
}

// A cell already showing the wanted colour is passed over. Distance is measured per axis, giving a
// 7 by 7 square: with the cake at (4, 4), a piece at (7, 1) is in reach and one at (8, 4) is not.
bool IsCandidate(const Board& bd, const Board& origin, int color) {
    if (&bd == &origin) return false;
    BoardPanel* panel = bd.Panel();
    if (!panel) return false;
    if (!dynamic_cast<BasicPanel*>(bd.PND()) && !panel->IsDestroyable() && !panel->IsFillable()) return false;
    if (!HoldsNormalPiece(bd)) return false;
    if (std::abs(bd.PT().x - origin.PT().x) > kReach || std::abs(bd.PT().y - origin.PT().y) > kReach)
        return false;
    return bd.ColorIndex() != color;
}

}  // namespace

// A value equal to the stored one returns early, so nothing is replayed; a negative one is stored
// as 0.
void LavaCake::Durability(int value) {
    if (value == durability) return;
    durability = std::max(0, value);
    SetSprite();
}

void LavaCake::SetSprite() {
    static constexpr const char* kStates[] = {"1stCrash", "2ndCrash", "3rdCrash"};
    // Durability 2 gives one crash, so "1stCrash" plays with sound blocker_spreader01; 0 gives
    // three. At 3 nothing plays, so refilling the cake is silent.
    const int crashes = std::max(0, 3 - durability);
    if (crashes == 0) return;
    if (engine::Animator* a = animator.get_if()) a->Play(kStates[std::min(crashes, 3) - 1]);
    OrvModule::LSSound::LSSoundHelper::Play("blocker_spreader0" + std::to_string(std::min(crashes, 3)));
}

void LavaCake::Init() {
    if (!animator)
        animator = engine::Ref<engine::Animator>(gameObject().GetComponentInChildren<engine::Animator>(true));
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) sr->sortingOrder = 4;
}

// Writes the field directly instead of calling Durability(int), so setting up a cake plays no
// crash.
void LavaCake::UpdatePanel(const std::any& info) {
    durability = 3;
    canDestroy = true;
    if (const auto* at = std::any_cast<engine::Vector3>(&info))
        transform().SetLocalPosition(*at - engine::Vector3{0, 0, 0.1f});
}

void LavaCakePlatePanel::SetAvailableDestroy(BoardPanel* bp) {
    if (LavaCake* cake = CakeView(GetRootLavaCake(bp))) cake->canDestroy = true;
}

void LavaCakePlatePanel::DestroyPanel(BoardPanel* bp, std::function<void()> onComplete) {
    DestroySpreaderPanel(GetRootLavaCake(bp), std::move(onComplete));
}

// A wear uses up canDestroy, so further hits do no damage until the flag is set again. From 3, the
// allowed hits leave 2, 1 and 0, and the third hands onComplete over to PerformPower, hence the
// early return. A missing view is reported, yet onComplete still runs so the caller is not left
// waiting.
void LavaCakePlatePanel::DestroySpreaderPanel(BoardPanel* bp, std::function<void()> onComplete) {
    LavaCake* cake = CakeView(bp);
    if (!cake) Debugger::Assert(false, "LavaCakePlatePanel MUST HAS LavaCake");
    if (cake && cake->canDestroy) {
        cake->canDestroy = false;
        cake->Durability(cake->Durability() - 1);
        if (cake->Durability() < 1) {
            StartRoutine(PerformPower(bp, std::move(onComplete)));
            return;
        }
    }
    if (onComplete) onComplete();
}

engine::Routine LavaCakePlatePanel::PerformPower(BoardPanel* bp, std::function<void()> onComplete) {
    LevelGuard guard;
    // The weak reference lets the layer go during the pause; bp and origin are used afterwards
    // only if it is still there.
    std::weak_ptr<Layer> weak = bp->weak_from_this();
    Board* origin = bp->Owner();
    co_await engine::WaitRealSeconds(0.5);
    if (!guard.Live() || weak.expired() || !origin) co_return;

    LavaCake* cake = CakeView(bp);
    if (cake) cake->Durability(INIT_DURABILITY);
    GameManager* gm = GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    // The colour is settled once, before the filtering, because IsCandidate compares against it
    // and all converted cells share it.
    int color = level ? level->blockSpreaderGenerateColor : 0;
    if (color == kRandomColor && gm) color = gm->GetRandomColorIndex(-1);

    std::vector<Board*> candidates;
    if (gm)
        for (Board* bd : gm->Boards())
            if (IsCandidate(*bd, *origin, color)) candidates.push_back(bd);
    std::vector<Board*> targets;
    // ExecuteForEachRandomIndex asserts when the end lies below the beginning, so an empty list
    // must not reach it.
    if (!candidates.empty()) {
        // The upper bound is exclusive, as the index draw in ExecuteForEachRandomIndex relies on,
        // so this asks for 3 or 4 targets; with only 2 candidates it takes 2.
        const size_t n = std::min<size_t>(engine::UniformRandom::Range(3, 5), candidates.size());
        ExecuteForEachRandomIndex(0, static_cast<int>(candidates.size()) - 1, [&](int i) {
            targets.push_back(candidates[static_cast<size_t>(i)]);
            return targets.size() < n;
        });
    }
    PieceDefinition* spreader =
        gm && level ? gm->GetPieceDefinition(level->blockSpreaderGeneratePiece) : nullptr;
    // Without a definition nothing flies or changes, but the waits still run and onComplete is
    // still called.
    if (!spreader && !targets.empty()) {
        Debugger::Assert(false, "LavaCakePlatePanel.PerformPower : the spreader piece " +
                                    std::to_string(level ? level->blockSpreaderGeneratePiece : -1) +
                                    " is not registered; nothing is converted.");
        targets.clear();
    }

    // One flying piece per target, from the cake to its cell.
    engine::Transform* parent = cake ? cake->transform().parent() : nullptr;
    std::vector<engine::Ref<engine::GameObject>> flyers;
    for (Board* target : targets) {
        engine::GameObject* fly = LSPool::GetItem("NormalPieceFlyingEffect", parent);
        // Stored even when the pool gave nothing, which keeps flyers[i] paired with targets[i] for
        // the landing loop.
        flyers.emplace_back(fly);
        if (!fly) continue;
        SLFUtils::autoScaleRatio(fly, 1);
        // Read after autoScaleRatio, so the swell and the return are relative to the adjusted
        // size.
        const engine::Vector3 s = fly->transform().localScale();
        fly->transform().SetPosition(origin->Position());
        engine::Vector3 local = fly->transform().localPosition();
        local.z = -5;
        fly->transform().SetLocalPosition(local);
        const engine::Vector3 to = target->Position();
        // The swell takes 0.2 s, then the move and the shrink run together for 0.65 s. The flight
        // thus ends at 0.85 s, the sum of the 0.65 s and 0.2 s waits that follow.
        auto seq = engine::tween::NewSequence();
        seq->Insert(0,
                    engine::tween::Scale(fly->transform(), s * kSwell, 0.2f)->SetEase(engine::Ease::Linear));
        seq->Insert(
            0.2f,
            engine::tween::Move(fly->transform(), {to.x, to.y, 0}, 0.65f)->SetEase(engine::Ease::OutCirc));
        seq->Insert(0.2f, engine::tween::Scale(fly->transform(), s, 0.65f)->SetEase(engine::Ease::Linear));
    }
    // A level that has gone still gets its flying pieces back.
    auto giveBack = [&flyers] {
        for (auto& fly : flyers)
            if (engine::GameObject* go = fly.get_if()) LSPool::Abandon(go);
    };
    co_await engine::WaitRealSeconds(0.65);
    if (!guard.Live()) {
        giveBack();
        co_return;
    }

    for (Board* target : targets) {
        GamePiece* piece = target->Piece();
        ::Block* block = piece ? piece->Block() : nullptr;
        engine::SpriteRenderer* sr = block ? block->GetCurrentSpriteRenderer() : nullptr;
        if (!sr) continue;
        engine::Ref<engine::SpriteRenderer> held(sr);
        // The old piece fades during the last 0.2 s of the flight. White is restored afterwards so
        // the renderer does not stay transparent, and the held reference skips one that has gone.
        engine::tween::Fade(*sr, 0.f, 0.2f)->OnComplete([held] {
            if (engine::SpriteRenderer* r = held.get_if()) r->SetColor(engine::Color::white);
        });
    }
    co_await engine::WaitRealSeconds(0.2);
    if (!guard.Live()) {
        giveBack();
        co_return;
    }

    for (size_t i = 0; i < targets.size(); ++i) {
        Board* target = targets[i];
        if (engine::GameObject* fly = flyers[i].get_if()) {
            const engine::Vector3 at = fly->transform().position();
            if (EffectManager* effects = EffectManager::ins.get_if())
                effects->CrashNormalBlock({at.x, at.y, 0}, kFlashColor, BLOCK_EFFECT_TYPE::PIECE_N_GLOW);
            LSPool::Abandon(fly);
        }
        // A cell that was hit or emptied meanwhile keeps what it has: resetting it would undo its
        // pending destroy.
        if (target->IsStable() && HoldsNormalPiece(*target) && target->Piece()->IsStable())
            target->ResetPiece(spreader, color);
    }
    co_await engine::WaitRealSeconds(0.5);
    // The landing loop has already returned the flyers, so this exit needs no giveBack.
    if (!guard.Live()) co_return;
    if (onComplete) onComplete();
}

// Text that is not an object, or an Index that is missing or not an integer, leaves Index at 0.
LavaCakePlatePanel::Info LavaCakePlatePanel::Info::Parse(const std::string& text) {
    Info info;
    if (auto json = engine::json::Parse(text); json && json->is_object())
        if (auto i = json->find("Index"); i != json->end() && i->is_number_integer()) info.Index = i->get<int>();
    return info;
}

std::string LavaCakePlatePanel::Info::ToText() const {
    engine::json::Writer out;
    out.Field("Index", Index);
    return out.Text();
}

// Draws a position in the list of remaining indices and erases it, so none repeats. For 0..3,
// drawing position 2 yields 2 and leaves 0, 1, 3; position 2 then yields 3.
void LavaCakePlatePanel::ExecuteForEachRandomIndex(int beginIndex, int endIndex,
                                                   const std::function<bool(int)>& action) {
    Debugger::Assert(beginIndex >= 0 && endIndex >= beginIndex,
                     "ExecuteOfEachRandomIndex - Index bigger than zero. Begin index bigger than end index.");
    std::vector<int> left;
    for (int i = beginIndex; i <= endIndex; ++i) left.push_back(i);
    while (!left.empty()) {
        const int at = engine::UniformRandom::Range(0, static_cast<int>(left.size()));
        const int index = left[static_cast<size_t>(at)];
        left.erase(left.begin() + at);
        if (!action(index)) return;
    }
}
