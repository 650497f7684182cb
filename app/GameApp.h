#pragma once
#include <cstdint>
#include <string>

namespace floe {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // < 0: until quit
    std::string dataDir;
    uint32_t seed = 0;
    bool seedGiven = false;         // --seed: both random sources seeded, so a level replays exactly
    std::string screenshot;         // PNG of the last frame, written at exit
    std::string script;             // timed input events to replay (headless or windowed)
    bool softwareRenderer = false;  // the window draws through SDL's software renderer
    int width = 720;                // window (or headless screen) size in pixels
    int height = 1280;
    // One level of the first theme on the "Play" scene; -1: the loading scene.
    int level = -1;
    std::string moves;  // "x1,y1-x2,y2 ...", checked by main
    bool autoplay = false;
    // A registered scene instead of "Loading"; checked against the registry by RunGame.
    std::string scene;
    // A registered popup opened once the first page has entered, with its parameter (JSON, checked
    // by main).
    std::string popup;
    std::string popupParam;  // JSON text; empty: none
};

// Sets up the engine, the stores and the first scene, runs the frames and shuts down cleanly.
// Answers the process exit code.
int RunGame(const AppOptions& options);

}  // namespace floe
