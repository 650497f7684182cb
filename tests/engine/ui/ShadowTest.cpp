// A shadow draws its image's shape again in its colour, moved by its distance, just before it.
#include "engine/ui/Shadow.h"

#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"

namespace {

TEST(Shadow, DrawsAMovedCopyInItsColourBeforeTheImage) {
    floe_test::UiFixture f;
    auto* image = f.Box("plate", {0, 0}, {200, 100}, nullptr, {1, 1, 1, 0.5f});
    auto* shadow = image->gameObject().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.8f};
    shadow->SetEffectDistance({10, -20});
    const engine::DrawList& list = f.Draw();
    ASSERT_EQ(list.items.size(), 2u);
    const engine::DrawItem& back = list.items[0];
    const engine::DrawItem& front = list.items[1];
    // 100 canvas units per world unit: 10 right and 20 down is (0.1, -0.2).
    EXPECT_NEAR(back.quad[0].x - front.quad[0].x, 0.1f, 1e-4);
    EXPECT_NEAR(back.quad[0].y - front.quad[0].y, -0.2f, 1e-4);
    EXPECT_NEAR(back.color.a, 0.4f, 1e-4) << "times the graphic's alpha";
    EXPECT_EQ(back.color.r, 0);
    shadow->useGraphicAlpha = false;
    EXPECT_NEAR(f.Draw().items[0].color.a, 0.8f, 1e-4);
    shadow->SetEnabled(false);
    EXPECT_EQ(f.Draw().items.size(), 1u);
}

}  // namespace
