// Sliced and tiled sprite geometry: the stretched nine-slice grid, tile-sliced quads with their
// uvs, cut last tiles, whole tiles with IsFit, anchors, rotated atlas entries, and the counts that
// stay sane when the borders cover the sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/toolkit/SlicedSprite.h"
#include "engine/toolkit/SpriteGeomGen.h"
#include "support/TestEngine.h"

namespace {

using engine::SpriteAnchor;
using engine::SpriteDefinition;
using engine::SpriteGeomGen;
using engine::Vector2;
using engine::Vector3;

// A 100 x 100 px sprite at 100 px per unit: one unit square from (0, 0), uvs 0..1 (0.2..0.6 when
// it sits in a corner of an atlas).
SpriteDefinition Def(int flipped = 0, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1}) {
    SpriteDefinition d;
    d.name = "panel";
    d.positions = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}};
    d.uvs = {uvMin, Vector2{uvMax.x, uvMin.y}, Vector2{uvMin.x, uvMax.y}, uvMax};
    d.texelSize = {0.01f, 0.01f};
    d.untrimmedSize = {1, 1};
    d.flipped = flipped;
    return d;
}

struct Geometry {
    std::vector<Vector3> pos;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    Vector3 center, extents;
};

// Borders of 20 px on every side (0.2 of the sprite): a 60 px middle.
Geometry TileSliced(Vector2 dimensions, bool fit = false, SpriteAnchor anchor = SpriteAnchor::LowerLeft,
                    const SpriteDefinition& def = Def()) {
    Geometry g;
    int nv = 0, ni = 0;
    SpriteGeomGen::GetTileSlicedSpriteGeomDesc(nv, ni, def, dimensions, {0.2f, 0.2f}, {0.2f, 0.2f});
    g.pos.resize(static_cast<size_t>(nv));
    g.uv.resize(static_cast<size_t>(nv));
    g.indices.resize(static_cast<size_t>(ni));
    SpriteGeomGen::SetTileSlicedSpriteIndices(g.indices, 0, 0, def, dimensions, {0.2f, 0.2f}, {0.2f, 0.2f});
    SpriteGeomGen::SetTileSlicedSpriteGeom(g.pos, g.uv, 0, g.center, g.extents, def, {1, 1, 1}, dimensions,
                                           {0.2f, 0.2f}, {0.2f, 0.2f}, anchor, 0, 0.5f, fit);
    return g;
}

float MaxX(const Geometry& g) {
    float m = -1e9f;
    for (auto& p : g.pos) m = std::max(m, p.x);
    return m;
}

TEST(SpriteGeomGen, TileSlicedCountsFollowTheMiddleTiles) {
    struct Case {
        Vector2 dimensions;
        int vertices, indices;
    } cases[] = {
        {{100, 100}, 36, 54},    // one middle tile per axis: 3 x 3 quads
        {{40, 40}, 16, 24},      // the two borders' sum: only the corner quads
        {{190, 100}, 60, 90},    // 2.5 tiles across: 3 columns + 2
        {{10, 10}, 16, 24},      // far below the borders: the corners still fit
        {{-500, 100}, 24, 36},   // negative sizes count no middle
    };
    for (const Case& c : cases) {
        int nv = 0, ni = 0;
        SpriteGeomGen::GetTileSlicedSpriteGeomDesc(nv, ni, Def(), c.dimensions, {0.2f, 0.2f}, {0.2f, 0.2f});
        EXPECT_EQ(nv, c.vertices) << c.dimensions.x << "x" << c.dimensions.y;
        EXPECT_EQ(ni, c.indices) << c.dimensions.x << "x" << c.dimensions.y;
    }
}

TEST(SpriteGeomGen, BordersCoveringTheSpriteGiveNoMiddleTilesAndBoundedBuffers) {
    // A middle of 0 px (borders 0.5 + 0.5) or less (0.6 + 0.6), and absurd sizes: never inf or
    // NaN tiles, never more than the cap, and the corners always fit what was counted.
    struct Case {
        Vector2 bl, tr, dimensions;
    } cases[] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}},
                 {{0.6f, 0.6f}, {0.6f, 0.6f}, {300, 300}},
                 {{0.2f, 0.2f}, {0.2f, 0.2f}, {1e9f, 100}}};
    for (const Case& c : cases) {
        Vector2 t = SpriteGeomGen::TileSlicedTileCounts(Def(), c.dimensions, c.bl, c.tr);
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
        EXPECT_LE(t.x, SpriteGeomGen::kMaxTiles);
        int nv = 0, ni = 0;
        SpriteGeomGen::GetTileSlicedSpriteGeomDesc(nv, ni, Def(), c.dimensions, c.bl, c.tr);
        std::vector<Vector3> pos(static_cast<size_t>(nv));
        std::vector<Vector2> uv(static_cast<size_t>(nv));
        Vector3 center, extents;
        SpriteGeomGen::SetTileSlicedSpriteGeom(pos, uv, 0, center, extents, Def(), {1, 1, 1}, c.dimensions, c.bl,
                                               c.tr, SpriteAnchor::LowerLeft, 0, 0, false);
        EXPECT_EQ(pos.size(), static_cast<size_t>(nv)) << "the fill wrote past the counted vertices";
        EXPECT_GE(nv, 16);
    }
    Vector2 zero = SpriteGeomGen::TileSlicedTileCounts(Def(), {300, 300}, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(SpriteGeomGen, OneTileShowsEachRegionOnce) {
    Geometry g = TileSliced({100, 100});
    // Quad 0 is the bottom-left corner: 20 x 20 px showing uv 0..0.2.
    EXPECT_FLOAT_EQ(g.pos[3].x, 0.2f);
    EXPECT_FLOAT_EQ(g.pos[3].y, 0.2f);
    EXPECT_FLOAT_EQ(g.uv[3].x, 0.2f);
    EXPECT_FLOAT_EQ(g.uv[3].y, 0.2f);
    // Quad 8 (the last) is the centre: 0.2..0.8 in place and in the texture.
    EXPECT_FLOAT_EQ(g.pos[32].x, 0.2f);
    EXPECT_FLOAT_EQ(g.pos[35].x, 0.8f);
    EXPECT_FLOAT_EQ(g.uv[32].x, 0.2f);
    EXPECT_FLOAT_EQ(g.uv[35].x, 0.8f);
    // Every quad's indices are the definition's on its own four vertices.
    EXPECT_EQ((std::vector<int>(g.indices.begin(), g.indices.begin() + 12)),
              (std::vector<int>{0, 3, 1, 2, 3, 0, 4, 7, 5, 6, 7, 4}));
    EXPECT_FLOAT_EQ(g.extents.x, 0.5f);
    EXPECT_FLOAT_EQ(g.extents.z, 0.5f);
}

TEST(SpriteGeomGen, AFractionalLastTileIsCutAndShowsTheFirstPartOfTheMiddle) {
    // 190 px: 20 + 2.5 x 60 + 20. The bottom middle starts at quad 4 (after the four corners).
    Geometry g = TileSliced({190, 100});
    const int bottomMiddle = 4 * 4;
    EXPECT_FLOAT_EQ(g.pos[bottomMiddle + 4 * 2 + 0].x, 1.4f);  // third tile from 0.2 + 2 x 0.6
    EXPECT_FLOAT_EQ(g.pos[bottomMiddle + 4 * 2 + 1].x, 1.7f);  // cut at the edge: half a tile
    EXPECT_FLOAT_EQ(g.uv[bottomMiddle + 4 * 2 + 1].x, 0.5f);   // the first half of 0.2..0.8
    EXPECT_FLOAT_EQ(g.uv[bottomMiddle + 4 * 1 + 1].x, 0.8f);   // a whole tile shows it all
    EXPECT_NEAR(MaxX(g), 1.9f, 1e-5f);

    // IsFit: three whole tiles, the sprite grows to 20 + 3 x 60 + 20 px.
    Geometry fit = TileSliced({190, 100}, true);
    EXPECT_NEAR(MaxX(fit), 2.2f, 1e-5f);
    EXPECT_FLOAT_EQ(fit.uv[bottomMiddle + 4 * 2 + 1].x, 0.8f);
}

TEST(SpriteGeomGen, AnchorsPlaceTheSpriteOnTheOrigin) {
    struct Case {
        SpriteAnchor anchor;
        Vector3 center;
    } cases[] = {{SpriteAnchor::LowerLeft, {0.5f, 0.5f, 0}},  {SpriteAnchor::MiddleCenter, {0, 0, 0}},
                 {SpriteAnchor::UpperRight, {-0.5f, -0.5f, 0}}, {SpriteAnchor::LowerCenter, {0, 0.5f, 0}},
                 {SpriteAnchor::MiddleRight, {-0.5f, 0, 0}},    {SpriteAnchor::UpperLeft, {0.5f, -0.5f, 0}}};
    for (const Case& c : cases) {
        Geometry g = TileSliced({100, 100}, false, c.anchor);
        EXPECT_NEAR(g.center.x, c.center.x, 1e-6f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(g.center.y, c.center.y, 1e-6f) << static_cast<int>(c.anchor);
    }
}

TEST(SpriteGeomGen, RotatedEntriesRunXAlongV) {
    Geometry g = TileSliced({100, 100}, false, SpriteAnchor::LowerLeft, Def(1));
    // Bottom-left corner quad: moving right moves up the texture.
    EXPECT_FLOAT_EQ(g.uv[1].x, 0);
    EXPECT_FLOAT_EQ(g.uv[1].y, 0.2f);
    EXPECT_FLOAT_EQ(g.uv[2].x, 0.2f);
    EXPECT_FLOAT_EQ(g.uv[2].y, 0);
}

TEST(SpriteGeomGen, StretchedSlicingKeepsBordersAndStretchesTheMiddle) {
    std::vector<Vector3> pos;
    std::vector<Vector2> uv;
    Vector3 c, e;
    SpriteGeomGen::SetSlicedSpriteGeom(pos, uv, c, e, Def(), {1, 1, 1}, {300, 100}, {0.2f, 0.2f}, {0.2f, 0.2f},
                                       SpriteAnchor::LowerLeft, 0, 0);
    ASSERT_EQ(pos.size(), 16u);
    const float xs[4] = {0, 0.2f, 2.8f, 3}, us[4] = {0, 0.2f, 0.8f, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pos[static_cast<size_t>(i)].x, xs[i]);
        EXPECT_FLOAT_EQ(uv[static_cast<size_t>(i)].x, us[i]);
    }
    EXPECT_EQ(SpriteGeomGen::SlicedSpriteIndices(Def()).size(), 54u);
}

TEST(SpriteGeomGen, TiledSpriteRepeatsTheWholeSprite) {
    std::vector<Vector3> pos;
    std::vector<Vector2> uv;
    std::vector<int> indices;
    Vector3 c, e;
    SpriteGeomGen::SetTiledSpriteGeom(pos, uv, indices, c, e, Def(0, {0.2f, 0.2f}, {0.6f, 0.6f}), {1, 1, 1},
                                      {250, 100}, SpriteAnchor::LowerLeft, 0, 0);
    ASSERT_EQ(pos.size(), 12u);  // 2.5 tiles: three quads
    EXPECT_FLOAT_EQ(uv[1].x, 0.6f);
    EXPECT_FLOAT_EQ(pos[9].x, 2.5f);
    EXPECT_FLOAT_EQ(uv[9].x, 0.4f);  // half of 0.2..0.6
    EXPECT_EQ(indices.size(), 18u);
}

TEST(SlicedSprite, DrawsItsMeshAndFitsItsCollider) {
    floe_test::TestEngine t;
    auto atlas = std::make_shared<engine::MemorySpriteAtlas>("kit");
    auto s = std::make_shared<engine::Sprite>();
    s->name = "panel";
    s->width = s->height = 100;
    s->pivot = {0, 0};
    atlas->Add(s);
    engine::Sprites::AddAtlas(atlas);
    auto go = engine::GameObject::Create("Panel");
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* sliced = go->AddComponent<engine::SlicedSprite>();
    sliced->SetSprite("kit", "panel");
    sliced->SetDimensions({190, 100});
    sliced->SetIsTiled(true);
    EXPECT_EQ(sliced->mesh()->vertices.size(), 60u);
    EXPECT_FLOAT_EQ(box->size.x, 1.9f);
    sliced->SetIsTiled(false);
    EXPECT_EQ(sliced->mesh()->vertices.size(), 16u);
    t.Frames(1);
    const auto* item = t.engine.System<engine::RenderSystem>().drawList().Find("Panel");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, engine::DrawKind::Triangles);
    EXPECT_EQ(item->indices.size(), 54u);
    engine::Sprites::RemoveAtlas(atlas.get());
}

}  // namespace
