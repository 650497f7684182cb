#pragma once
// Turns the first touch (the mouse on the desktop) into down, up, press and drag events, and the
// back key into an escape event at most once per 0.6 s; nothing while the game is paused (time
// scale 0).
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "modules/core/SingletonComponent.h"

class InputManager : public OrvModule::Core::SingletonComponent<InputManager> {
  public:
    static inline engine::Event<engine::Vector3> onMouseDown;
    static inline engine::Event<engine::Vector3> onMouseUp;
    static inline engine::Event<engine::Vector3> onMousePress;
    static inline engine::Event<engine::Vector3> onMouseDrag;
    static inline engine::Event<> onEscape;
    static inline float timeEscapeInterval = 0.6f;

    bool buttonDown = false;
    engine::Vector3 mousePosition;
    float timeEscape = 0;

    void Update() override;
    bool CheckAndroidEscapeKeyState();
    void ResetAndroidEscapeKeyState();

  private:
    void TouchStep();
};
