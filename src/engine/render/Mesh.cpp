/*
 * Keeps one index list per sub-mesh and takes the bounds from the vertices. SetSubMeshCount and
 * Clear both leave at least one list.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
}

// Set the vertices first, because the bounds are recomputed from them here. A sub-mesh past the
// end grows the list: index 2 on a new mesh leaves 0 and 1 empty.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    RecalculateBounds();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds::FromPoints(vertices);
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    subMeshes_.assign(1, {});
    bounds_ = {};
}

}  // namespace engine
