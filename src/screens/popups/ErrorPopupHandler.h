#pragma once
// "ErrorPopup": the store cannot be reached. Its texts are its own; Close and the back key close it.
#include <string>

#include "screenfw/PopupHandler.h"

class ErrorPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "ErrorPopup";

    void OnEscape() override;
    void OnClickClose();

    std::string TypeName() const override { return "ErrorPopupHandler"; }
};
