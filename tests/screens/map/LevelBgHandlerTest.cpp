/*
 * Checks how the map's background handler turns a chunk number into a sprite name and how it moves
 * between two pictures. The fixture builds the handler by hand with two child images and keeps
 * pointers to both, so a test calls the handler, lets frames run and then reads the sprite names
 * and alphas it left.
 */
#include "screens/map/LevelBgHandler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "support/Services.h"

namespace {

class LevelBgHandlerTest : public support::ServicesTest {
  protected:
    LevelBgHandlerTest() {
        auto object = engine::GameObject::Create("Background");
        bg = object->AddComponent<LevelBgHandler>();
        current = engine::GameObject::Create("Current", object.get())->AddComponent<engine::Image>();
        next = engine::GameObject::Create("Next", object.get())->AddComponent<engine::Image>();
        bg->currentBg = engine::Ref<engine::Image>(current);
        bg->nextBg = engine::Ref<engine::Image>(next);
    }
    // An image without a sprite reads as "", so a missing picture fails the comparison instead of
    // dereferencing null.
    static std::string Name(const engine::Image* i) { return i->sprite() ? i->sprite()->name : ""; }

    LevelBgHandler* bg = nullptr;
    engine::Image* current = nullptr;
    engine::Image* next = nullptr;
};

TEST_F(LevelBgHandlerTest, ChunksTakeTheTenBackgroundsInTurn) {
    // The name is the chunk modulo 10, plus 1: chunk 23 gives 3 + 1 = 4, and chunk 10 wraps to 1.
    for (auto [chunk, name] : {std::pair{0, "bg_level_1"}, std::pair{9, "bg_level_10"}, std::pair{10, "bg_level_1"},
                               std::pair{23, "bg_level_4"}})
        EXPECT_EQ(LevelBgHandler::BgName(chunk), name) << chunk;
}

TEST_F(LevelBgHandlerTest, ChangeCrossFadesAndASecondChangeCompletesTheFirst) {
    bg->InitBg(2);
    EXPECT_EQ(Name(current), "bg_level_3");
    EXPECT_FLOAT_EQ(current->color().a, 1);
    EXPECT_FLOAT_EQ(next->color().a, 0);

    bg->ChangeBg(3);
    EXPECT_EQ(bg->currentBgIndex, 3) << "at once";
    // Nine frames must land inside the fade, where both images are partly visible.
    Frames(9);
    EXPECT_GT(next->color().a, 0);
    EXPECT_LT(current->color().a, 1);
    // Mid-fade, another chunk: the first fade ends settled on its picture, then the next begins.
    bg->ChangeBg(4);
    EXPECT_EQ(Name(current), "bg_level_4");
    EXPECT_FLOAT_EQ(current->color().a, 1);
    EXPECT_EQ(Name(next), "bg_level_5");
    Frames(30);
    // When the fade settles, the new picture has moved to the current image and the next image is
    // transparent again, ready for another change.
    EXPECT_EQ(Name(current), "bg_level_5");
    EXPECT_FLOAT_EQ(current->color().a, 1);
    EXPECT_FLOAT_EQ(next->color().a, 0);
    EXPECT_EQ(bg->currentBgIndex, 4);
}

}  // namespace
