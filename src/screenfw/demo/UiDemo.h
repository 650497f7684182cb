#pragma once
// The screen framework's demo scene "UiDemo" (floe --scene UiDemo): a page with a title, a row of
// counters, a button, a toggle and a scroll list, an overlay bar shown by the page, and two popups,
// A (default animation over a curtain) and B (sliding in from the right, out to the left), that
// open one over the other. The screens are the UI templates assets/ui/DemoPage.json, DemoOverlay.json,
// DemoPopupA.json and DemoPopupB.json (pixels of a 720x1280 screen, origin bottom-left); the handlers
// here give them their behaviour.
namespace UiDemo {

constexpr const char* kSceneName = "UiDemo";

// Registers the scene builder with the engine.
void Register();

}  // namespace UiDemo
