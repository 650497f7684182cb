/*
 * Checks that SDL events turn into the engine's platform events. Events pushed onto SDL's queue
 * are translated by PumpEvents, which returns them and also leaves them for PlatformEvents::Take.
 * Both queues and the screen size outlive a window, so the fixture empties the queues after
 * opening and sets the size back at the end.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Screen.h"
#include "support/TestEngine.h"

using engine::PlatformEvent;
using Kind = engine::PlatformEvent::Kind;

namespace {

// SDL's dummy video driver gives a window without a display (CTest sets it; so does this, for
// runs of the test program by hand).
struct WindowFixture {
    floe_test::TestEngine t;
    std::unique_ptr<engine::GameWindow> window;
    WindowFixture() {
        // Has to come before Open, as SDL reads the variable when video starts; the 0 keeps a
        // driver that is already set.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        window = engine::GameWindow::Open("test", 300, 500, &error);
        EXPECT_TRUE(window) << error;
        // Opening a window can raise events of its own, which would mix with the pushed ones.
        engine::PlatformEvents::Take();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~WindowFixture() {
        window.reset();
        engine::Screen::SetResolution(1080, 1920);
    }
};

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

TEST(GameWindow, SdlEventsBecomePlatformEvents) {
    WindowFixture f;
    ASSERT_TRUE(f.window);
    EXPECT_EQ(engine::Screen::width(), 300);
    EXPECT_EQ(engine::Screen::height(), 500);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 100;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    e.key.keysym.sym = SDLK_LSHIFT;
    e.key.repeat = 1;  // auto-repeat is not a new press
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_HIDDEN;  // still paused: no second pause
    Push(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(e);
    e = {};
    e.type = SDL_QUIT;
    Push(e);

    auto answered = f.window->PumpEvents();
    auto taken = engine::PlatformEvents::Take();
    ASSERT_EQ(taken.size(), answered.size());
    std::vector<Kind> kinds;
    for (const auto& ev : taken) kinds.push_back(ev.kind);
    // Seven events go in and five come out.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::PointerDown, Kind::KeyDown, Kind::Pause, Kind::Resume, Kind::Quit}));
    // SDL counts y from the top, so 100 in a window 500 high becomes 500 - 100 = 400.
    EXPECT_EQ(taken[0].position, (engine::Vector2{10, 400}));  // origin bottom-left
    // SDL numbers the left button 1, the engine 0.
    EXPECT_EQ(taken[0].button, 0);
    EXPECT_EQ(taken[1].key, "Escape");
    EXPECT_EQ(engine::PlatformKeyName(SDLK_LSHIFT), "LeftShift");
}

}  // namespace
