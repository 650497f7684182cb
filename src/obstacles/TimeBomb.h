#pragma once
// The view of a time bomb: six colour children, a part shared by all colours with the counter
// text, and an animator with the states "idle" and "alert". The counter itself is kept by the
// piece layer, which passes every new value here to be shown; below six moves the bomb warns and
// pulses with each change.
#include <string>

#include "board/Block.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"

class TimeBomb : public Block {
  public:
    static constexpr int kChildCount = 6;
    // The warning and the pulse come on below this many moves.
    static constexpr int kWarningBelow = 6;
    static constexpr int kInitialFallBackTime = 9;
    static constexpr float kDangerScale = 1.2f;
    static constexpr float kDangerHalf = 0.5f;
    static constexpr const char* kCommonRoot = "common";
    static constexpr const char* kLargeExplosion = "BombExplosion_L";
    static constexpr const char* kSmallExplosion = "BombExplosion_S";

    // The time-bomb views enabled now: the generator's count of bombs in play.
    static inline int TotalCount = 0;

    engine::Animator* animator = nullptr;
    engine::TextMesh* timeText = nullptr;
    engine::GameObject* root = nullptr;
    engine::Transform* commonRoot = nullptr;
    bool isWarning = false;
    bool IsMarkedForDestroy = false;

    // The view's instance id followed by "Danger".
    std::string TweenDangerId() const;

    int FallBackTime() const { return fallBackTime; }
    // Shows v (a negative one is reported and shown all the same); warns and pulses below six.
    void FallBackTime(int v);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;
    int ChildCount() const override { return kChildCount; }
    void SetColor(int colorIndex) override;

    void LargeExplosion();
    void SmallExplosion();

    std::string TypeName() const override { return "TimeBomb"; }

  private:
    void Warning(bool on);
    void PlayDanger();
    void Explode(const char* particles);

    int fallBackTime = kInitialFallBackTime;
};
