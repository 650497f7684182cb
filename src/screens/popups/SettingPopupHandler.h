#pragma once
// "SettingPopup": the sound, effect and vibration switches (toggles on while their switch is off),
// support, review page, the ad-targeting opt-out (shown only where consent is needed), close, quit
// and social connect. No parameter, no result.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

class SettingPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "SettingPopup";

    engine::Ref<engine::Toggle> toggleBGM;
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleHaptic;
    engine::Ref<engine::GameObject> policyButton;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;

    void OnClickBGM(bool isOn);
    void OnClickSound(bool isOn);
    void OnClickHaptic(bool isOn);
    void OnClickSupport();
    void OnClickRate();
    void OnClickPolicy();
    void OnClickClose();
    void OnClickQuit();
    void OnClickConnect();

    std::string TypeName() const override { return "SettingPopupHandler"; }
};
