#pragma once
// The pager demo scene "PagerDemo" (floe --scene PagerDemo): in the upper half a paged grid of
// numbered level buttons (3 pages of 4 x 2, each button with a shadow that flattens while it is
// held) on a snapping scroll view 720 px wide with dots below it; in the lower half a world-space
// pager of 5 cards one screen width (7.2 units) apart on a collider over that half. It prints
// {"frame":F,"widget":"grid","index":i} on each page change and
// {"frame":F,"widget":"cards","index":i} at each scroll end of the cards, on standard output.
namespace PagerDemo {

constexpr const char* kSceneName = "PagerDemo";

// Registers the scene builder (and its level button template) with the engine.
void Register();

}  // namespace PagerDemo
