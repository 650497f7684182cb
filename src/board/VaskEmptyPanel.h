#pragma once
// The view class of the empty panel's template; it changes nothing of Panel.
#include <string>

#include "board/Panel.h"

class VaskEmptyPanel : public Panel {
  public:
    std::string TypeName() const override { return "VaskEmptyPanel"; }
};
