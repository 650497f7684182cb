#pragma once
// The mystery piece's view: it counts the mystery pieces on the board while it is enabled, the
// number their generator compares with its minimum and maximum.
#include <string>

#include "board/Block.h"

class Mystery : public Block {
  public:
    static inline int TotalCount = 0;

    void OnEnable() override;
    void OnDisable() override;

    std::string TypeName() const override { return "Mystery"; }
};
