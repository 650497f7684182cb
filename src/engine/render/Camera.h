#pragma once
// Orthographic camera looking along +z: objects with a smaller z are nearer and drawn later.
// Screen points are pixels with the origin at the bottom left; viewport points run 0..1.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
};

// What a camera does to the frame before it draws. The lowest camera of a frame always clears to
// its background colour, whatever it says: nothing is under it.
enum class CameraClearFlags {
    SolidColor,  // clear the whole frame to the background colour first
    DepthOnly,   // draw over what the cameras below drew
};

class Camera : public Component {
  public:
    // Every camera alive is listed, so canvases, input and the renderer, which ask for the
    // cameras several times a frame, never walk the hierarchy for them.
    Camera();
    ~Camera() override;
    uint32_t roles() const override { return ComponentRole::Camera; }
    // The cameras of active objects in the loaded scenes, in hierarchy order.
    static std::vector<Camera*> All();
    // The enabled camera marked main (the first one made, unless another is marked); none without one.
    static Camera* main();
    // Enabled cameras on active objects in the order they draw: depth ascending, equal depths in
    // hierarchy order. The pointer's hit test walks them the other way round.
    static std::vector<Camera*> DrawOrder();

    float orthographicSize = 5.f;  // half the view height in world units
    int depth = 0;
    Color backgroundColor{0.1f, 0.12f, 0.2f, 1.f};
    bool isMain = true;
    // Where the view's centre sits from the transform, world units (a toolkit camera with its
    // origin at the bottom left shifts it by half the view).
    Vector2 lensShift{0, 0};
    // One bit per object layer (GameObject::layer): the camera draws and hits only objects whose
    // layer's bit is set. Objects are on layer 0 unless told, so a mask without bit 0 draws none.
    uint32_t cullingMask = ~0u;
    // DepthOnly by default, so a camera above another draws over it; the lowest clears anyway.
    CameraClearFlags clearFlags = CameraClearFlags::DepthOnly;
    float nearClipPlane = 0.3f;

    bool Sees(const GameObject& object) const;

    // The view's centre in the world.
    Vector3 viewCenter() const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float worldHeight() const { return orthographicSize * 2.f; }
    float worldWidth() const { return worldHeight() * aspect(); }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance in front of the camera
    Vector3 WorldToScreenPoint(Vector3 world) const;   // z: distance in front of the camera
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace engine
