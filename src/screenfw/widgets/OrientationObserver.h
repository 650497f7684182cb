#pragma once
// Keeps a class-wide record of whether the screen is portrait or landscape, switches the main
// camera's toolkit camera between a portrait (640 x 960) and a landscape (960 x 640) native
// resolution, follows the device's rotation lock, and announces a finished rotation: onChange,
// then the message "OnOrientationChanged" to the screens' handlers.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Value.h"

class OrientationObserver : public engine::Component {
  public:
    static inline engine::Event<engine::ScreenOrientation> onChange;

    static engine::ScreenOrientation Orientation() { return orientation; }
    static bool androidLockOn() { return androidLock; }
    static bool IsPortrate();
    static void OrientationLock(bool isLock);
    static void UpdateCamResolution(engine::ScreenOrientation o);

    void setOrientation(engine::ScreenOrientation o);
    // Asks the device's rotation lock; a failing query is logged and changes nothing.
    void UpdateAndroidScreenLock();

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool) override { UpdateAndroidScreenLock(); }

    // How the change message reaches the screens' handlers: by default every object with an
    // IHandlerBase component, receiver not required; the scene director puts its own in.
    using MessageSender = std::function<void(std::string_view name, const engine::Value& arg)>;
    static void SetMessageSender(MessageSender sender);
    static void SendToHandlers(std::string_view name, const engine::Value& arg);

    // The class-wide record as at start (tests).
    static void ResetState();

  private:
    engine::Routine checkOrientationComplete(engine::ScreenOrientation o);

    static inline engine::ScreenOrientation orientation = engine::ScreenOrientation::Unknown;
    static inline bool androidLock = false;
};
