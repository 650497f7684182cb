#pragma once
// The draw pass, owned by the engine (Engine::Get().System<RenderSystem>(); every renderer asks
// for it, so a scene with renderers draws). Each frame's draw phase gathers the enabled renderers
// of active objects in hierarchy order, lets them emit their items, sorts them (sorting layer,
// sorting order, distance to Camera::main() with nearer drawn later, hierarchy order), links
// masked items to the masks that affect them, keeps the list and hands it to the backend.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class RenderSystem : public EngineSystem {
  public:
    void OnDraw() override;

    // The list of the last draw phase. Headless, the list is gathered when first asked for after a
    // frame rather than in every frame: nothing reads it but tests and the final screenshot.
    const DrawList& drawList() const;
    // A list of what would be drawn now, outside the frame.
    DrawList Collect() const;
    int framesDrawn() const { return frames_; }

    // None: headless, the list is all there is.
    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }

    // The last frame as a PNG: the backend's pixels when it has some, else the last draw list
    // drawn once through an offscreen software renderer. False (logged) on failure.
    bool SaveScreenshot(const std::string& path);

  private:
    mutable DrawList list_;
    mutable bool stale_ = false;
    std::unique_ptr<RenderBackend> backend_;
    int frames_ = 0;
};

}  // namespace engine
