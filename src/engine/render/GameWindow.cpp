/*
 * Opens the desktop window and turns SDL's event queue into platform events. Opening starts SDL's
 * video subsystem, and the destructor gives that start back after destroying the window. The
 * window size is copied to Screen on opening and on each size change, and pointer positions are
 * flipped with that height. A process-wide count of windows on a real display answers whether one
 * is open.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/Screen.h"

namespace engine {
namespace {
// A count, so closing one window does not hide that another is still open. Atomic, so it can be
// read from any thread.
std::atomic<int> openOnDisplay{0};
}  // namespace

bool GameWindow::IsOpen() {
    return openOnDisplay.load() > 0;
}

std::string PlatformKeyName(int sdlKeycode) {
    // SDL's "Left Shift" becomes "LeftShift". A key SDL has no name for gives an empty string.
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    std::erase(name, ' ');
    return name;
}

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, int width, int height,
                                             std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<GameWindow> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; a window there is no window,
    // unless someone asked for that driver on purpose (SDL_VIDEODRIVER=dummy in tests).
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // Only an exact match with the environment variable lets such a driver through.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(requested && driver == requested)) {
        // SDL counts subsystem starts, so each exit after a successful start must give its own
        // back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display found; SDL has only its \"" + driver + "\" video driver");
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        // Copied before the shutdown, since later SDL calls may overwrite the error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        w.release();
        return fail(why);
    }
    // The window may come out at another size than requested, so Screen takes the real one.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->window_, &ww, &wh);
    Screen::SetResolution(ww, wh);
    // A dummy or offscreen window asked for on purpose still opens but is left out of the count.
    // The flag lets the destructor take back exactly what was added here.
    w->onDisplay_ = driver != "offscreen" && driver != "dummy";
    if (w->onDisplay_) ++openOnDisplay;
    return w;
}

GameWindow::~GameWindow() {
    if (!window_) return;
    if (onDisplay_) --openOnDisplay;
    // The window has to go before the video subsystem it belongs to.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderBackend> GameWindow::CreateBackend(bool software) {
    return SdlRenderBackend::CreateForWindow(window_, software);
}

// Empties SDL's queue in order. Each translated event goes both to PlatformEvents and into the
// returned list, so a caller that handles both would see it twice.
std::vector<PlatformEvent> GameWindow::PumpEvents() {
    std::vector<PlatformEvent> out;
    auto push = [&](PlatformEvent e) {
        out.push_back(e);
        PlatformEvents::Push(std::move(e));
    };
    auto pointer = [&](PlatformEvent::Kind kind, int x, int y, int button) {
        PlatformEvent e;
        e.kind = kind;
        // SDL counts y down from the top: at height 600, y = 10 becomes 590. The height is read
        // per event, so moves queued after a resize use the new one.
        e.position = {static_cast<float>(x), static_cast<float>(Screen::height() - y)};  // origin bottom-left
        e.button = button;
        push(e);
    };
    auto simple = [&](PlatformEvent::Kind kind) {
        PlatformEvent e;
        e.kind = kind;
        push(e);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                simple(PlatformEvent::Kind::Quit);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL numbers buttons from 1, platform events from 0: left becomes 0, right 2.
                pointer(PlatformEvent::Kind::PointerDown, ev.button.x, ev.button.y, ev.button.button - 1);
                break;
            case SDL_MOUSEBUTTONUP:
                pointer(PlatformEvent::Kind::PointerUp, ev.button.x, ev.button.y, ev.button.button - 1);
                break;
            case SDL_MOUSEMOTION:
                pointer(PlatformEvent::Kind::PointerMove, ev.motion.x, ev.motion.y, 0);
                break;
            case SDL_MOUSEWHEEL: {
                PlatformEvent e;
                e.kind = PlatformEvent::Kind::Wheel;
                // For the wheel, position holds the scroll amounts, not a place in the window.
                e.position = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
                push(e);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding a key gives one KeyDown until its KeyUp.
                if (ev.key.repeat) break;
                PlatformEvent e;
                e.kind = ev.type == SDL_KEYDOWN ? PlatformEvent::Kind::KeyDown : PlatformEvent::Kind::KeyUp;
                e.key = PlatformKeyName(ev.key.keysym.sym);
                push(e);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // Hiding and minimising can both be reported for one action; paused_ turns
                        // them into a single Pause.
                        if (!paused_) simple(PlatformEvent::Kind::Pause);
                        paused_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The first showing of a new window sends no Resume, as nothing was
                        // paused.
                        if (paused_) simple(PlatformEvent::Kind::Resume);
                        paused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        simple(PlatformEvent::Kind::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        simple(PlatformEvent::Kind::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Screen is updated before the event goes out, so whoever handles it
                        // already sees the new size. The event's position carries width and
                        // height.
                        Screen::SetResolution(ev.window.data1, ev.window.data2);
                        PlatformEvent e;
                        e.kind = PlatformEvent::Kind::Resize;
                        e.position = {static_cast<float>(ev.window.data1),
                                      static_cast<float>(ev.window.data2)};
                        push(e);
                        break;
                    }
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace engine
