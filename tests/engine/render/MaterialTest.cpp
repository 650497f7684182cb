/*
 * Checks how a material holds named floats, colours and texture offsets: a name that was not set
 * reads as a default, and loading from JSON drops malformed entries one at a time while the rest
 * stay.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

using engine::Color;
using engine::Material;

namespace {

TEST(Material, PropertiesDefaultUntilSet) {
    Material m("twinkle");
    EXPECT_FALSE(m.HasProperty("_FlashAmount"));
    EXPECT_EQ(m.GetFloat("_FlashAmount"), 0);
    EXPECT_EQ(m.color(), Color::white);
    EXPECT_EQ(m.mainTextureOffset(), (engine::Vector2{0, 0}));
    m.SetFloat("_FlashAmount", 0.5f);
    m.SetTextureOffset("_MainTex2", {0.1f, 0});
    EXPECT_TRUE(m.HasProperty("_FlashAmount"));
    EXPECT_EQ(m.GetTextureOffset("_MainTex2"), (engine::Vector2{0.1f, 0}));
    EXPECT_EQ(m.mainTextureOffset(), (engine::Vector2{0, 0}));  // a different property
}

TEST(Material, FromJsonKeepsGoodEntriesAndLogsBadOnes) {
    floe_test::TestEngine t;
    // Three entries are malformed: text for a float, "zz" for a colour and an offset with one
    // number. Each logs one error, hence the count of 3 below.
    auto m = Material::FromJson("star", nlohmann::ordered_json::parse(R"({
        "mainTexture": "obj_star_s",
        "floats": {"_FlashAmount": 0.3, "_Broken": "x"},
        "colors": {"_Color": "FFFFFF80", "_Tint": "zz"},
        "offsets": {"_MainTex": [0.5, 0], "_MainTex2": [1]}
    })"));
    EXPECT_EQ(m->mainTexture(), "obj_star_s");
    EXPECT_FLOAT_EQ(m->GetFloat("_FlashAmount"), 0.3f);
    // The alpha byte is hex 80, so 128 / 255, about 0.502.
    EXPECT_NEAR(m->color().a, 0.502f, 1e-3);
    EXPECT_EQ(m->mainTextureOffset(), (engine::Vector2{0.5f, 0}));
    EXPECT_FALSE(m->HasProperty("_Broken"));
    EXPECT_FALSE(m->HasProperty("_Tint"));
    EXPECT_FALSE(m->HasProperty("_MainTex2"));
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 3u);
    EXPECT_TRUE(t.log.Contains(engine::LogType::Error, "Material star: bad float _Broken, skipped"));
}

}  // namespace
