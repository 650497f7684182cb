#pragma once
// The ice pop's piece view: it counts the ice pops on the board while it is enabled.
#include <string>

#include "board/Block.h"

class IcePop : public Block {
  public:
    static inline int TotalCount = 0;

    void OnEnable() override;
    void OnDisable() override;

    std::string TypeName() const override { return "IcePop"; }
};
