/*
 * Shows a bomb's counter and turns low values into an alert animation and a scale pulse. New
 * values enter through FallBackTime, which stores and displays them, then drives Warning and
 * PlayDanger. SetColor picks the colour child that pulses together with the common part, so a
 * pulse uses whichever child was chosen last. Enabling and disabling the view keep the shared
 * TotalCount in balance, and disabling also ends the alert and the pulse.
 */
#include "obstacles/TimeBomb.h"

#include <string>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/ParticlePlayer.h"

using Larkspire::Diagnostics::Debugger;

namespace {
// The counter and the ring draw over the colour sprite.
constexpr int kCommonSortingOrder = Block::kSortingOrder + 1;
}  // namespace

// The instance id makes the name unique to this view, so completing the pulse by name leaves other
// bombs' pulses running.
std::string TimeBomb::TweenDangerId() const {
    return std::to_string(gameObject().GetInstanceID()) + "Danger";
}

void TimeBomb::Awake() {
    Block::Awake();
    animator = gameObject().GetComponent<engine::Animator>();
    timeText = gameObject().GetComponentInChildren<engine::TextMesh>(true);
    if (engine::Transform* common = transform().Find(kCommonRoot)) commonRoot = common;
    if (timeText) {
        // The text sits one order above the ring, which itself sits one above the colour sprite,
        // so the number stays readable.
        timeText->sortingLayerName = kSortingLayer;
        timeText->sortingOrder = kCommonSortingOrder + 1;
    }
    if (commonRoot)
        if (auto* ring = commonRoot->gameObject().GetComponent<engine::SpriteRenderer>()) {
            ring->sortingLayerName = kSortingLayer;
            ring->sortingOrder = kCommonSortingOrder;
        }
}

void TimeBomb::OnEnable() {
    ++TotalCount;
}

void TimeBomb::OnDisable() {
    Warning(false);
    --TotalCount;
    // Completing the pulse runs its settle callback, so the view is not left at an enlarged scale.
    engine::TweenManager::Complete(TweenDangerId());
}

// Clears the flag without playing "idle"; the next low value then starts the alert afresh. The
// stored counter is not touched.
void TimeBomb::Reset() {
    Block::Reset();
    IsMarkedForDestroy = false;
    isWarning = false;
}

void TimeBomb::SetColor(int colorIndex) {
    Block::SetColor(colorIndex);
    const bool inRange = colorIndex >= 0 && colorIndex < static_cast<int>(pieceColor.size());
    // An index outside the colour list leaves no root, and the pulse then scales the common part
    // alone.
    root = inRange ? &pieceColor[static_cast<size_t>(colorIndex)]->gameObject() : nullptr;
}

void TimeBomb::FallBackTime(int v) {
    if (v < 0) {
        GameManager* gm = SLFUtils::GM();
        const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
        Debugger::Assert(
            false, "Timebomb.FallBackTime : " + std::to_string(v) +
                       " levelNumber : " + std::to_string(level ? level->GlobalIndex() : 0) +
                       " defaultFallBackTime : " + std::to_string(level ? level->defaultFallBackTime : 0));
    }
    fallBackTime = v;
    if (timeText) timeText->text = std::to_string(v);
    // At 6 the bomb is calm, at 5 it warns. The alert starts once and keeps playing, while the
    // pulse restarts with each low value, even an unchanged one.
    Warning(v < kWarningBelow);
    if (v < kWarningBelow) PlayDanger();
}

void TimeBomb::Warning(bool on) {
    if (on) {
        if (isWarning) return;
        if (animator) animator->Play("alert");
        isWarning = true;
        return;
    }
    if (animator && animator->controller()) animator->Play("idle");
    isWarning = false;
}

void TimeBomb::PlayDanger() {
    const std::string id = TweenDangerId();
    // A pulse still running ends first, so two never pull at the same parts.
    engine::TweenManager::Complete(id);
    auto seq = engine::tween::NewSequence()->SetId(id);
    for (engine::Transform* part : {root ? &root->transform() : nullptr, commonRoot}) {
        if (!part) continue;
        // Both parts grow to 1.2 during the first 0.5 s and return to 1 during the next 0.5 s.
        seq->Insert(0, engine::tween::Scale(*part, kDangerScale, kDangerHalf));
        seq->Insert(kDangerHalf, engine::tween::Scale(*part, 1.f, kDangerHalf));
    }
    // Handles, as the view may be gone when a late kill settles the pulse.
    engine::Ref<engine::GameObject> rootRef(root);
    engine::Ref<engine::GameObject> commonRef(commonRoot ? &commonRoot->gameObject() : nullptr);
    // Writes fixed values, so running it on both completion and kill does no harm.
    auto settle = [rootRef, commonRef] {
        if (engine::GameObject* r = rootRef.get_if()) {
            r->transform().SetLocalPosition({0, 0, 0});
            r->transform().SetLocalScale(engine::Vector3::One());
        }
        if (engine::GameObject* c = commonRef.get_if()) c->transform().SetLocalScale(engine::Vector3::One());
    };
    seq->OnComplete(settle);
    seq->OnKill(settle);
}

void TimeBomb::LargeExplosion() {
    Explode(kLargeExplosion);
}

void TimeBomb::SmallExplosion() {
    Explode(kSmallExplosion);
}

// The particles are optional: when the pool gives none, the sound still plays.
void TimeBomb::Explode(const char* particles) {
    GameManager* gm = SLFUtils::GM();
    auto* player = LSPool::GetItem<::ParticlePlayer>(particles, gm ? &gm->transform() : nullptr);
    if (player) {
        engine::Vector3 at = transform().position();
        at.z -= 1;
        player->transform().SetPosition(at);
        player->Play();
    }
    OrvModule::LSSound::LSSoundHelper::Play("timebomb_explode", false, 1);
}
