/*
 * Turns a mesh into world-space triangle items for the draw list. Emit places the vertices once,
 * shifts their uvs by the material's offset, then builds an item for each sub-mesh from its usable
 * triangles. Nothing is cached, so mesh, material and transform changes show at the next Emit.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    if (!mesh_) return {};
    const Bounds& b = mesh_->bounds();
    Vector3 lo = b.min(), hi = b.max();
    Placement world = transform().WorldPlacement();
    return Bounds::FromPoints({world.Apply({lo.x, lo.y, lo.z}), world.Apply({hi.x, lo.y, lo.z}),
                               world.Apply({hi.x, hi.y, hi.z}), world.Apply({lo.x, hi.y, hi.z})});
}

void MeshRenderer::Emit(DrawList& list) const {
    if (!mesh_ || mesh_->vertices.empty()) return;
    const Mesh& mesh = *mesh_;
    Placement world = transform().WorldPlacement();
    Vector2 offset;
    SpritePtr texture;
    if (const auto& m = sharedMaterial()) {
        offset = m->mainTextureOffset();
        if (!m->mainTexture().empty()) texture = Sprites::FindOrPlaceholder(m->mainTexture());
    }
    std::vector<DrawVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = world.Apply(mesh.vertices[i]);
        // The uv and colour lists may be shorter than the vertex list; the check on i keeps the
        // read inside them.
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        vertices[i].uv = uv + offset;
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
    }
    const int count = static_cast<int>(vertices.size());
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& tris = mesh.GetTriangles(s);
        DrawItem item = MakeItem(DrawKind::Triangles);
        if (texture) {
            item.texture = texture->name;
            item.textureData = texture->texture;
            item.placeholder = texture->placeholder;
        }
        // Each item gets the full vertex list, so the sub-mesh's indices hold without renumbering.
        item.vertices = vertices;
        // One or two leftover indices are ignored: a list of 7 gives two triangles.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // One index out of range drops the whole triangle, since the others could not form it
            // alone.
            if (tris[t] < 0 || tris[t] >= count || tris[t + 1] < 0 || tris[t + 1] >= count ||
                tris[t + 2] < 0 || tris[t + 2] >= count)
                continue;
            item.indices.insert(item.indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
        }
        if (!item.indices.empty()) list.items.push_back(std::move(item));
    }
}

}  // namespace engine
