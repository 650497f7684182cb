/*
 * Checks how SLFUtils scales a view so that the larger side of its picture spans a given share of
 * a cell. Each view carries its sprite on a child object, and fitting measures that picture, sets
 * the view's own scale and sizes its box collider. Sizes are given in pixels, 100 to a unit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/PanelTracker.h"
#include "board/SLFUtils.h"
#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Services.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Without a game manager the cell size is 1, so the factor is 1 / the larger side.
class SLFUtilsFitTest : public support::ServicesTest {
  protected:
    // The manager is static state in SLFUtils; clearing it keeps a cell size from an earlier test
    // out of the factors.
    SLFUtilsFitTest() { SLFUtils::GM(nullptr); }
    // A view whose picture is w x h units at scale one, on a child as the templates have it.
    engine::Ref<GameObject> View(int wPixels, int hPixels, bool collider = true) {
        auto o = GameObject::Create("View");
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->width = wPixels;
        sprite->height = hPixels;
        GameObject::Create("art", o.get())->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
        if (collider) o->AddComponent<engine::BoxCollider>();
        return o;
    }
};

TEST_F(SLFUtilsFitTest, LargerSideSpansTheRatio) {
    struct Case {
        int w, h;
        // The scale is ratio / larger side in units: 200 x 100 pixels are 2 x 1 units, so ratio 1
        // gives 0.5 and ratio 2 gives 1. A 50 x 50 picture is 0.5 units wide and is enlarged to 2.
        float ratio, scale;
    } cases[] = {{200, 100, 1, 0.5f}, {100, 300, 1, 1 / 3.f}, {50, 50, 1, 2}, {200, 100, 2, 1}};
    for (const auto& c : cases) {
        auto v = View(c.w, c.h);
        SLFUtils::autoScaleRatio(v.get(), c.ratio);
        EXPECT_FLOAT_EQ(v->transform().localScale().x, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v->transform().localScale().z, c.scale);
        auto* bc = v->GetComponent<engine::BoxCollider>();
        // The collider lives in the view's local space and shrinks with its scale, so it must hold
        // the unscaled size.
        EXPECT_FLOAT_EQ(bc->size.x, c.w / 100.f);  // the picture's unscaled size
        EXPECT_FLOAT_EQ(bc->size.y, c.h / 100.f);
        EXPECT_FLOAT_EQ(bc->size.z, 0.01f);
        EXPECT_EQ(bc->center, (Vector3{0, 0, 0}));
    }
}

TEST_F(SLFUtilsFitTest, FittingTwiceGivesTheSameScale) {
    auto v = View(200, 100);
    SLFUtils::autoScale(v.get(), 1);
    // Measured at the scale already set, the picture would be 1 unit wide and the second factor
    // would be 1. Getting 0.5 again shows that the old scale does not enter.
    SLFUtils::autoScalePadded(v.get());
    EXPECT_FLOAT_EQ(v->transform().localScale().x, 0.5f);
}

TEST_F(SLFUtilsFitTest, GetScaleRatioIgnoresItsRatioAndLeavesScaleOne) {
    auto v = View(400, 100);
    v->transform().SetLocalScale(3.f);
    // 400 pixels are 4 units, so 1 / 4; with the ratio of 5 applied it would be 1.25. The caller
    // has to set the scale itself, as the view is left at one.
    EXPECT_FLOAT_EQ(SLFUtils::GetScaleRatio(v.get(), 5), 0.25f);
    EXPECT_EQ(v->transform().localScale(), Vector3::One());
}

TEST_F(SLFUtilsFitTest, AViewWithoutARendererKeepsScaleOne) {
    auto v = GameObject::Create("Bare");
    v->transform().SetLocalScale(4.f);
    SLFUtils::autoScaleRatio(v.get(), 1);
    // The earlier scale of 4 is not kept: the reset to one stands when there is nothing to
    // measure.
    EXPECT_EQ(v->transform().localScale(), Vector3::One());
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "Your prefabBareneeds a mesh to scale!!!"));
}

TEST_F(SLFUtilsFitTest, ATooSmallFactorIsReportedAndStillApplied) {
    auto v = View(2000, 100);  // 20 units: 0.05
    SLFUtils::autoScaleRatio(v.get(), 1);
    EXPECT_FLOAT_EQ(v->transform().localScale().x, 0.05f);
    EXPECT_TRUE(Log().ContainsSubstring("autoScaleRatio_val_<=_0.1f"));
}

TEST_F(SLFUtilsFitTest, APanelTrackerFitsItsViewWhenItComesIntoPlay) {
    auto v = View(200, 100, false);
    // The tracker is added while the view is inactive, so switching it on is the moment it comes
    // into play and fits the view.
    v->SetActive(false);
    v->AddComponent<PanelTracker>();
    v->SetActive(true);
    EXPECT_FLOAT_EQ(v->transform().localScale().x, 0.5f);
}

}  // namespace
