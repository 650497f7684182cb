#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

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
    // The play page on this level of the first theme (0-based), after the usual boot; -1: none.
    int level = -1;
    std::string moves;  // "x1,y1-x2,y2 ...", checked by main
    // The level editor on this level of the first theme (0-based) as the first page; -1: none.
    int editor = -1;
    bool autoplay = false;
    int continues = 0;  // continue offers a headless level takes
    std::string dataSet;  // "MASTER" or "B": pins the data folder's data set before the levels load
    bool check = false;   // each printed line goes through the sweep's checks; a fault exits with 3
    // Headless frames paced to the wall clock (60 a second), each still a 1/60 s step.
    bool realtime = false;
    // Headless runs skip the consent flow (as agreed) unless this is set; a window always asks.
    bool consent = false;
    // The headless device clock: its UTC start and local offset. With --now nothing is probed.
    std::optional<engine::SystemTime> now;
    std::optional<std::chrono::seconds> tz;
    std::string serverTime;  // "google" or "larkspire": start the server time after the first scene
    // A registered scene instead of "Loading"; checked against the registry by RunGame.
    std::string scene;
    // A registered popup opened once the first page has entered, with its parameter (JSON, checked
    // by main).
    std::string popup;
    std::string popupParam;  // JSON text; empty: none
    // "video", "interstitial" or "banner" (checked by main): shown once the director has started.
    std::string adPreview;
    // "host:PORT" or "join:HOST:PORT" (checked by main): one two-player match after the boot.
    std::string match;
    // A catalogue shop item bought (ItemManager::BuyItem) once the first page has entered; the
    // answer is printed as {"buy":ID,"ok":true|false}.
    std::string buy;
};

// "2024-05-16T06:00:00Z" (or with ".fff" before the Z) as UTC; none when malformed.
std::optional<engine::SystemTime> ParseNowFlag(const std::string& text);
// "+09:00", "-05:30": the local offset; none when malformed or beyond ±14:00.
std::optional<std::chrono::seconds> ParseTzFlag(const std::string& text);

// Sets up the engine, the stores and the first scene, runs the frames and shuts down cleanly.
// Answers the process exit code.
int RunGame(const AppOptions& options);

}  // namespace floe
