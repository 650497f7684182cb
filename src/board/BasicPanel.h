#pragma once
// The ordinary floor: holds, drops, refills, matches and swaps pieces, and is never hurt itself.
#include "board/OpenPanel.h"

class BasicPanel : public OpenPanel {
  public:
    std::string TypeName() const override { return "BasicPanel"; }
};
