#pragma once
// "QuestPopup": asks to confirm changing the running quest or giving it up. Parameter:
// [ENTER_TYPE, the card's QuestInfo as an object]; result: an EXIT_TYPE as int.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct QuestInfo;

class QuestPopupHandler : public PopupHandler {
  public:
    enum class ENTER_TYPE { CHANGE = 0, GIVE_UP = 1 };
    enum class EXIT_TYPE { CANCEL = 0, CHANGE = 1, GIVE_UP = 2 };
    static inline const std::string NAME = "QuestPopup";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> actionButtonText;
    engine::Ref<engine::Text> questType;
    engine::Ref<engine::Text> questExplain;
    engine::Ref<engine::Image> icon;
    EXIT_TYPE exitType = EXIT_TYPE::CANCEL;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickCancel();
    void OnClickActionButton();

    std::string TypeName() const override { return "QuestPopupHandler"; }

  private:
    void SetContents(const QuestInfo& info);
};
