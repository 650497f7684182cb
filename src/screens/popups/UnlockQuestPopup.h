#pragma once
// "UnlockQuestPopup": the notice that quests are open. Result: "quest" or "close" (also the back key).
#include <string>

#include "screenfw/PopupHandler.h"

class UnlockQuestPopup : public PopupHandler {
  public:
    static inline const std::string NAME = "UnlockQuestPopup";

    void OnEscape() override;
    void OnClickQuest();
    void OnClickClose();

    std::string TypeName() const override { return "UnlockQuestPopup"; }
};
