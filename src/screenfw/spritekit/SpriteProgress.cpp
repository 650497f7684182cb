/*
 * Cuts each quad of a mesh down to a fraction of its width or height. Start keeps the uncut
 * vertices and texture coordinates, and Commit derives the cut from those copies and writes it
 * into the same mesh. Nothing here watches the public fields, so Commit has to be called after
 * changing them.
 */
#include "screenfw/spritekit/SpriteProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ToolkitSprite.h"

void SpriteProgress::Start() {
    auto* sprite = GetComponent<engine::ToolkitSprite>();
    if (sprite)
        _mesh = sprite->mesh();
    else if (auto* r = GetComponent<engine::MeshRenderer>())
        _mesh = r->mesh();
    if (_mesh) {
        _vertices = _mesh->vertices;
        _uvs = _mesh->uv;
        // Pads missing texture coordinates with zeros, so both loops in Commit cover the same
        // quads.
        _uvs.resize(_vertices.size());
    }
    _progressVertices.assign(_vertices.size(), {});
    _progressUvs.assign(_uvs.size(), {});
    _flipTextureY = sprite && sprite->CurrentDefinition().flipped != 0;
    Commit();
}

void SpriteProgress::Commit() {
    // 1.
    if (min == max || !_mesh) return;
    // 2.
    float t = std::clamp((value - min) / (max - min), 0.f, 1.f);
    // 3.
    _progressVertices = _vertices;
    // Starting from the uncut copies lets the bar grow again after it has shrunk.
    _progressUvs = _uvs;
    bool landscape = eStyle == eSTYLE::eLANDSCAPE;
    // 4. Vertices, per quad of corners a b c d (BL, BR, TL, TR).
    for (size_t q = 0; q + 3 < _progressVertices.size(); q += 4) {
        auto& a = _progressVertices[q];
        auto& b = _progressVertices[q + 1];
        auto& c = _progressVertices[q + 2];
        auto& d = _progressVertices[q + 3];
        if (landscape) {
            // With min 0, max 10 and value 2.5, t is 0.25, and a quad from x -2 to 2 now ends at
            // -1. The left corners stay put.
            b.x = a.x + t * (b.x - a.x);
            d.x = c.x + t * (d.x - c.x);
        } else {
            c.y = a.y + t * (c.y - a.y);
            d.y = b.y + t * (d.y - b.y);
        }
    }
    // 5. Texture coordinates.
    for (size_t q = 0; q + 3 < _progressUvs.size(); q += 4) {
        auto& a = _progressUvs[q];
        auto& b = _progressUvs[q + 1];
        auto& c = _progressUvs[q + 2];
        auto& d = _progressUvs[q + 3];
        if (landscape && !_flipTextureY) {
            b.x = a.x + t * (b.x - a.x);
            d.x = c.x + t * (d.x - c.x);
        } else if (landscape) {
            // A flipped region runs along the texture's y from left to right, so the horizontal
            // cut shortens y.
            b.y = a.y + t * (b.y - a.y);
            d.y = c.y + t * (d.y - c.y);
        } else if (!_flipTextureY) {
            c.y = a.y + t * (c.y - a.y);
            d.y = b.y + t * (d.y - b.y);
        } else {
            c.x = a.x + t * (c.x - a.x);
            d.x = b.x + t * (d.x - b.x);
        }
    }
    // 6.
    std::vector<engine::Color> colors = _mesh->colors;
    // The triangles stay as they were: at t = 0 the quads collapse to no area instead of being
    // removed.
    std::vector<int> triangles = _mesh->triangles();
    _mesh->vertices = _progressVertices;
    _mesh->uv = _progressUvs;
    _mesh->colors = colors;
    _mesh->SetTriangles(triangles);
    _mesh->RecalculateBounds();
}
