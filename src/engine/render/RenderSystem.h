#pragma once
// The draw pass, owned by the engine (Engine::Get().System<RenderSystem>(); every renderer asks
// for it, so a scene with renderers draws). Each frame's draw phase makes one list per camera
// (Camera::DrawOrder: depth ascending): it gathers the enabled renderers of active objects on a
// layer the camera sees, in hierarchy order, lets them emit their items, sorts them (sorting
// layer, sorting order, distance to that camera with nearer drawn later, hierarchy order), links
// masked items to the masks that affect them. The backend draws the lists in order, each over the
// one before; the veil goes on the last.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

class RenderSystem : public EngineSystem {
  public:
    void OnDraw() override;

    // The main camera's list of the last draw phase (the only one with one camera). Headless, the
    // lists are gathered when first asked for after a frame rather than in every frame: nothing
    // reads them but tests and the final screenshot.
    const DrawList& drawList() const;
    // Every camera's list of the last draw phase in draw order; one list without a camera when
    // there is none.
    const std::vector<DrawList>& drawPasses() const;
    // A list of what would be drawn now, outside the frame, through the main camera (the veil on
    // top), or through one camera into a target of the given pixel size (0: the screen's).
    DrawList Collect() const;
    DrawList Collect(const Camera* camera, int pixelWidth = 0, int pixelHeight = 0, bool withVeil = false) const;

    // A colour over the whole view, drawn after everything else (the scene fader's veil); none, or
    // alpha 0, draws nothing.
    void SetVeil(std::optional<Color> veil) { veil_ = veil; }
    std::optional<Color> veil() const { return veil_; }
    static constexpr const char* kVeilName = "(veil)";

    // One camera drawn once into a new texture of that size through the offscreen software
    // renderer (rows from the top, as textures are stored); none, logged, when it cannot be made.
    TexturePtr RenderToTexture(const Camera& camera, int width, int height) const;
    int framesDrawn() const { return frames_; }

    // None: headless, the list is all there is.
    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }

    // The last frame as a PNG: the backend's pixels when it has some, else the last draw passes
    // drawn once through an offscreen software renderer. False (logged) on failure.
    bool SaveScreenshot(const std::string& path);

  private:
    void Gather() const;
    static constexpr size_t kReservedPasses = 16;

    mutable std::vector<DrawList> passes_;
    mutable size_t mainPass_ = 0;
    mutable bool stale_ = false;
    std::unique_ptr<RenderBackend> backend_;
    std::optional<Color> veil_;
    int frames_ = 0;
};

}  // namespace engine
