#pragma once
// What one frame draws, in draw order: the headless backend keeps it for tests, the SDL backends
// turn it into pixels. Items are world-space quads (sprites, text lines) or triangle lists
// (meshes), already sorted (sorting layer, sorting order, distance to the camera, hierarchy).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

enum class DrawKind {
    Quad,       // a sprite: quad corners with their uvs
    Triangles,  // a mesh: vertices and indices
    Text,       // one line of text laid out in its quad
};

struct DrawVertex {
    Vector3 position;  // world
    Vector2 uv;        // v runs up from the bottom of the texture
    Color color = Color::white;
};

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    std::string objectName;  // the renderer's object
    int64_t rendererId = 0;

    std::string texture;       // sprite or texture name; empty: untextured
    TexturePtr textureData;    // none: untextured (or text, which the backend rasterises)
    bool placeholder = false;  // missing art or font: drawn, but as a stand-in

    // Quad and Text: world corners bottom-left, bottom-right, top-right, top-left, with uvs.
    std::array<Vector3, 4> quad{};
    std::array<Vector2, 4> quadUv{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    // Triangles: three indices per triangle.
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;

    Color color = Color::white;  // renderer colour times material "_Color"
    float flash = 0;             // material "_FlashAmount"
    std::string text;            // Text: the line
    float fontSize = 0;          // Text: line height in world units

    std::string sortingLayerName = "Default";
    int sortingLayer = 0;  // the layer's place in the draw order
    int sortingOrder = 0;
    float depth = 0;         // z distance in front of the camera; larger is drawn first
    int hierarchyIndex = 0;  // gather order of the renderer
    // The unit it sorts in: its own gather index when alone, else the first index of its sorting
    // group or canvas. Inside a group the renderer's own layer, order and depth decide; inside a
    // canvas hierarchy order alone does (the inner values stay 0).
    int unit = 0;
    int innerLayer = 0, innerOrder = 0;
    float innerDepth = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    std::vector<int> masks;  // DrawList::masks that affect this item
    // UI masks over it (their mask ids), matched against DrawMask::scope instead of sorting ranges.
    std::vector<int64_t> maskScopes;
    // A world rectangle the item is cut to (UI rect masks); the whole item when not clipped.
    bool clipped = false;
    Rect clip;

    Bounds bounds() const;
};

// A sprite mask: its sprite's shape (texels above the cutoff) over its world quad, or its mesh's
// world triangles, for the renderers in its sorting range.
struct DrawMask {
    std::string objectName;
    SpritePtr sprite;
    std::array<Vector3, 4> quad{};  // bottom-left, bottom-right, top-right, top-left
    // A mesh mask covers its triangles (three world corners each, degenerate ones left out) instead
    // of the sprite's texels; the box around them rejects most points before any triangle test.
    bool meshShape = false;
    std::vector<Vector3> triangles;
    Bounds triangleBounds;
    float alphaCutoff = 0.2f;
    bool customRange = false;            // false: affects every layer and order
    int backLayer = 0, backOrder = 0;    // range start, exclusive
    int frontLayer = 0, frontOrder = 0;  // range end, inclusive
    // Non-zero: a UI mask, affecting only the items that name it in their maskScopes.
    int64_t scope = 0;

    bool Affects(int sortingLayer, int sortingOrder) const;
    // Whether the mask's shape covers a world point.
    bool Covers(Vector2 world) const;
};

class DrawList {
  public:
    std::vector<DrawItem> items;
    std::vector<DrawMask> masks;

    // The camera the pass was drawn with.
    bool hasCamera = false;
    std::string cameraName;
    // Whether the pass clears the frame to its background before drawing (the first always does).
    bool clears = true;
    Color background = Color::black;
    Vector3 cameraPosition;
    float viewWidth = 0, viewHeight = 0;  // world units
    int pixelWidth = 0, pixelHeight = 0;

    void Clear();

    // First item of an object (null when nothing of it is drawn) and its place in the order.
    const DrawItem* Find(std::string_view objectName) const;
    int IndexOf(std::string_view objectName) const;
    std::vector<const DrawItem*> FindAll(std::string_view objectName) const;
    // Object names in draw order, one per item.
    std::vector<std::string> Order() const;

    // Pixel position of a world point in the target, origin top-left (as images are stored).
    Vector2 WorldToPixel(Vector3 world) const;
    Vector3 PixelToWorld(Vector2 pixel) const;
    // Whether an item shows at a world point after its masks.
    bool Visible(const DrawItem& item, Vector2 world) const;
    // Whether the item's masks cover a world point: any of its sprite masks, all of its UI masks.
    bool CoveredByMasks(const DrawItem& item, Vector2 world) const;
    // The last item drawn over a world point whose shape (quad or triangles) covers it, masks
    // respected; null over the background.
    const DrawItem* TopmostAt(Vector2 world) const;
};

}  // namespace engine
