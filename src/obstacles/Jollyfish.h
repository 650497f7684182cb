#pragma once
// The jollyfish view: one look whatever colour it is given. Every enabled jollyfish view, of
// either kind, counts toward the live total the jollyfish generators read.
#include <string>

#include "board/Block.h"

class Jollyfish : public Block {
  public:
    static inline int TotalCount = 0;

    void OnEnable() override;
    void OnDisable() override;
    void SetColor(int colorIndex) override;

    std::string TypeName() const override { return "Jollyfish"; }
};
