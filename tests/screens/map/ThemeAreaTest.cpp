/*
 * Checks the level thresholds of the map's areas and the point at which an area changes from
 * locked to open. The fixture wires a single area by hand, and Levels writes map data of a chosen
 * size and marks part of it as cleared. A test sets up the levels first, then passes theme 0 to
 * UpdateArea and reads the result from the sprite, the coming-soon object and the collider.
 */
#include "screens/map/ThemeArea.h"

#include <gtest/gtest.h>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "screens/map/MapFixture.h"

namespace {

class ThemeAreaTest : public support::ServicesTest {
  protected:
    ThemeAreaTest() {
        auto object = engine::GameObject::Create("Area");
        // The object stays inactive until both references are set, so nothing that runs on
        // activation finds them empty.
        object->SetActive(false);
        object->AddComponent<engine::BoxCollider>();
        sprite = object->AddComponent<engine::ToolkitSprite>();
        area = object->AddComponent<ThemeArea>();
        auto number = engine::GameObject::Create("Number", object.get());
        area->areaNumber = engine::Ref<engine::TextMesh>(number->AddComponent<engine::TextMesh>());
        soon = engine::GameObject::Create("ComingSoon", object.get()).get();
        area->comingSoon = engine::Ref<engine::GameObject>(soon);
        object->SetActive(true);
    }
    // Clears levels 0 to cleared - 1 one by one, so cleared must not exceed count.
    void Levels(int count, int cleared) {
        data.Write(count);
        map_test::MapData::Cleared(cleared);
        for (int i = 0; i < cleared; ++i) Root::Data()->ThemeAt(0)->LevelAt(i)->record().Cleared = true;
    }

    support::TempDir assets{"floe-theme-area"};
    map_test::MapData data{assets.Path()};
    ThemeArea* area = nullptr;
    engine::ToolkitSprite* sprite = nullptr;
    engine::GameObject* soon = nullptr;
};

TEST_F(ThemeAreaTest, AreasStartAndNeedTheirLevelCounts) {
    // Each need equals the start of the next area: area 1 starts at 30 and needs 60, where area 2
    // starts. The last area has 9999 for both.
    const int starts[] = {0, 30, 60, 100, 9999};
    const int needs[] = {30, 60, 100, 9999, 9999};
    for (int a = 0; a < 5; ++a) {
        EXPECT_EQ(ThemeArea::AreaStartLevelIndex(a), starts[a]) << a;
        EXPECT_EQ(ThemeArea::GetRequireLevelCount(a), needs[a]) << a;
    }
}

TEST_F(ThemeAreaTest, AnAreaOpensOnceItsThemeHasTheLevelsAndEnoughAreCleared) {
    area->area = ThemeArea::THEME_AREA::TWO;
    Levels(40, 35);
    area->UpdateArea(Root::Data()->ThemeAt(0));
    EXPECT_EQ(sprite->spriteName(), "btn_episode_locked") << "40 levels, area TWO needs 60";
    EXPECT_TRUE(soon->activeSelf());
    EXPECT_FALSE(area->boxCollider->enabled());

    // Sixty levels are enough to remove the coming-soon object, but 20 cleared are short of the 30
    // at which area TWO starts, so the collider stays off.
    Levels(60, 20);
    area->UpdateArea(Root::Data()->ThemeAt(0));
    EXPECT_FALSE(soon->activeSelf());
    EXPECT_FALSE(area->boxCollider->enabled()) << "30 cleared levels needed";

    Levels(60, 30);
    area->UpdateArea(Root::Data()->ThemeAt(0));
    EXPECT_TRUE(area->boxCollider->enabled());
    EXPECT_FALSE(soon->activeSelf());
}

}  // namespace
