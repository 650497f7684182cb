/*
 * Checks how a piece view shows its colours, runs its tweens and returns to a clean state when it
 * is reset or released. The fixture builds a view from plain child sprites, and the tests then
 * step the engine frame by frame, at 60 frames a second, and read positions, scale, flash and
 * callback counts at known moments. A new tween spends its first frame at time 0, so a check at an
 * exact time needs one frame more than the time alone would give.
 */
#include "board/Block.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "support/Services.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The name is what the tests tell sprites apart by: entry i of a view carries "piece_i".
engine::SpritePtr NamedSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->width = s->height = 100;
    return s;
}

// A piece view as its template makes it: one child sprite per colour, in colour order.
class BlockTest : public support::ServicesTest {
  protected:
    Block* MakeBlock(int colours = 6, bool shinable = false) {
        auto o = GameObject::Create("Piece");
        for (int i = 0; i < colours; ++i)
            GameObject::Create("c" + std::to_string(i), o.get())
                ->AddComponent<engine::SpriteRenderer>()
                ->SetSprite(NamedSprite("piece_" + std::to_string(i)));
        o->SetActive(false);  // as in the pool: the components wake when handed out
        auto* b = o->AddComponent<Block>();
        // Has to be set before Reset, since the shinable test expects the grey tint with no
        // further call.
        b->isShinable = shinable;
        b->Reset();
        return b;
    }
    // One character per colour entry, in order: "000100" means that just entry 3 is on. It reads
    // each child's own flag, so the state of the parent does not matter.
    static std::string Visible(const Block& b) {
        std::string out;
        for (auto* sr : b.pieceColor) out += sr->gameObject().activeSelf() ? '1' : '0';
        return out;
    }
    // Adding one half rounds to the nearest frame, so a float product just under a whole number
    // does not lose one: 0.6 s gives 36 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(BlockTest, CreationBuildsColoursTrackerColliderAndOwnMaterial) {
    Block* b = MakeBlock();
    ASSERT_EQ(b->pieceColor.size(), 6u);
    EXPECT_NE(b->PT, nullptr);
    ASSERT_NE(b->BC, nullptr);
    EXPECT_EQ(b->BC->center, (Vector3{0, 0, 0}));  // an added collider keeps the default centre
    ASSERT_NE(b->sharedMaterial, nullptr);
    EXPECT_EQ(b->sharedMaterial->name(), "twinkle");
    for (auto* sr : b->pieceColor) {
        EXPECT_EQ(sr->sharedMaterial(), b->sharedMaterial);
        EXPECT_EQ(sr->sortingLayerName, "GameBoard");
        EXPECT_EQ(sr->sortingOrder, 4);
        EXPECT_EQ(sr->color(), engine::Color::white);
    }
    EXPECT_NE(MakeBlock()->sharedMaterial, b->sharedMaterial);  // each view its own copy
}

TEST_F(BlockTest, ShinablePiecesAreTintedGrey) {
    Block* b = MakeBlock(6, true);
    for (auto* sr : b->pieceColor) EXPECT_EQ(sr->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// An index outside the entries, below or above, hides them all and leaves no current sprite. It is
// not clamped as in GetSprite.
TEST_F(BlockTest, SetColorShowsExactlyOneEntry) {
    Block* b = MakeBlock();
    struct Case {
        int color;
        const char* visible;
        const char* sprite;  // GetCurrentSprite
    } cases[] = {
        {3, "000100", "piece_3"}, {0, "100000", "piece_0"}, {-1, "000000", nullptr}, {6, "000000", nullptr}};
    for (const auto& c : cases) {
        b->SetColor(c.color);
        EXPECT_EQ(Visible(*b), c.visible) << c.color;
        auto sprite = b->GetCurrentSprite();
        if (!c.sprite) {
            EXPECT_EQ(sprite, nullptr);
        } else {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->name, c.sprite);
        }
    }
}

// With six entries, 9 falls back to the last and -2 to the first.
TEST_F(BlockTest, GetSpriteClampsTheIndex) {
    Block* b = MakeBlock();
    struct Case {
        int index;
        const char* sprite;
    } cases[] = {{9, "piece_5"}, {-2, "piece_0"}, {2, "piece_2"}};
    for (const auto& c : cases) EXPECT_EQ(b->GetSprite(c.index)->name, c.sprite) << c.index;
}

TEST_F(BlockTest, AViewWithoutChildrenShowsNothing) {
    Block* b = MakeBlock(0);
    b->SetColor(0);
    EXPECT_EQ(b->GetCurrentSprite(), nullptr);
    EXPECT_EQ(b->GetSprite(0), nullptr);
    b->SelectBlock(true);  // nothing to flash, nothing to crash
}

TEST_F(BlockTest, ReleaseStillRunsAPendingMoveCompletionOnce) {
    Block* b = MakeBlock();
    int done = 0;
    b->Move({3, 0, 0}, 1, [&] { ++done; });
    // Five frames into a move of one second, so the completion is still due when the view is
    // released.
    Frames(5);
    b->Release();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->PT->enabled());
    EXPECT_FALSE(b->BC->enabled());
    // Runs past the time when the move would have ended, to show that the completion does not come
    // a second time.
    Seconds(1.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(BlockTest, CompletionsRunOnceWhenTheTweenEndsOrIsCompletedByTarget) {
    Block* b = MakeBlock();
    int moved = 0, swapped = 0, scaled = 0;
    b->Move({1, 0, 0}, 0.5f, [&] { ++moved; });
    // 36 frames against the move's 30, so this tween ends by itself.
    Seconds(0.6f);
    b->Swap({0, 1, 0}, 0.2f, [&] { ++swapped; });
    b->ScaleUp(
        {2, 2, 2}, 0.5f, [&] { ++scaled; }, engine::Ease::OutBack);
    // The swap and the scale both answer to the id made from the transform's address, so one call
    // finishes the two of them. The second that follows would reveal a completion run twice.
    engine::TweenManager::Complete(engine::TweenId(&b->transform()));
    Seconds(1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(swapped, 1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(BlockTest, SwapGoesThereAndBack) {
    Block* b = MakeBlock();
    b->SetPosition({1, 1, 0});
    b->Swap({2, 1, 0}, 0.25f, nullptr);
    Frames(1);  // a new tween's first update is at time 0
    Seconds(0.25f);
    EXPECT_NEAR(b->transform().position().x, 2, 1e-4);
    // The time given to Swap is for one way. The far point is reached at 0.25 s and the start
    // again at 0.5 s, and this brings the clock to 0.55 s.
    Seconds(0.3f);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-4);
}

TEST_F(BlockTest, ShockReachesItsPointAndComesBack) {
    Block* b = MakeBlock();
    auto seq = b->Shock({0, 1, 0}, 0.5f, 0.05f);
    // The id comes from the instance number plus one, not from the transform's address that the
    // moves answer to.
    EXPECT_EQ(seq->Id(), engine::TweenId(b->gameObject().GetInstanceID() + 1));
    Frames(10);  // the first update at 0, then  // 0.15 s: delay plus the out move
    EXPECT_NEAR(b->transform().position().y, 1, 1e-3);
    // 34 frames in all put the clock at 33/60 = 0.55 s, the delay of 0.05 s plus the full 0.5 s,
    // so that duration covers both the way out and the way back.
    Frames(24);  // a further 0.4 s
    EXPECT_NEAR(b->transform().position().y, 0, 1e-3);
}

TEST_F(BlockTest, SelectBlockFlashesTheCurrentEntry) {
    Block* b = MakeBlock();
    b->SetColor(2);
    b->SelectBlock(true);
    EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat("_FlashAmount"), 0.5f);
    b->SelectBlock(false);
    EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat("_FlashAmount"), 0);
}

TEST_F(BlockTest, HintNudgesTowardItsPartnerAndAKillRestoresFlashAndPlace) {
    // Sideways hints move by 0.15 and vertical ones by 0.2. UPLEFT goes straight up, with no
    // sideways part.
    struct Case {
        SLF_DIRECTION direction;
        Vector3 offset;
    } cases[] = {{SLF_DIRECTION::LEFT, {-0.15f, 0, 0}},
                 {SLF_DIRECTION::RIGHT, {0.15f, 0, 0}},
                 {SLF_DIRECTION::DOWN, {0, -0.2f, 0}},
                 {SLF_DIRECTION::UPLEFT, {0, 0.2f, 0}}};
    for (const auto& c : cases) {
        Block* b = MakeBlock();
        b->SetColor(1);
        // A place other than the origin, so that the check after the kill can tell a return to the
        // old place from a reset to zero.
        b->transform().SetLocalPosition({1, 1, 0});
        auto seq = b->SuggestTween({1, 1, 1}, c.direction);
        EXPECT_EQ(seq->Id(), engine::TweenId("block_suggest"));
        Frames(13);  // 0.2 s into the first quarter: 96% of the way out on the default ease  // 0.25 s: the
                     // first nudge and flash peak
        Vector3 p = b->transform().localPosition();
        // 12 of the 15 frames of the first quarter are 0.8 of the way in time, and easing out
        // gives 1 - 0.2 * 0.2 = 0.96. The same factor applies to the flash, 0.25 * 0.96 = 0.24,
        // and to the scale, 1 + 0.08 * 0.96 = 1.0768.
        EXPECT_NEAR(p.x, 1 + 0.96f * c.offset.x, 1e-3);
        EXPECT_NEAR(p.y, 1 + 0.96f * c.offset.y, 1e-3);
        EXPECT_NEAR(b->sharedMaterial->GetFloat("_FlashAmount"), 0.24f, 1e-3);
        EXPECT_NEAR(b->transform().localScale().x, 1 + 0.08f * 0.96f, 1e-3);
        Frames(5);  // mid-way back
        // Killed while the piece is still off its place and the flash is still on, so the values
        // below can only come from the clean-up on the kill.
        seq->Kill();
        EXPECT_FLOAT_EQ(b->sharedMaterial->GetFloat("_FlashAmount"), 0);
        EXPECT_EQ(b->transform().localPosition(), (Vector3{1, 1, 0}));
    }
}

TEST_F(BlockTest, HintLoopsEveryTwoSeconds) {
    Block* b = MakeBlock();
    b->SetColor(0);
    auto seq = b->SuggestTween({1, 1, 1}, SLF_DIRECTION::NONE);
    // 132 frames after the one at time 0 make 2.2 s. Less one loop of 2 s that leaves 0.2 s, the
    // same moment as in the nudge test, so the same flash of 0.24 is expected.
    Frames(133);  // 2.2 s: the second loop, 0.2 s into its first flash
    EXPECT_NEAR(b->sharedMaterial->GetFloat("_FlashAmount"), 0.24f, 1e-3);
    EXPECT_TRUE(seq->IsActive());
    seq->Kill();
    EXPECT_EQ(b->transform().localPosition(), (Vector3{0, 0, 0}));
}

TEST_F(BlockTest, IdleScaleCompletesOnceAndMaskFollowsTheFall) {
    Block* b = MakeBlock();
    int done = 0;
    b->IdleScale([&] { ++done; });
    Seconds(0.4f);
    EXPECT_EQ(done, 1);
    b->SetMaskLayer(true);
    for (auto* sr : b->pieceColor)
        EXPECT_EQ(sr->maskInteraction, engine::SpriteMaskInteraction::VisibleOutsideMask);
    // The mask set above must not carry over to the next use of a pooled view.
    b->Reset();  // a handed-out view starts unmasked
    for (auto* sr : b->pieceColor) EXPECT_EQ(sr->maskInteraction, engine::SpriteMaskInteraction::None);
}

}  // namespace
