// The anniversary track's progress bar over a track filled by the test.
#include "metagame/QuestProgressBarHandler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AnniversaryQuestUIHandler.h"
#include "support/Services.h"

namespace {

// Wires a progress bar by hand from bare objects and points the static track instance at a member
// of the fixture, so UpdateProgressBar reads the milestones, counts and next index that the test
// sets. The test then compares the returned flag, the text and the slider value for one index at a
// time.
class QuestPopupProgressBarTest : public support::ServicesTest {
  protected:
    QuestPopupProgressBarTest() {
        auto o = engine::GameObject::Create("Bar");
        bar = o->AddComponent<QuestProgressBarHandler>();
        bar->clearLevelText = engine::Ref<engine::Text>(o->AddComponent<engine::Text>());
        auto fill = engine::GameObject::Create("Fill", o.get());
        bar->progressSlider = engine::Ref<engine::Image>(fill->AddComponent<engine::Image>());
        bar->fill = bar->progressSlider;
        bar->completeColor = engine::Color::green;
        // Neighbouring milestones may share a target: indexes 2 and 3 both ask for 10 levels, so
        // index 2 with 4 cleared reads 4/10 and fills 0.4.
        for (int l : {3, 5, 10, 10, 15, 15, 20, 20, 25, 30}) track.milestones.push_back({l});
        track.clearedCounts = std::vector<int>(10, 0);
        AnniversaryQuestUIHandler::instance = &track;
    }
    ~QuestPopupProgressBarTest() override { AnniversaryQuestUIHandler::instance = nullptr; }

    AnniversaryQuestUIHandler track;
    QuestProgressBarHandler* bar;
};

TEST_F(QuestPopupProgressBarTest, ShowsTheNextMilestonesClearedLevels) {
    struct Case {
        int next, cleared;
        std::string text;
        float value;
        bool reached;
    };
    const Case cases[] = {
        {2, 4, "Cleared Levels 4/10", 0.4f, false},
        {0, 0, "Cleared Levels 0/3", 0, false},
        {1, 5, "Cleared Levels 5/5", 1, true},
        {9, 7, "Cleared Levels 7/30", 7.f / 30, false},
        {10, 0, "All Quests Completed", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        track.nextRewardIndex = c.next;
        // Index 10 lies past the ten count slots, so nothing is written for it.
        if (c.next < 10) track.clearedCounts[static_cast<size_t>(c.next)] = c.cleared;
        EXPECT_EQ(bar->UpdateProgressBar(), c.reached);
        EXPECT_EQ(bar->clearLevelText->text, c.text);
        EXPECT_FLOAT_EQ(bar->SliderValue(), c.value);
    }
    // This depends on the finished track being the last row, since the colour is read after the
    // loop.
    EXPECT_EQ(bar->fill->color(), engine::Color::green) << "the end takes the complete colour";
}

}  // namespace
