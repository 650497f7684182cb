#pragma once
// Input as game code and tests see it. Polling reads the state after this frame's input phase.
// Injection pushes platform events, exactly as the SDL window and the input script do, so an
// injected press is handled in the next frame's input phase, before that frame's Update.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class InputSystem;

class Input {
  public:
    // The current engine's input system (made on first use).
    static InputSystem& System();

    // Polling. Button 0 is the primary button (or the first touch).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    static Vector2 mousePosition();              // screen pixels, origin bottom-left
    static int touchCount();
    static float mouseScrollDelta();           // wheel steps this frame
    static bool GetKey(std::string_view key);  // "Escape", "Backspace", "LeftShift", ...
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // The back key (Escape or Backspace; Android's back) released this frame.
    static bool GetBackKeyUp();

    // Injection at a screen point (pixels).
    static void Press(Vector2 screen, int button = 0);
    static void Move(Vector2 screen);
    static void Release(Vector2 screen, int button = 0);
    // At a world point, through the main camera (an error and nothing without one).
    // Wheel steps (positive away from the user) at the pointer's position.
    static void Scroll(float steps);

    static void PressAtWorld(Vector3 world);
    static void MoveToWorld(Vector3 world);
    static void ReleaseAtWorld(Vector3 world);
    // At an object: its collider's centre, else its UI rectangle's, else its position. The press
    // lands on whatever is in front there, as a real one would.
    static void PressOn(const GameObject& object);
    static void MoveOnto(const GameObject& object);
    static void ReleaseOn(const GameObject& object);
    static void KeyDown(std::string key);
    static void KeyUp(std::string key);
    // Down and up in one frame.
    static void PressKey(std::string key);
    static void PressBack() { PressKey("Escape"); }

    // Application events as the window would send them (IN-9): pause or resume, focus, quit.
    static void SimulatePause(bool paused);
    static void SimulateFocus(bool focused);
    static void SimulateQuit();

    // Where an object is pressed on screen (see PressOn); false without a main camera.
    static bool ScreenPointOf(const GameObject& object, Vector2* screen);
};

}  // namespace engine
