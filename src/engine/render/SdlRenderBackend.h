#pragma once
// Draws draw lists (one per camera, each over the last) with SDL2's renderer: into a window
// (hardware or software renderer), or into an offscreen surface through the software renderer,
// which needs no display and is what screenshots are made with. Textures are uploaded on first use
// and again when they change; masked items are drawn to a scratch target, cut by their masks on
// the CPU and composited.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderBackend : public RenderBackend {
  public:
    // None (and a log line) when the surface or renderer cannot be made.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
    // A renderer for the window; software when asked or when no accelerated one is available.
    static std::unique_ptr<SdlRenderBackend> CreateForWindow(SDL_Window* window, bool software = false);
    ~SdlRenderBackend() override;

    void DrawPasses(std::span<const DrawList> passes) override;
    bool keepsPixels() const override;
    bool SaveScreenshot(const std::string& path) override;

    // Offscreen only: the last frame's pixel, 0xAARRGGBB, origin top-left; 0 outside.
    uint32_t PixelAt(int x, int y) const;
    SDL_Renderer* sdlRenderer() const;

  private:
    struct Impl;
    explicit SdlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
