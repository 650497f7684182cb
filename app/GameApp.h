#pragma once
#include <cstdint>
#include <string>

namespace floe {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // < 0: until quit
    std::string dataDir;
    uint32_t seed = 0;
};

// Sets up the engine, the stores and the first scene, runs the frames and shuts down cleanly.
int RunGame(const AppOptions& options);

}  // namespace floe
