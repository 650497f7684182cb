#pragma once
// The view class of the locked panel's template; it changes nothing of Panel.
#include <string>

#include "board/Panel.h"

class Lock : public Panel {
  public:
    std::string TypeName() const override { return "Lock"; }
};
