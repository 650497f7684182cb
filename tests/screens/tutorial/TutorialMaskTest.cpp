/*
 * Takes a tutorial mask from its pooled template and checks what it would hide on screen. The
 * fixture registers the template before each test, so the pool can build a mask by key, and
 * empties the pool afterwards. One test switches the mask through its types and reads the sprite
 * name and alpha cutoff back; the other lets the mask emit into a draw list and asks the result
 * which layer and order it touches.
 */
#include "screens/tutorial/TutorialMask.h"

#include <gtest/gtest.h>

#include "modules/pool/LSPool.h"
#include "support/Services.h"

namespace {

class TutorialMaskTest : public support::ServicesTest {
  protected:
    TutorialMaskTest() { TutorialMask::RegisterTemplate(); }
    // This body runs before the base fixture's destructor, so pooled masks go while the base part
    // still exists.
    ~TutorialMaskTest() override { LSPool::Clear(); }
};

TEST_F(TutorialMaskTest, EachTypeSetsItsSpriteAndCutoff) {
    TutorialMask* mask = LSPool::GetItem<TutorialMask>(TutorialMask::kTemplate);
    ASSERT_NE(mask, nullptr);
    engine::SpriteMask* sprite = mask->mask.get_if();
    ASSERT_NE(sprite, nullptr);
    struct Case {
        TutorialMask::TYPE type;
        const char* sprite;
        float cutoff;
    };
    for (const Case& c : {Case{TutorialMask::TYPE::CIRCLE, "mask_13_1", 0.2f},
                          Case{TutorialMask::TYPE::OVAL, "mask_13_2", 0.2f},
                          Case{TutorialMask::TYPE::BASIC, "default_board", 0.f}}) {
        mask->SetMask(c.type);
        ASSERT_NE(sprite->sprite, nullptr) << c.sprite;
        EXPECT_EQ(sprite->sprite->name, c.sprite);
        EXPECT_FLOAT_EQ(sprite->alphaCutoff, c.cutoff) << c.sprite;
    }
    // An unknown type leaves the mask as it stands.
    mask->SetMask(TutorialMask::TYPE::OVAL);
    // OVAL is set first because the loop ended on BASIC: a fallback to BASIC would now show as
    // another name and a cutoff of 0.
    mask->SetMask(static_cast<TutorialMask::TYPE>(7));
    EXPECT_EQ(sprite->sprite->name, "mask_13_2");
    EXPECT_FLOAT_EQ(sprite->alphaCutoff, 0.2f);
}

TEST_F(TutorialMaskTest, CutsOnlyTheCurtainsPlaceInTheDrawOrder) {
    TutorialMask* mask = LSPool::GetItem<TutorialMask>(TutorialMask::kTemplate);
    ASSERT_NE(mask, nullptr);
    engine::DrawList list;
    mask->mask.get_if()->Emit(list);
    ASSERT_EQ(list.masks.size(), 1u);
    const engine::DrawMask& drawn = list.masks.front();
    const int board = engine::SortingLayer::Index("GameBoard");
    EXPECT_TRUE(drawn.Affects(board, TutorialMask::kCurtainOrder));
    // Both direct neighbours of the curtain's order are tried, so a range even one step too wide
    // fails.
    for (int order : {0, 2, TutorialMask::kCurtainOrder - 1, TutorialMask::kCurtainOrder + 1})
        EXPECT_FALSE(drawn.Affects(board, order)) << order;
    EXPECT_FALSE(drawn.Affects(engine::SortingLayer::Index("UI"), TutorialMask::kCurtainOrder));
}

}  // namespace
