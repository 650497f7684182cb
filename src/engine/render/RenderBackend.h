#pragma once
// Turns a frame's draw list into pixels. The headless run has no backend: the draw list is the
// output. SdlRenderBackend draws into a window or an offscreen surface.
#include <span>
#include <string>

#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // One frame: the passes in order, each over the one before. The first clears the frame to its
    // background; a later one clears only when its list says so (DrawList::clears).
    virtual void DrawPasses(std::span<const DrawList> passes) = 0;
    // One list as the whole frame.
    void Draw(const DrawList& list) { DrawPasses({&list, 1}); }
    // Whether the last frame's pixels can be read back (an offscreen surface can; a window's
    // presented frame cannot, so its screenshot is drawn again offscreen).
    virtual bool keepsPixels() const = 0;
    // Writes the last drawn frame as PNG; false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace engine
