#pragma once
// The desktop window: an SDL2 window whose events become engine::PlatformEvents (pointer, keys,
// wheel, pause when minimised or hidden, resume, focus, resize, quit). Its size is the Screen's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlatformEvents.h"
#include "engine/render/SdlRenderBackend.h"

struct SDL_Window;

namespace engine {

class GameWindow {
  public:
    // None when no window can be opened (no display); *error says why.
    static std::unique_ptr<GameWindow> Open(const std::string& title, int width, int height,
                                            std::string* error);
    ~GameWindow();
    // Whether a window is open on a real display (SDL's dummy and offscreen drivers are not one):
    // what may hand things to the desktop, such as links, asks this.
    static bool IsOpen();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // A renderer for this window; it must be released before the window.
    std::unique_ptr<SdlRenderBackend> CreateBackend(bool software = false);

    // Takes SDL's pending events, pushes them as platform events and answers them too.
    std::vector<PlatformEvent> PumpEvents();

    SDL_Window* sdlWindow() const { return window_; }

  private:
    GameWindow() = default;
    SDL_Window* window_ = nullptr;
    bool paused_ = false;
    bool onDisplay_ = false;
};

// SDL's key name without spaces: "Escape", "Backspace", "LeftShift", "A".
std::string PlatformKeyName(int sdlKeycode);

}  // namespace engine
