/*
 * Drives the visible body of a board piece: one child sprite per colour, of which SetColor leaves
 * one active, plus the tweens that move, scale and flash it. Awake fetches the material, tracker
 * and collider and then has Init fill pieceColor, the list that the colour, sprite and mask
 * methods work on. Release and Reset form a pair that switches the block off and back on for
 * another use, and both stop the tweens tied to its transform. The child renderers share one
 * material, so a flash value written through one of them applies to the others too.
 */
#include "board/Block.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "specials/MaterialManager.h"

namespace {

// Wraps a completion so it runs once, from whichever of the tween's endings comes first.
struct Once {
    // Shared between copies: the complete and kill handlers each hold a Once, and the first to run
    // empties the function for both.
    std::shared_ptr<std::function<void()>> call;
    explicit Once(std::function<void()> f)
        : call(f ? std::make_shared<std::function<void()>>(std::move(f)) : nullptr) {}
    void operator()() const {
        if (!call || !*call) return;
        // Taken out and cleared before the call, so a callback that itself ends the tween finds
        // nothing left to run a second time.
        auto f = std::move(*call);
        *call = nullptr;
        f();
    }
};

// The callback also runs when the tween is killed halfway, so code waiting on a move isn't left
// hanging; it must not assume that the target was reached. An empty callback leaves the tween's
// handlers untouched.
template <typename T>
std::shared_ptr<T> WithCompletion(std::shared_ptr<T> tween, std::function<void()> callback) {
    if (!callback) return tween;
    Once once(std::move(callback));
    tween->OnComplete(once);
    tween->OnKill(once);
    return tween;
}

constexpr engine::Color kShinableTint{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void Block::Awake() {
    Entity::Awake();
    // Must come before Init, which hands this material to the renderers. It is null when there is
    // no MaterialManager.
    sharedMaterial =
        MaterialManager::Instance() ? MaterialManager::Instance()->GetNewMaterial(kMaterialName) : nullptr;
    PT = gameObject().GetOrAddComponent<PieceTracker>();
    BC = gameObject().GetOrAddComponent<engine::BoxCollider>();
    Init();
}

void Block::KillTransformTweens() {
    engine::TweenManager::Kill(engine::TweenId(&transform()));
}

void Block::Release() {
    Entity::Release();
    if (PT) PT->SetEnabled(false);
    if (BC) BC->SetEnabled(false);
    KillTransformTweens();
}

// Leaves every colour child active, so SetColor has to follow to show a single one; until then
// GetCurrentSpriteRenderer returns the first child.
void Block::Reset() {
    Entity::Reset();
    if (PT) PT->SetEnabled(true);
    if (BC) BC->SetEnabled(true);
    for (auto* sr : pieceColor) {
        sr->gameObject().SetActive(true);
        sr->sortingOrder = kSortingOrder;
        sr->maskInteraction = engine::SpriteMaskInteraction::None;
        sr->SetColor(isShinable ? kShinableTint : engine::Color::white);
    }
    KillTransformTweens();
}

int Block::ChildCount() const {
    return transform().childCount();
}

// Child order defines the colour index. Once the list is filled, further calls do nothing, so
// children added later are not picked up.
void Block::Init() {
    if (!pieceColor.empty()) return;
    int count = ChildCount();
    for (int i = 0; i < count; ++i) {
        engine::Transform* child = transform().GetChild(i);
        // A child without a renderer still holds its colour's place.
        auto* sr = child->gameObject().GetOrAddComponent<engine::SpriteRenderer>();
        sr->SetSharedMaterial(sharedMaterial);
        sr->sortingLayerName = kSortingLayer;
        sr->sortingOrder = kSortingOrder;
        pieceColor.push_back(sr);
    }
}

// An index outside the list hides all children, for example -1, and GetCurrentSpriteRenderer then
// returns null.
void Block::SetColor(int colorIndex) {
    for (size_t i = 0; i < pieceColor.size(); ++i)
        pieceColor[i]->gameObject().SetActive(static_cast<int>(i) == colorIndex);
}

engine::SpriteRenderer* Block::GetCurrentSpriteRenderer() const {
    for (auto* sr : pieceColor)
        if (sr->gameObject().activeSelf()) return sr;
    return nullptr;
}

engine::SpritePtr Block::GetCurrentSprite() const {
    auto* sr = GetCurrentSpriteRenderer();
    return sr ? sr->sprite() : nullptr;
}

// Clamps where SetColor would hide: with six children, 9 gives the sprite of child 5 and -1 that
// of child 0.
engine::SpritePtr Block::GetSprite(int colorIndex) const {
    if (pieceColor.empty()) return nullptr;
    int last = static_cast<int>(pieceColor.size()) - 1;
    return pieceColor[std::clamp(colorIndex, 0, last)]->sprite();
}

void Block::SetPosition(engine::Vector3 position) {
    transform().SetPosition(position);
}

// The offset is added to the world position, whatever the parent's rotation or scale.
void Block::MoveLocalPosition(engine::Vector3 offset) {
    transform().SetPosition(transform().position() + offset);
}

void Block::SetScale(engine::Vector3 scale) {
    transform().SetLocalScale(scale);
}

engine::tween::Vector3Tween Block::Move(engine::Vector3 targetPosition, float duration,
                                        std::function<void()> callback) {
    auto t = engine::tween::Move(transform(), targetPosition, duration)->SetEase(engine::Ease::Linear);
    return WithCompletion(t, std::move(callback));
}

engine::SequencePtr Block::Swap(engine::Vector3 targetPos, float dur, std::function<void()> callback) {
    engine::Vector3 origin = transform().position();
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::Move(transform(), targetPos, dur)->SetEase(engine::Ease::Linear));
    seq->Append(engine::tween::Move(transform(), origin, dur)->SetEase(engine::Ease::Linear));
    return WithCompletion(seq, std::move(callback));
}

// A quick push out and a slow return: a duration of 0.5 gives 0.1 s out and 0.4 s back, after the
// delay. The return point is read now, not when the delay ends, so the block should be at rest
// when this is called.
engine::SequencePtr Block::Shock(engine::Vector3 newPosition, float duration, float delay) {
    engine::Vector3 origin = transform().position();
    auto seq = engine::tween::NewSequence();
    seq->SetId(gameObject().GetInstanceID() + 1);
    seq->AppendInterval(delay);
    seq->Append(
        engine::tween::Move(transform(), newPosition, duration * 0.2f)->SetEase(engine::Ease::OutCubic));
    seq->Append(engine::tween::Move(transform(), origin, duration * 0.8f)->SetEase(engine::Ease::InCubic));
    return seq;
}

engine::tween::Vector3Tween Block::ScaleUp(engine::Vector3 targetScale, float duration,
                                           std::function<void()> callback, engine::Ease easeType) {
    auto t = engine::tween::Scale(transform(), targetScale, duration)->SetEase(easeType);
    return WithCompletion(t, std::move(callback));
}

engine::SequencePtr Block::IdleScale(std::function<void()> callback) {
    engine::Vector3 scale = transform().localScale();
    auto seq = engine::tween::NewSequence();
    seq->Insert(0, engine::tween::Scale(transform(), engine::Vector3{0.01f, 0.01f, 0.01f}, 0.3f)
                       ->SetEase(engine::Ease::Linear));
    seq->Insert(0, engine::tween::Scale(transform(), scale, 0.3f)->SetEase(engine::Ease::Linear));
    return WithCompletion(seq, std::move(callback));
}

void Block::SelectBlock(bool isSelect) {
    auto* sr = GetCurrentSpriteRenderer();
    if (!sr || !sr->sharedMaterial()) return;
    sr->sharedMaterial()->SetFloat(kFlashProperty, isSelect ? 0.5f : 0.f);
}

// Hint animation that loops until killed: one second of flash, pulse and nudge in parallel
// quarter-second steps, then a second of rest. Its ending is handled by OnKill alone, because an
// endless loop doesn't complete.
engine::SequencePtr Block::SuggestTween(engine::Vector3 originScale, SLF_DIRECTION direction) {
    auto* sr = GetCurrentSpriteRenderer();
    engine::MaterialPtr material = sr ? sr->sharedMaterial() : nullptr;
    engine::Transform& t = transform();
    engine::Vector3 local = t.localPosition();

    auto seq = engine::tween::NewSequence();
    seq->SetId(kSuggestId);
    seq->SetLoops(-1, engine::LoopType::Restart);

    // 1. Flash: 0.3, 0, 0.3, 0, a quarter second each, each from 0.
    for (int i = 0; i < 4; ++i) {
        float to = static_cast<float>((i + 1) % 2) * 0.3f;
        auto flash = engine::tween::To(
            engine::TweenId(material.get()), [] { return 0.f; },
            [material](float v) {
                if (material) material->SetFloat(kFlashProperty, v);
            },
            to, 0.25f);
        seq->Insert(0.25f * static_cast<float>(i), flash->SetEase(engine::Ease::Linear));
    }
    // 2. Pulse.
    engine::Vector3 big = originScale * 1.08f;
    // Even steps grow and odd ones return, so the pulse ends at originScale and the next loop
    // starts without a jump.
    for (int i = 0; i < 4; ++i)
        seq->Insert(0.25f * static_cast<float>(i),
                    engine::tween::Scale(t, i % 2 == 0 ? big : originScale, 0.25f));
    // 3. Nudge toward the partner cell.
    if (direction != SLF_DIRECTION::NONE) {
        engine::Vector3 offset;
        switch (direction) {
            case SLF_DIRECTION::RIGHT:
                offset = {0.15f, 0, 0};
                break;
            case SLF_DIRECTION::LEFT:
                offset = {-0.15f, 0, 0};
                break;
            case SLF_DIRECTION::DOWN:
                offset = {0, -0.2f, 0};
                break;
            default:
                offset = {0, 0.2f, 0};
                break;
        }
        for (int i = 0; i < 4; ++i)
            seq->Insert(0.25f * static_cast<float>(i),
                        engine::tween::LocalMove(t, i % 2 == 0 ? local + offset : local, 0.25f));
    }
    // 4. A rest before the next loop.
    seq->AppendInterval(1.f);

    // The sequence may outlive the block's object, so the kill handler goes through this reference
    // and skips the move if the object is gone.
    engine::Ref<engine::GameObject> self(&gameObject());
    bool nudges = direction != SLF_DIRECTION::NONE;
    // Undoes a flash or nudge cut off midway. The position is restored only if this tween moved
    // it, so a hint without direction doesn't override another move.
    seq->OnKill([material, self, local, nudges] {
        if (material) material->SetFloat(kFlashProperty, 0.f);
        if (nudges)
            if (auto* go = self.get_if()) go->transform().SetLocalPosition(local);
    });
    return seq;
}

// Covers hidden colours as well, so a later SetColor keeps the mask setting.
void Block::SetMaskLayer(bool isMask) {
    for (auto* sr : pieceColor)
        sr->maskInteraction =
            isMask ? engine::SpriteMaskInteraction::VisibleOutsideMask : engine::SpriteMaskInteraction::None;
}
