#pragma once
// "AlertPopup": the purchase alert. Parameter: the int of POPUP_ENTER; PURCHASE_SUCCESS sets the
// thank-you texts, any other value leaves the texts as they are. Close and the back key close it.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Text;
}

class AlertPopupHandler : public PopupHandler {
  public:
    enum class POPUP_ENTER { PURCHASE_SUCCESS = 0, PURCHASE_FAIL = 1 };
    static inline const std::string NAME = "AlertPopup";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickClose();

    std::string TypeName() const override { return "AlertPopupHandler"; }
};
