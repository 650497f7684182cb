#pragma once
// "PiggyBankPopup" (a placeholder card for now). Its Close answers the int of EXIT_TYPE CLOSE.
#include "screens/popups/PlaceholderPopup.h"

class PiggyBankPopupHandler : public PlaceholderPopup {
  public:
    enum class EXIT_TYPE { PLAY = 0, CLOSE = 1 };
    static constexpr const char* NAME = "PiggyBankPopup";

    PiggyBankPopupHandler() { closeResult = static_cast<int>(EXIT_TYPE::CLOSE); }
    std::string TypeName() const override { return "PiggyBankPopupHandler"; }
};
