#pragma once
// The chocolate caramel's view: one look, no colour children; its animator plays "make" when a
// snowman is being made next to it.
#include <string>

#include "board/Block.h"
#include "engine/render/Animator.h"

class ChocolateCaramel : public Block {
  public:
    engine::Animator* animator = nullptr;

    int ChildCount() const override { return 0; }
    void Init() override;
    void ReScale() override {}
    void ShowCreateAnimation();

    std::string TypeName() const override { return "ChocolateCaramel"; }
};
