/*
 * Rebuilds a sprite's quad as nine cells whose border cells do not stretch with the object. Awake
 * finds the sprite, Init copies the first four corners and sizes the buffers, and Commit computes
 * 16 vertices, their texture coordinates and 18 triangles from those copies. The result is written
 * into the very mesh that was read, so whatever else holds that mesh sees the change. Init has to
 * run before Commit, which does nothing without a mesh.
 */
#include "screenfw/spritekit/SpriteExpand.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The mesh the object draws: its toolkit sprite's, else its mesh renderer's.
engine::MeshPtr HeldMesh(engine::GameObject& o, engine::ToolkitSprite* sprite) {
    // A sprite settles the choice even when its mesh is null; the renderer is asked only when
    // there is no sprite.
    if (sprite) return sprite->mesh();
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) return r->mesh();
    return nullptr;
}

// A zero scale axis counts as 1: the margins then keep their unscaled size.
float Magnitude(float s) {
    // The sign is dropped so that a mirrored object, at scale -2, gets the same margins as one at
    // scale 2.
    float a = std::fabs(s);
    return a > 0 ? a : 1.f;
}

}  // namespace

void SpriteExpand::Awake() {
    sprite = engine::Ref<engine::ToolkitSprite>(GetComponent<engine::ToolkitSprite>());
}

void SpriteExpand::Init() {
    engine::ToolkitSprite* s = sprite.get_if();
    _mesh = HeldMesh(gameObject(), s);
    // Commit needs four corners; with fewer the mesh is let go, and mesh() then returns null.
    if (_mesh && _mesh->vertices.size() < 4) _mesh = nullptr;
    if (_mesh) {
        _vertices.assign(_mesh->vertices.begin(), _mesh->vertices.begin() + 4);
        _uvs.assign(4, {});
        // Corners without a texture coordinate keep the zero one assigned above.
        for (size_t i = 0; i < 4 && i < _mesh->uv.size(); ++i) _uvs[i] = _mesh->uv[i];
    }
    _progressVertices.assign(16, {});
    _progressUvs.assign(16, {});
    _progressTriangles.assign(54, 0);
    _progressColors.assign(16, engine::Color{0, 0, 0, 0});
    _flipTextureY = s && s->CurrentDefinition().flipped != 0;
    Commit();
}

void SpriteExpand::Commit() {
    // 1.
    if (!_mesh) return;
    float xMin = marginRate.x, xMax = marginRate.x + marginRate.width;
    float yMin = marginRate.y, yMax = marginRate.y + marginRate.height;
    // 2.
    Vector3 ls = transform().localScale();
    float sx = Magnitude(ls.x), sy = Magnitude(ls.y);
    // 3. Vertices.
    const Vector3 C0 = _vertices[0], C1 = _vertices[1], C2 = _vertices[2], C3 = _vertices[3];
    auto& P = _progressVertices;
    P[0] = C0;
    P[3] = C1;
    P[12] = C2;
    P[15] = C3;
    // With xMin 0.1 and a scale of 2 the column sits at 0.05 of the width, which the scale draws
    // as 0.1 of the unscaled width again.
    P[1] = C0 + (C1 - C0) * (xMin / sx);
    // The far margin is measured back from the right corner: xMax 0.9 at scale 2 gives (1 - 0.9) /
    // 2 = 0.05.
    P[2] = C1 + (C0 - C1) * ((1 - xMax) / sx);
    P[13] = C2 + (C3 - C2) * (xMin / sx);
    P[14] = C3 + (C2 - C3) * ((1 - xMax) / sx);
    P[4] = C0 + (C2 - C0) * (yMin / sy);
    P[8] = C2 + (C0 - C2) * ((1 - yMax) / sy);
    P[7] = C1 + (C3 - C1) * (yMin / sy);
    P[11] = C3 + (C1 - C3) * ((1 - yMax) / sy);
    // Inner points combine the x of the bottom edge with the y of the left edge, which fits only
    // an upright rectangle lying at z 0.
    P[5] = {P[1].x, P[4].y, 0};
    P[6] = {P[2].x, P[4].y, 0};
    P[9] = {P[1].x, P[8].y, 0};
    P[10] = {P[2].x, P[8].y, 0};
    // 4. The uvRate cut, on the kept copy.
    const engine::Rect& r = uvRate;
    auto& U = _uvs;
    // The full span is taken before U[0] moves, because U[1] is then set from the moved U[0]. A
    // span of 0 to 1 with x 0.25 and width 0.5 becomes 0.25 to 0.75.
    Vector2 d = U[1] - U[0];
    U[0] = U[0] + d * r.x;
    U[1] = U[0] + d * r.width;
    Vector2 e = U[3] - U[2];
    U[2] = U[2] + e * r.x;
    U[3] = U[2] + e * r.width;
    Vector2 f = U[2] - U[0];
    U[0] = U[0] + f * r.y;
    U[2] = U[0] + f * r.height;
    Vector2 g = U[3] - U[1];
    U[1] = U[1] + g * r.y;
    U[3] = U[1] + g * r.height;
    // 5. Texture coordinates; the margins are not divided by the scale here.
    auto& Q = _progressUvs;
    Q[0] = U[0];
    Q[3] = U[1];
    Q[12] = U[2];
    Q[15] = U[3];
    Q[1] = U[0] + (U[1] - U[0]) * xMin;
    Q[2] = U[1] + (U[0] - U[1]) * (1 - xMax);
    Q[13] = U[2] + (U[3] - U[2]) * xMin;
    Q[14] = U[3] + (U[2] - U[3]) * (1 - xMax);
    Q[4] = U[0] + (U[2] - U[0]) * yMin;
    Q[8] = U[2] + (U[0] - U[2]) * (1 - yMax);
    Q[7] = U[1] + (U[3] - U[1]) * yMin;
    Q[11] = U[3] + (U[1] - U[3]) * (1 - yMax);
    if (!_flipTextureY) {
        Q[5] = {Q[1].x, Q[4].y};
        Q[6] = {Q[2].x, Q[4].y};
        Q[9] = {Q[1].x, Q[8].y};
        Q[10] = {Q[2].x, Q[8].y};
    } else {
        // In a flipped region the texture's axes are exchanged: going up the sprite changes x and
        // going across changes y, so the sources of the two coordinates swap.
        Q[5] = {Q[4].x, Q[1].y};
        Q[6] = {Q[4].x, Q[2].y};
        Q[9] = {Q[8].x, Q[1].y};
        Q[10] = {Q[8].x, Q[2].y};
    }
    // 6. Triangles.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) {
            // v is the cell's bottom-left vertex. Row 1, column 2 gives v = 6 and writes 6, 10, 11
            // and 6, 11, 7 from position 30.
            int v = c + 4 * row;
            size_t at = static_cast<size_t>(18 * row + 6 * c);
            const int tri[6] = {v, v + 4, v + 5, v, v + 5, v + 1};
            for (int k = 0; k < 6; ++k) _progressTriangles[at + static_cast<size_t>(k)] = tri[k];
        }
    // 7. Colours.
    if (engine::ToolkitSprite* s = sprite.get_if())
        for (auto& c : _progressColors) c = s->color();
    // 8.
    _mesh->vertices = _progressVertices;
    _mesh->uv = _progressUvs;
    _mesh->colors = _progressColors;
    // The indices run up to 15, so the 16 vertices have to be in place first.
    _mesh->SetTriangles(_progressTriangles);
    _mesh->RecalculateBounds();
}
