#pragma once
// "PausePopup": the sound switches, resume and quit. Result: the int of EXIT_TYPE. The toggles are
// on while their switch is off; the switches change at once, whatever the result.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Toggle;
class GameObject;
}  // namespace engine

class PausePopupHandler : public PopupHandler {
  public:
    enum class EXIT_TYPE { RESUME = 0, QUIT = 1 };
    static inline const std::string NAME = "PausePopup";
    static constexpr float kItemTime = 0.2f;
    static constexpr float kItemStep = 0.03f;

    engine::Ref<engine::Toggle> toggleBGM;
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleHaptic;
    std::vector<engine::Ref<engine::GameObject>> items;  // their transforms pop in

    void OnWillEnter(const engine::Value& param) override;
    void OnWillLeave() override;
    void OnEscape() override;

    void OnClickBGM(bool isOn);
    void OnClickSound(bool isOn);
    void OnClickHaptic(bool isOn);
    void OnClickResume();
    void OnClickQuit();

    std::string TypeName() const override { return "PausePopupHandler"; }
};
