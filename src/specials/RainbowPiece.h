#pragma once
// The rainbow piece's view: one sprite for every colour and an animator whose states follow the
// piece's life (idle, appear, the sweep's match poses, disappear). And the pooled effect of
// rainbow + rainbow, played along the pair's axis.
#include <array>
#include <string>

#include "board/Block.h"
#include "modules/pool/LSRecycler.h"

namespace engine {
class Animator;
}

class RainbowPiece : public Block {
  public:
    enum class STATE : int {
        IDLE = 0,
        APPEAR = 1,
        MATCH = 2,
        DISAPPEAR = 3,
        MATCH_IDLE = 4,
        MATCH_SPECIAL = 5
    };
    static const std::array<const char*, 6> kAnimationNames;

    // Plays the state's animation; without an animator nothing moves.
    void ShowAnimation(STATE state);
    // The state whose animation was asked last.
    STATE Shown() const { return shown; }

    int ChildCount() const override { return 1; }
    // Every colour looks the same: the one sprite, idling.
    void SetColor(int colorIndex) override;

    std::string TypeName() const override { return "RainbowPiece"; }

  private:
    engine::Animator* animator = nullptr;
    STATE shown = STATE::IDLE;
};

class RainbowTwoEffect : public LSRecycler {
  public:
    void Awake() override;
    void PlayAnimation(const std::string& name);

    std::string TypeName() const override { return "RainbowTwoEffect"; }

  private:
    engine::Animator* animator = nullptr;
};
