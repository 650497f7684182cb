/*
 * Turns a piece state into an animation name and plays it, looking the animator up again as long
 * as none is found. RainbowTwoEffect plays names it is given directly.
 */
#include "specials/RainbowPiece.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

// The order must follow the STATE values, which serve as indexes: MATCH_IDLE is 4 and picks
// "matchIdle".
const std::array<const char*, 6> RainbowPiece::kAnimationNames = {"idle",      "appear",    "match",
                                                                  "disappear", "matchIdle", "matchSpecial"};

void RainbowPiece::ShowAnimation(STATE state) {
    // Recorded before the animator is looked up, so Shown answers the new state even when nothing
    // can play.
    shown = state;
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    if (animator) animator->Play(kAnimationNames[static_cast<size_t>(state)]);
}

void RainbowPiece::SetColor(int) {
    Block::SetColor(0);
    ShowAnimation(STATE::IDLE);
}

void RainbowTwoEffect::Awake() {
    animator = gameObject().GetComponent<engine::Animator>();
}

void RainbowTwoEffect::PlayAnimation(const std::string& name) {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    if (animator) animator->Play(name);
}
