#pragma once
// "StarChestPopup" (a placeholder card for now). Parameter: the int of TYPE.
#include "screens/popups/PlaceholderPopup.h"

class StarChestPopupHandler : public PlaceholderPopup {
  public:
    enum class TYPE { INCOMPLETE = 0, COMPLETE = 1 };
    static constexpr const char* NAME = "StarChestPopup";

    std::string TypeName() const override { return "StarChestPopupHandler"; }
};
