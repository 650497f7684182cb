// The anniversary track's progress bar over a real track, its claims and counted clears set by
// the test.
#include "metagame/QuestProgressBarHandler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AnniversaryQuestUIHandler.h"
#include "support/Services.h"

namespace {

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
        track = engine::GameObject::Create("Track")->AddComponent<AnniversaryQuestUIHandler>();
    }

    AnniversaryQuestUIHandler* track = nullptr;
    QuestProgressBarHandler* bar;
};

TEST_F(QuestPopupProgressBarTest, ShowsTheNextMilestonesClearedLevels) {
    // Milestones need 5, 10, 12, 15, 18, 20, 22, 25, 28 and 30 clears, each after the ones before.
    struct Case {
        const char* claimed;
        int counted;
        std::string text;
        float value;
        bool reached;
    };
    const Case cases[] = {
        {"1000000000", 9, "Cleared Levels 4/10", 0.4f, false},
        {"0000000000", 0, "Cleared Levels 0/5", 0, false},
        {"0000000000", 5, "Cleared Levels 5/5", 1, true},
        {"1111111110", 162, "Cleared Levels 7/30", 7.f / 30, false},
        {"1111111111", 185, "All Quests Completed", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        track->receivedQuestRewardString = c.claimed;
        engine::Preferences::SetInt(AnniversaryQuestUIHandler::ANNIVERSARY_LEVEL_CLEAR_COUNT, c.counted);
        EXPECT_EQ(bar->UpdateProgressBar(), c.reached);
        EXPECT_EQ(bar->clearLevelText->text, c.text);
        EXPECT_FLOAT_EQ(bar->SliderValue(), c.value);
    }
    EXPECT_EQ(bar->fill->color(), engine::Color::green) << "the end takes the complete colour";
}

}  // namespace
