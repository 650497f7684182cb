#pragma once
// Base of everything drawn: sprites, meshes, text, masks. The draw pass gathers the enabled
// renderers of active objects each frame, lets each emit its items into the frame's DrawList and
// sorts them: sorting layer (SortingLayer order), sorting order, distance to the camera (nearer,
// that is smaller z, drawn later), hierarchy order.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace engine {

class GameObject;

// Where a renderer sorts when it does not sort alone: a sorting group or a canvas draws as one
// unit at its own layer and order.
struct SortingUnit {
    const Object* key = nullptr;  // none: the renderer sorts alone
    int layer = 0;
    int order = 0;
    std::string layerName;
    float z = 0;                 // the unit's world z, for its distance to the camera
    bool hierarchyOnly = false;  // canvases: inside the unit, hierarchy order alone
};

class Renderer : public Component {
  public:
    // Makes sure the engine runs the draw pass.
    Renderer();
    uint32_t roles() const override { return ComponentRole::Renderer; }

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The layer's place in the draw order.
    int sortingLayerValue() const { return SortingLayer::Index(sortingLayerName); }

    // World-space bounds of what it draws; empty when it draws nothing.
    virtual Bounds bounds() const = 0;

    // The tint the tween module fades and colours.
    virtual Color color() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }

    // Shared by every renderer that was given it; none draws as the default material.
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own copy of its shared material, made on first use; later changes to the
    // shared one no longer reach it.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }

    // Adds this frame's items (or masks) to the list. Called only for enabled renderers of active
    // objects; the draw pass fills in depth, hierarchy index and masks afterwards.
    virtual void Emit(DrawList& list) const = 0;

    // The unit it sorts in: by default the nearest enabled SortingGroup above it, if any.
    virtual SortingUnit sortingUnit() const;

  protected:
    // An item with this renderer's identity, sorting, mask interaction and material applied.
    DrawItem MakeItem(DrawKind kind) const;

    Color color_ = Color::white;

  private:
    MaterialPtr sharedMaterial_;
    bool ownsMaterial_ = false;
};

// The object's renderer, else its first child's (depth first); empty bounds when neither has one.
Bounds GetRendererBounds(GameObject& object);

}  // namespace engine
