#pragma once
// The recycling list's demo scene "ScrollDemo" (floe --scene ScrollDemo): 1,000 rows in a
// 600 x 1000 viewport centred on the 720 x 1280 screen, the content hung from the viewport's top.
// Row i is 260 units high when i mod 3 = 2, else 180, coloured by i mod 6 and labelled "Row i";
// cells come from a pool and go back to it. Elastic edges, inertia and the view's default rates,
// threshold 0; a wheel step moves 40 units. Home, M and End set the vertical normalized position
// to 0 (the first row at the top), 0.5 and 1. Every 10th frame and at exit one JSON line goes to
// standard output: {"frame","first","end","alive","created","released","threshold","y","vy",
// "normalized"}.
#include <cstdint>
#include <string>

class OptimizedScrollRect;

namespace ScrollDemo {

constexpr const char* kSceneName = "ScrollDemo";
constexpr int kRows = 1000;

// Registers the scene builder with the engine.
void Register();
// Builds the scene's objects into the current scene (the bench builds it without the app, and
// without the state lines).
OptimizedScrollRect* Build(bool printLines = true);
// The line printed for a frame.
std::string StateLine(int64_t frame);

}  // namespace ScrollDemo
