/*
 * Resolves a sprite by collection and name, hands it to the base renderer and draws it with an
 * extra scale. While mesh_ is null, drawing goes through the base class and its quad is replaced
 * by the scaled one. Once mesh_ exists, Emit and bounds() read the mesh instead, and changes of
 * sprite or scale rebuild it. The looked-up name is kept even after a miss.
 */
#include "engine/render/ToolkitSprite.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Names already reported missing, per engine, so each is logged once.
class ToolkitMisses : public EngineSystem {
  public:
    std::set<std::string, std::less<>> reported;
};

SpritePtr Lookup(std::string_view collection, std::string_view name) {
    if (collection.empty()) return Sprites::Find(name);
    // The first atlas with the collection's name decides, even when it lacks the sprite; a later
    // atlas of the same name is not asked.
    for (const auto& atlas : Sprites::Atlases())
        if (atlas->name() == collection) return atlas->Find(name);
    return nullptr;
}

}  // namespace

// Only the stored name changes here. The sprite shown stays until the next SetSprite, but id and
// definition lookups use the new collection at once.
void ToolkitSprite::SetCollection(std::string collection) {
    collection_ = std::move(collection);
}

bool ToolkitSprite::SetSprite(std::string_view collection, std::string_view name) {
    collection_ = std::string(collection);
    return SetSprite(name);
}

bool ToolkitSprite::SetSprite(std::string_view name) {
    spriteName_ = std::string(name);
    SpritePtr s = Lookup(collection_, name);
    // On a miss this stores null, which is what makes the drawing code fall back to the
    // placeholder.
    SpriteRenderer::SetSprite(s);
    // The rebuild has to follow both assignments, because BuildMesh reads the stored name and
    // sprite.
    RebuildIfDrawn();
    if (!s) {
        // The key includes the collection, so one name missing from two collections is reported
        // once for each.
        std::string key = collection_ + "/" + spriteName_;
        if (Engine::Get().System<ToolkitMisses>().reported.insert(key).second)
            Log::Warning("Sprite '" + spriteName_ + "' not found in collection '" +
                         (collection_.empty() ? std::string("(any)") : collection_) + "' (object '" +
                         gameObject().name() + "'); drawing a placeholder");
    }
    return s != nullptr;
}

// The sprite's quad in the object's space, scaled about its pivot (the origin) by the toolkit's
// own scale, then placed by the transform.
std::array<Vector3, 4> ToolkitSprite::Quad() const {
    const Sprite& drawn = sprite() ? *sprite() : *Sprites::Placeholder();
    Bounds local = drawn.localBounds();
    Vector3 lo = local.min(), hi = local.max();
    // The pivot is the local origin, so multiplying the corners scales about it: -0.5 to 0.5 at
    // scale 2 becomes -1 to 1.
    lo = {lo.x * scale_.x, lo.y * scale_.y, 0};
    hi = {hi.x * scale_.x, hi.y * scale_.y, 0};
    Placement world = transform().WorldPlacement();
    return {world.Apply({lo.x, lo.y, 0}), world.Apply({hi.x, lo.y, 0}), world.Apply({hi.x, hi.y, 0}),
            world.Apply({lo.x, hi.y, 0})};
}

SpriteDefinition ToolkitSprite::CurrentDefinition() const {
    // After a miss the sprite is null, so the collection is not asked and the definition is made
    // from the placeholder.
    if (sprite() && !spriteName_.empty())
        if (const SpriteDefinition* d = SpriteCollection::Get(collection_).Definition(spriteName_)) return *d;
    return SpriteDefinition::FromSprite(sprite() ? sprite() : Sprites::Placeholder());
}

int ToolkitSprite::spriteId() const {
    if (spriteName_.empty()) return -1;
    return SpriteCollection::Get(collection_).GetSpriteIdByName(spriteName_);
}

bool ToolkitSprite::SetSpriteId(int id) {
    const SpriteDefinition* d = SpriteCollection::Get(collection_).Definition(id);
    // An unknown id leaves the current sprite as it is, unlike an unknown name, which replaces it
    // with the placeholder.
    if (!d) return false;
    bool ok = SetSprite(d->name);
    RebuildIfDrawn();
    return ok;
}

// The first call switches this object to mesh drawing, and nothing in this class switches it back.
const MeshPtr& ToolkitSprite::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>(gameObject().name());
        BuildMesh(*mesh_);
    }
    return mesh_;
}

// The same Mesh object is refilled, so pointers handed out by mesh() stay current, but edits made
// to its geometry are lost.
void ToolkitSprite::Build() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>(gameObject().name());
    mesh_->Clear();
    BuildMesh(*mesh_);
}

// Colours are rewritten in place without a rebuild, so geometry changed by other components
// survives a recolour.
void ToolkitSprite::SetColor(Color c) {
    color_ = c;
    if (mesh_)
        for (Color& v : mesh_->colors) v = c;
}

void ToolkitSprite::BuildMesh(Mesh& mesh) const {
    SpriteDefinition d = CurrentDefinition();
    mesh.vertices.clear();
    for (const Vector3& p : d.positions) mesh.vertices.push_back({p.x * scale_.x, p.y * scale_.y, p.z * scale_.z});
    mesh.uv.assign(d.uvs.begin(), d.uvs.end());
    mesh.colors.assign(4, color_);
    mesh.SetTriangles(std::vector<int>(d.indices.begin(), d.indices.end()));
}

void ToolkitSprite::EmitMesh(DrawList& list) const {
    // mesh_ must be set here; Emit checks it before calling.
    const Mesh& m = *mesh_;
    if (m.vertices.empty()) return;
    SpritePtr drawn = sprite() ? sprite() : Sprites::Placeholder();
    DrawItem item = MakeItem(DrawKind::Triangles);
    // The sprite's colour is in the vertices; only the material's tint applies on top.
    item.color = sharedMaterial() ? sharedMaterial()->color() : Color::white;
    item.texture = drawn->name;
    item.textureData = drawn->texture;
    item.placeholder = drawn->placeholder;
    Placement world = transform().WorldPlacement();
    item.vertices.resize(m.vertices.size());
    // Components may have changed the mesh, so its uv and colour lists can be shorter than its
    // vertices; the gaps get a zero uv and white.
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        item.vertices[i].position = world.Apply(m.vertices[i]);
        item.vertices[i].uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        item.vertices[i].color = i < m.colors.size() ? m.colors[i] : Color::white;
    }
    const int count = static_cast<int>(m.vertices.size());
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const std::vector<int>& tris = m.GetTriangles(s);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (tris[t] < 0 || tris[t] >= count || tris[t + 1] < 0 || tris[t + 1] >= count || tris[t + 2] < 0 ||
                tris[t + 2] >= count)
                continue;
            // Triangles of all submeshes go into one item, since they share the sprite's texture
            // and the same vertex list.
            item.indices.insert(item.indices.end(), {tris[t], tris[t + 1], tris[t + 2]});
        }
    }
    if (!item.indices.empty()) list.items.push_back(std::move(item));
}

Bounds ToolkitSprite::bounds() const {
    // The box follows the mesh as it is now, including changes made by other components.
    if (mesh_) {
        if (mesh_->vertices.empty()) return {};
        Placement world = transform().WorldPlacement();
        std::vector<Vector3> pts;
        pts.reserve(mesh_->vertices.size());
        for (const Vector3& v : mesh_->vertices) pts.push_back(world.Apply(v));
        return Bounds::FromPoints(pts);
    }
    return Bounds::FromPoints(Quad());
}

void ToolkitSprite::Emit(DrawList& list) const {
    if (mesh_) {
        EmitMesh(list);
        return;
    }
    // The old length marks where the base class starts appending, so only this sprite's items get
    // the scaled quad and earlier ones are untouched. Texture, uv and flips stay as the base class
    // set them.
    size_t first = list.items.size();
    SpriteRenderer::Emit(list);
    for (size_t i = first; i < list.items.size(); ++i) list.items[i].quad = Quad();
}

}  // namespace engine
