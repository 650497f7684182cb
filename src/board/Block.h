#pragma once
// The view of a piece: one child sprite per colour index, in colour order, sharing this view's own
// copy of the "twinkle" material. Piece kinds with special looks derive from it and override the
// virtual operations; the base gives the default behaviour.
//
// Every completion handed to a Block's animations runs exactly once: when its tween ends, and also
// when the tween is killed early (a release, a kill by target), so a cell waiting on it never
// stays unstable.
#include <functional>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "board/Entity.h"
#include "board/PieceTracker.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

class Block : public Entity {
  public:
    static constexpr const char* kMaterialName = "twinkle";
    static constexpr const char* kFlashProperty = "_FlashAmount";
    static constexpr const char* kSortingLayer = "GameBoard";
    static constexpr int kSortingOrder = 4;
    static constexpr const char* kSuggestId = "block_suggest";

    // Set in the view template: a shinable piece's colour sprites are tinted grey, not white.
    bool isShinable = false;
    PieceTracker* PT = nullptr;
    // Entry i shows colour index i; one per child, in child order.
    std::vector<engine::SpriteRenderer*> pieceColor;
    engine::MaterialPtr sharedMaterial;

    // Caches the transform, takes the material copy, makes sure of tracker and collider, drops
    // a rigid body, then Init().
    void Awake() override;

    // Virtual operations, in slot order after the recycler's.
    void Release() override;
    void Reset() override;
    virtual int ChildCount() const;
    virtual void Init();
    virtual void SetColor(int colorIndex);
    virtual engine::SpritePtr GetCurrentSprite() const;
    virtual engine::SpritePtr GetSprite(int colorIndex) const;
    virtual void ReScale() {}
    virtual void UpdatePiece(const std::string& /*json*/) {}

    engine::SpriteRenderer* GetCurrentSpriteRenderer() const;
    void SetPosition(engine::Vector3 position);
    void MoveLocalPosition(engine::Vector3 offset);
    void SetScale(engine::Vector3 scale);

    // A linear move to a world position; the tween is returned so the caller can adjust it.
    engine::tween::Vector3Tween Move(engine::Vector3 targetPosition, float duration,
                                     std::function<void()> callback);
    // There and back again, each way `dur` seconds.
    engine::SequencePtr Swap(engine::Vector3 targetPos, float dur, std::function<void()> callback);
    // A knock: out to newPosition and back, with id = instance id + 1.
    engine::SequencePtr Shock(engine::Vector3 newPosition, float duration, float delay);
    engine::tween::Vector3Tween ScaleUp(engine::Vector3 targetScale, float duration,
                                        std::function<void()> callback, engine::Ease easeType);
    engine::tween::Vector3Tween ScaleUp(engine::Vector3 targetScale, float duration, engine::Ease easeType) {
        return ScaleUp(targetScale, duration, nullptr, easeType);
    }
    // Shrinks and grows back; the wait of a colour change.
    engine::SequencePtr IdleScale(std::function<void()> callback);
    // The highlight of a pressed piece.
    void SelectBlock(bool isSelect);
    // The endless hint animation; killing it restores the flash and the local position.
    engine::SequencePtr SuggestTween(engine::Vector3 originScale, SLF_DIRECTION direction);
    // Visible outside masks while falling or passing a portal.
    void SetMaskLayer(bool isMask);

    std::string TypeName() const override { return "Block"; }

  private:
    void KillTransformTweens();
};
