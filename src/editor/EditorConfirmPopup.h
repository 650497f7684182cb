#pragma once
// "EditorConfirmPopup": the editor's yes/no question (parameter: the question's text). "Yes"
// closes it with "yes", "No" and the back key with "no".
#include <string>

#include "screenfw/PopupHandler.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class EditorConfirmPopup : public PopupHandler {
  public:
    static inline const std::string NAME = "EditorConfirmPopup";

    engine::Ref<engine::Text> question;

    // Adds the popup under the popup parent.
    static EditorConfirmPopup* Build(engine::Transform& popups);

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickYes();
    void OnClickNo();

    std::string TypeName() const override { return "EditorConfirmPopup"; }
};
