#pragma once
// "ExitPopup": the exit-game confirmation. Exit ends the run (the engine's quit: preferences are
// saved on the way out); Close and the back key close the popup.
#include <string>

#include "screenfw/PopupHandler.h"

class ExitPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "ExitPopup";

    void OnEscape() override;
    void OnClickExit();
    void OnClickClose();

    std::string TypeName() const override { return "ExitPopupHandler"; }
};
