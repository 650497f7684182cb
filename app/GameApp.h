#pragma once
#include <cstdint>
#include <string>

namespace floe {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // < 0: until quit
    std::string dataDir;
    uint32_t seed = 0;
    std::string screenshot;         // PNG of the last frame, written at exit
    std::string script;             // timed input events to replay (headless or windowed)
    bool softwareRenderer = false;  // the window draws through SDL's software renderer
    int width = 720;                // window (or headless screen) size in pixels
    int height = 1280;
};

// Sets up the engine, the stores and the first scene, runs the frames and shuts down cleanly.
// Answers the process exit code.
int RunGame(const AppOptions& options);

}  // namespace floe
