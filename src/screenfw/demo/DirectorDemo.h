#pragma once
// The scene director's demo scene "DirectorDemo" (floe --scene DirectorDemo). The director's three
// roots hold its members, each at its own place in world space with its own camera "cam" and
// curtain: "GameScene" with DemoSceneA (the small widgets, x 0) and DemoSceneB (x 100), "PopupWnd"
// with DemoPopup (x 200, sliding up), "UIOverlay" with DemoOverlay (x 300, a banner-anchored bar
// and a safe-area top bar). A driver plays the timeline in game time:
//   0 s   ChangeTo DemoSceneA, ShowOverlay DemoOverlay
//   2 s   ShowPopup DemoPopup          3.5 s  ClosePopup DemoPopup "ok"
//   4 s   StarSpotlight, ChangeTo DemoSceneB (a "Loading..." block for 1 s once it has entered)
//   7 s   Fade, Back to DemoSceneA
// Every member writes one JSON line per director message it receives:
//   {"frame":F,"member":"DemoPopup","message":"OnEnterPopup","depth":2}
// ("OnOrientationChanged" adds "orientation" and "native"; the popup's close callback writes
// {"frame":F,"member":"DemoPopup","message":"closed","result":"ok"}).
#include <functional>
#include <string>

namespace DirectorDemo {

constexpr const char* kSceneName = "DirectorDemo";

// Where the lines go: standard output, flushed line by line, unless a sink is set (tests); none
// puts standard output back.
using LineSink = std::function<void(const std::string& line)>;
void SetLineSink(LineSink sink);

// Registers the scene builder (and the widget templates it places) with the engine.
void Register();

}  // namespace DirectorDemo
