#pragma once
// "QuitPopup": the quit-level confirmation. Result: the int of EXIT_TYPE; the back key resumes.
#include <string>

#include "screenfw/PopupHandler.h"

class QuitPopupHandler : public PopupHandler {
  public:
    enum class EXIT_TYPE { RESUME = 0, QUIT = 1 };
    static inline const std::string NAME = "QuitPopup";

    void OnEscape() override;
    void OnClickQuit();
    void OnClickClose();

    std::string TypeName() const override { return "QuitPopupHandler"; }
};
