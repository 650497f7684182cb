/*
 * Draws the jam jar and plays its burst. JamJar holds how many pieces are still to come:
 * ChangePanelInfo sets it to capacity, and SetSprite turns the current number into visible jewels,
 * so it must be called after each change of Durability. JamJarPanel::PerformPower is a routine
 * that hides the case, waits, sends a pooled fragment and a delayed hit to each matching piece,
 * waits for the flight, gives the fragments back and then reports completion.
 */
#include "obstacles/JamJarPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr float kFragmentZ = -40.f;
constexpr float kRise = 2.6f;
constexpr float kJewelEffectSeconds = 0.5f;
constexpr float kJewelPopSeconds = 0.3f;

// A colour the jar's sprite lists have; another is asserted once per caller.
bool KnownColor(int colorIndex, size_t count, const char* where) {
    // The assertion does not replace the test: callers must check the result before they index a
    // sprite list.
    const bool ok = colorIndex >= 0 && static_cast<size_t>(colorIndex) < count;
    Debugger::Assert(ok, std::string(where) + " : colour " + std::to_string(colorIndex) + " has no sprite.");
    return ok;
}

void Show(engine::SpriteRenderer* sr, bool shown) {
    if (sr) sr->gameObject().SetActive(shown);
}

engine::SpriteRenderer* RendererOf(engine::Transform* t) {
    return t ? t->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

// Turns the direction into degrees for a sprite that points up at zero rotation. A target straight
// above gives 90 + 270 = 360, which is no turn; one to the right gives 0 + 270 = 270, a quarter
// turn clockwise.
float JamJarPanel::GetAngle(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 57.295776f + 270.f;
}

engine::Routine JamJarPanel::PerformPower(BoardPanel* bp, std::function<void()> onComplete) {
    LevelGuard guard;
    // Taken before the first wait, because bp is a raw pointer and its layer may be gone when the
    // routine resumes. After the wait, bp may be used only once this has been found unexpired.
    std::weak_ptr<Layer> weak = bp ? bp->weak_from_this() : std::weak_ptr<Layer>();
    Board* jar = bp ? bp->Owner() : nullptr;
    if (auto* view = bp ? dynamic_cast<JamJar*>(bp->GetPanel()) : nullptr) view->ShowBlast();
    co_await engine::WaitSeconds(kBlastWait);
    if (!guard.Live()) co_return;
    // The jar's layer went meanwhile: nothing bursts, but the step waiting on the burst goes on.
    if (weak.expired() || !jar) {
        if (onComplete) onComplete();
        co_return;
    }

    const engine::Vector3 at = jar->Position();
    const int color = bp->ColorIndex();
    std::vector<engine::Ref<engine::GameObject>> fragments;
    if (GameManager* gm = GM())
        for (Board* target : gm->Boards()) {
            // IsFilled comes first because an empty cell may have no piece to ask.
            if (!target->IsFilled() || !target->Piece()->IsMatchable() || target->ColorIndex() != color)
                continue;
            auto* fragment =
                LSPool::GetItem<Fragments>(Fragments::kTemplate, static_cast<engine::Transform*>(nullptr));
            // Only the visuals depend on the pool: a piece that gets no fragment is still hit.
            if (fragment) {
                fragments.emplace_back(&fragment->gameObject());
                fragment->SetSprite(color);
                // The same sideways offset is used for the start and the top, so each fragment
                // rises straight up while the fragments of one burst are spread out.
                const float r = engine::UniformRandom::Range(-0.5f, 0.5f);
                engine::Transform& t = fragment->transform();
                t.SetPosition({at.x + r, at.y + 0.1f, kFragmentZ});
                t.SetLocalEulerAngles({0, 0, 0});
                const engine::Vector3 top{at.x + r, at.y + kRise, kFragmentZ};
                const engine::Vector3 to = target->Position();
                // The fragment rises until 0.3 s, then starts to turn, and flies from 0.5 s to 1.0
                // s. That end has to agree with kFlightSeconds, which times the hit and the
                // clean-up.
                auto seq = engine::tween::NewSequence();
                seq->Insert(0, engine::tween::Move(t, top, 0.3f));
                seq->Insert(0.3f, engine::tween::Rotate(t, GetAngle(top, to), 0.8f));
                seq->Insert(0.5f, engine::tween::Move(t, {to.x, to.y, kFragmentZ}, 0.5f));
            }
            // The hit lands as the fragment arrives.
            target->Hit(false, true, kFlightSeconds, false, nullptr, false, -1, nullptr);
        }
    OrvModule::LSSound::LSSoundHelper::Play("combo1");
    co_await engine::WaitSeconds(kFlightSeconds);
    // This comes before the level check, so the fragments go back to the pool even if the level
    // ended during the flight. The references skip any fragment destroyed meanwhile.
    for (auto& fragment : fragments)
        if (engine::GameObject* go = fragment.get_if()) LSPool::Abandon(go);
    if (!guard.Live()) co_return;
    if (onComplete) onComplete();
}

void JamJar::Init() {
    jewelCase = engine::Ref<engine::SpriteRenderer>(RendererOf(transform().Find("jewelCase")));
    jewels.clear();
    // A jewel child that is not found still takes an entry, so index j keeps meaning the child
    // named "jewel" plus j.
    for (int j = 0; j < kCapacity; ++j)
        jewels.emplace_back(RendererOf(transform().Find("jewel" + std::to_string(j))));
    engine::Transform* blastAt = transform().Find("blast");
    blast = blastAt ? blastAt->gameObject().ref() : engine::Ref<engine::GameObject>();
    blasts.clear();
    if (blastAt)
        for (int i = 0; i < blastAt->childCount(); ++i) blasts.emplace_back(RendererOf(blastAt->GetChild(i)));
}

void JamJar::Durability(int value) {
    // Values below zero are stored as 0, which the jar step reads as full.
    if (value != durability) durability = std::max(0, value);
}

void JamJar::SetSprite() {
    // With a capacity of 3, durability 3 shows no jewels, 1 shows two and 0 shows all three.
    const int shown = std::max(0, kCapacity - durability);
    for (size_t j = 0; j < jewels.size(); ++j) {
        engine::SpriteRenderer* sr = jewels[j].get_if();
        if (!sr) continue;
        if (static_cast<int>(j) >= shown) {
            Show(sr, false);
            continue;
        }
        // A jewel already showing is left alone, so its effect and pop play once and not on each
        // refresh.
        if (sr->gameObject().activeSelf()) continue;
        engine::Transform& t = sr->transform();
        if (EffectManager* effects = EffectManager::ins.get_if())
            effects->ShowEffect(t.position(), kJewelEffect, kJewelEffectSeconds);
        Show(sr, true);
        t.SetLocalScale({0, 0, 0});
        engine::tween::Scale(t, engine::Vector3{1, 1, 1}, kJewelPopSeconds)->SetEase(engine::Ease::OutBounce);
    }
}

// The durability argument is ignored: a jar starts with its full capacity still to take.
void JamJar::ChangePanelInfo(int color, int) {
    colorIndex = color;
    durability = kCapacity;
    // A colour the sprites lack leaves the jar blank rather than reading past its lists.
    const bool known = KnownColor(color, JewelCaseResources.size(), "JamJar.ChangePanelInfo");
    if (engine::SpriteRenderer* sr = jewelCase.get_if()) {
        Show(sr, known);
        if (known) sr->SetSprite(engine::Sprites::FindOrPlaceholder(JewelCaseResources[color]));
    }
    for (auto& jewel : jewels)
        if (engine::SpriteRenderer* sr = jewel.get_if()) {
            if (known) sr->SetSprite(engine::Sprites::FindOrPlaceholder(JewelResources[color]));
            // Hidden jewels are what SetSprite treats as new, so hiding them here lets each one
            // pop in again when the view is reused.
            Show(sr, false);
        }
    if (engine::GameObject* go = blast.get_if()) {
        go->SetActive(false);
        go->transform().SetLocalPosition({0, 0, -2});
    }
    for (auto& piece : blasts)
        if (engine::SpriteRenderer* sr = piece.get_if())
            sr->SetSprite(known ? engine::Sprites::FindOrPlaceholder(blastSpriteResources[color]) : nullptr);
    if (known) SetSprite();
}

void JamJar::ShowBlast() {
    Show(jewelCase.get_if(), false);
}

void Fragments::Awake() {
    // A renderer that is already set is kept; the children are searched only when there is none.
    if (!sprite)
        sprite = engine::Ref<engine::SpriteRenderer>(
            gameObject().GetComponentInChildren<engine::SpriteRenderer>(true));
}

void Fragments::SetSprite(int colorIndex) {
    engine::SpriteRenderer* sr = sprite.get_if();
    if (!sr) return;
    const bool known = KnownColor(colorIndex, sprites.size(), "Fragments.SetSprite");
    // Fragments are reused from a pool, so an unknown colour has to clear the sprite or the colour
    // of an earlier burst would stay.
    sr->SetSprite(known ? engine::Sprites::FindOrPlaceholder(sprites[colorIndex]) : nullptr);
}
