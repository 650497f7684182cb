#pragma once
// "FailPopup": the level is lost. Parameter: {"level": level key, "score": int}. Result:
// ["close", none] or ["replay", [rainbow, line, bomb]]; a replay spends one life first, and with
// no life left "AddHeartPopup" opens instead and this popup stays.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class BoosterWidget;

class FailPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "FailPopup";

    engine::Ref<engine::Text> textTitle;
    std::vector<engine::Ref<engine::GameObject>> missions;  // not used by the code
    std::vector<engine::Ref<BoosterWidget>> boosters;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickClose();
    void OnClickReplay();

    std::string TypeName() const override { return "FailPopupHandler"; }
};
