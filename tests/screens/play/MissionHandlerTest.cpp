/*
 * Checks how a level's goals become widgets in the play overlay and how those widgets follow the
 * game. Ready puts goals into the level and has the handler rebuild its row; after that, SLFRelay
 * events carry score and goal-count changes to the widgets. A goal is addressed by the key that
 * MissionHelper builds from its kind and type, so the tables of keys and icons are tested first. A
 * widget's stored count and its displayed number change at different moments: UpdateRemainCount
 * changes the first, and the event with the matching key brings the second up to date.
 */
#include "screens/play/MissionHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/play/MissionHelper.h"
#include "support/BoardFixture.h"

namespace {

Data::MissionData Goal(MISSION kind, int type, int count) {
    return {static_cast<int>(kind), type, count};
}

// A goal widget as the overlay's template builds it: both faces, icon, counts, tick, animator.
MissionItem* MakeWidget(engine::GameObject* parent, int i) {
    auto root = engine::GameObject::Create("Mission" + std::to_string(i), parent);
    // Creates each part under the widget's root; the lambda holds root by reference and is used
    // only while this function runs.
    auto child = [&root](const char* name) { return engine::GameObject::Create(name, root.get()); };
    auto mission = child("Mission");
    auto score = child("Score");
    auto icon = child("Icon");
    icon->AddComponent<engine::Image>();
    auto count = child("Count");
    count->AddComponent<engine::Text>();
    auto scoreText = child("ScoreText");
    scoreText->AddComponent<engine::Text>();
    auto tick = child("Tick");
    auto* item = root->AddComponent<MissionItem>();
    // The animator sits on the root itself, which is why item->animator is set to root below and
    // the tests reach the animator through that object.
    root->AddComponent<engine::Animator>()->SetController("MissionItem");
    item->mission = mission;
    item->score = score;
    item->imageIcon = icon;
    item->textCount = count;
    item->scoreText = scoreText;
    item->completeIcon = tick;
    item->animator = root;
    return item;
}

// Holds one handler with its widgets already made. A test gives it goals through Ready and then
// reads the widgets through Item and Count.
class MissionHandlerTest : public support::BoardTest {
  protected:
    MissionHandlerTest() {
        Load("r . . . . . . . .");
        list = engine::GameObject::Create("Missions");
        handler = list->AddComponent<MissionHandler>();
        // All widgets exist before any goal is set. UpdateMission reuses them, so a level with
        // fewer goals leaves the rest hidden instead of removing them.
        for (int i = 0; i < MissionHandler::MAX_COUNT; ++i)
            handler->missionItems.emplace_back(MakeWidget(list.get(), i));
    }
    // Replaces the whole goal list and rebuilds the row in one step, so a test may call it again
    // and again; the old goals do not mix with the new ones.
    void Ready(std::vector<Data::MissionData> goals) {
        level->missionDatas = std::move(goals);
        handler->UpdateMission();
    }
    MissionItem& Item(size_t i) { return *handler->missionItems[i].get_if(); }
    // Reads the text on screen, which can lag behind RemainCount() until the goal-count event
    // arrives.
    std::string Count(size_t i) { return Item(i).textCount->GetComponent<engine::Text>()->text; }
    // Counts the plays of one clip in the audio record, leaving out events of other kinds. It is a
    // running total, so a later check for the same number proves that no further sound was played.
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }

    engine::Ref<engine::GameObject> list;
    MissionHandler* handler;
};

// Pairs each kind and type with its key and icon. Subtypes that log an assertion are kept for the
// next test, whose fixture gives access to the log.
TEST(MissionHelper, KeysAndIconsForEveryKind) {
    struct Case {
        MISSION kind;
        int type;
        std::string key, icon;
    };
    // Jewel, special jewel and burst cake keys end in the type number, while treasure and blocker
    // keys end in a name: COLLECT_KEY with type 1 gives COLLECT_KEY_ICE_POP2. The other kinds
    // listed have no suffix. Icons are not unique, since ELIMINATE_ICEBRICK and ELIMINATE_BLOCKER
    // with type 1 both show ice02, so a goal can be told apart by its key but not by its icon.
    const Case cases[] = {
        {MISSION::COLLECT_JEWEL, 0, "COLLECT_JEWEL_0", "block_r"},
        {MISSION::COLLECT_JEWEL, 3, "COLLECT_JEWEL_3", "block_b"},
        {MISSION::COLLECT_JEWEL, 5, "COLLECT_JEWEL_5", "block_o"},
        {MISSION::COLLECT_SPECIALJEWEL, 0, "COLLECT_SPECIALJEWEL_0", "obj_mission_line"},
        {MISSION::COLLECT_SPECIALJEWEL, 1, "COLLECT_SPECIALJEWEL_1", "obj_mission_linex2"},
        {MISSION::COLLECT_SPECIALJEWEL, 2, "COLLECT_SPECIALJEWEL_2", "obj_mission_linexbomb"},
        {MISSION::COLLECT_SPECIALJEWEL, 3, "COLLECT_SPECIALJEWEL_3", "obj_mission_linexrainbow"},
        {MISSION::COLLECT_SPECIALJEWEL, 4, "COLLECT_SPECIALJEWEL_4", "obj_mission_bomb"},
        {MISSION::COLLECT_SPECIALJEWEL, 5, "COLLECT_SPECIALJEWEL_5", "obj_mission_bombx2"},
        {MISSION::COLLECT_SPECIALJEWEL, 6, "COLLECT_SPECIALJEWEL_6", "obj_mission_bombxrainbow"},
        {MISSION::COLLECT_SPECIALJEWEL, 7, "COLLECT_SPECIALJEWEL_7", "obj_mission_rainbow"},
        {MISSION::COLLECT_SPECIALJEWEL, 8, "COLLECT_SPECIALJEWEL_8", "obj_mission_rainbowx2"},
        {MISSION::COLLECT_SPECIALJEWEL, 9, "COLLECT_SPECIALJEWEL_9", ""},  // NONE: no icon, no assertion
        {MISSION::COLLECT_KEY, 0, "COLLECT_KEY_ICE_POP", "sinker_key"},
        {MISSION::COLLECT_KEY, 1, "COLLECT_KEY_ICE_POP2", "sinker_key1"},
        {MISSION::COLLECT_KEY, 2, "COLLECT_KEY_ICE_POP3", "sinker_key2"},
        {MISSION::COLLECT_KEY, 3, "COLLECT_KEY_ICE_POP4", "sinker_key3"},
        {MISSION::ELIMINATE_BLOCKER, 0, "ELIMINATE_BLOCKER_JOLLYFISH", "compass01"},
        {MISSION::ELIMINATE_BLOCKER, 1, "ELIMINATE_BLOCKER_ICE_BRICK", "ice02"},
        {MISSION::ELIMINATE_BLOCKER, 2, "ELIMINATE_BLOCKER_INCREASER_HOLDER", "magicpot"},
        {MISSION::ELIMINATE_BLOCKER, 3, "ELIMINATE_BLOCKER_CHANGER_TO_NORMALBLOCK", "Quartz"},
        {MISSION::ELIMINATE_BURSTCAKE, 1, "ELIMINATE_BURSTCAKE_1", "block_y"},
        {MISSION::ELIMINATE_BURSTCAKE, 4, "ELIMINATE_BURSTCAKE_4", "block_p"},
        {MISSION::ELIMINATE_GLASS, 0, "ELIMINATE_GLASS", "tile01"},
        {MISSION::ELIMINATE_TRAIL, 0, "ELIMINATE_TRAIL", "fish_doll2"},
        {MISSION::ELIMINATE_CHAIN, 0, "ELIMINATE_CHAIN", "cage"},
        {MISSION::ELIMINATE_INCREASER, 0, "ELIMINATE_INCREASER", "growthSmoke"},
        {MISSION::ELIMINATE_TIMEBOMB, 0, "ELIMINATE_TIMEBOMB", "timebomb_m"},
        {MISSION::ELIMINATE_ICEBRICK, 0, "ELIMINATE_ICEBRICK", "ice02"},
        {MISSION::ELIMINATE_MYSTERY, 0, "ELIMINATE_MYSTERY", "mystery_r"},
        {MISSION::ELIMINATE_CURTAIN, 0, "ELIMINATE_CURTAIN", "curtain01"},
        {MISSION::ELIMINATE_BUTTERFLY, 0, "ELIMINATE_BUTTERFLY", "butterfly_m"},
        {MISSION::ELIMINATE_MAGICBOOK, 0, "ELIMINATE_MAGICBOOK", "magicbook01"},
        {MISSION::ELIMINATE_COLORICING, 0, "ELIMINATE_COLORICING", "magicbook_m"},
        {MISSION::ELIMINATE_METALBRICK, 0, "ELIMINATE_METALBRICK", "metalbrick"},
        {MISSION::REACH_SCORE, 0, "REACH_SCORE", "bg_star_level"},
        {MISSION::MISSION_COUNT, 0, "", ""},
    };
    // The goal's count is fixed at 1 because it has no part in the key or the icon.
    for (const Case& c : cases) {
        EXPECT_EQ(MissionHelper::MissionKey(Goal(c.kind, c.type, 1)), c.key);
        EXPECT_EQ(MissionHandler::GetMissionIcon(static_cast<int>(c.kind), c.type), c.icon) << c.key;
    }
}

class MissionHelperAssertTest : public support::ServicesTest {};

TEST_F(MissionHelperAssertTest, UnknownSubTypesAssertWithTheirName) {
    // The jewel types accepted above run from 0 to 5 and the blocker types from 0 to 3, so 6, -1
    // and 4 lie just outside. Burst cakes use the same sprite lookup as jewels, which is why their
    // message names GetJewelSpriteName.
    const std::pair<std::pair<MISSION, int>, std::string> cases[] = {
        {{MISSION::COLLECT_JEWEL, 6}, "MissionHelper.GetJewelSpriteName_:_index_is_6"},
        {{MISSION::ELIMINATE_BURSTCAKE, -1}, "MissionHelper.GetJewelSpriteName_:_index_is_-1"},
        {{MISSION::ELIMINATE_BLOCKER, 4}, "MissionHelper.GetBlockerSpriteName_:_BLOCKER_TYPE_is_4"},
        {{MISSION::COLLECT_KEY, 7}, "MissionHelper.GetTreasureSpriteName_:_TREASURE_TYPE_is_7"},
    };
    for (const auto& [goal, message] : cases) {
        // An unknown subtype still returns, with an empty icon name; the log entry is what tells
        // it from a goal that simply has no icon.
        EXPECT_EQ(MissionHandler::GetMissionIcon(static_cast<int>(goal.first), goal.second), "");
        EXPECT_TRUE(Log().ContainsSubstring(message)) << message;
    }
}

TEST_F(MissionHandlerTest, FiveGoalsShowTheFirstFourInACentredRow) {
    struct Case {
        int goals;
        std::vector<float> x;
    };
    // Neighbours stand 87.5 apart around zero, so widget i of n is at (i - (n - 1) / 2) * 87.5.
    // With four goals the first is at -1.5 * 87.5 = -131.25. Five goals give the same row as four,
    // as the fifth takes up no space.
    const Case cases[] = {
        {1, {0}},
        {2, {-43.75f, 43.75f}},
        {3, {-87.5f, 0, 87.5f}},
        {4, {-131.25f, -43.75f, 43.75f, 131.25f}},
        {5, {-131.25f, -43.75f, 43.75f, 131.25f}},
    };
    for (const Case& c : cases) {
        std::vector<Data::MissionData> goals;
        // Type and count differ from goal to goal, so a widget filled from the wrong goal would
        // show: goal 3 has type 3 and count 13.
        for (int i = 0; i < c.goals; ++i) goals.push_back(Goal(MISSION::COLLECT_JEWEL, i, 10 + i));
        Ready(goals);
        std::vector<float> xs;
        for (size_t i = 0; i < 4; ++i) {
            const bool shown = Item(i).gameObject().activeSelf();
            EXPECT_EQ(shown, static_cast<int>(i) < c.goals && i < 4) << c.goals << " goals, widget " << i;
            if (shown) xs.push_back(Item(i).transform().localPosition().x);
        }
        EXPECT_EQ(xs, c.x) << c.goals;
        EXPECT_FALSE(handler->IsContainTarget("COLLECT_JEWEL_4"));  // the fifth is not shown
    }
    // Reads what the last case left behind: of its five goals, the fourth is in the last widget.
    EXPECT_EQ(Item(3).MissionName(), "COLLECT_JEWEL_3");
    EXPECT_EQ(Count(3), "13");
    EXPECT_EQ(Item(3).IconName(), "block_b");
}

TEST_F(MissionHandlerTest, TheGoalCountEventMovesTheWidgetAndTheTickPopsOnce) {
    Ready({Goal(MISSION::COLLECT_JEWEL, 0, 2), Goal(MISSION::COLLECT_JEWEL, 3, 1)});
    EXPECT_NE(Item(0).MissionName(), Item(1).MissionName());  // two colours, two widgets
    EXPECT_EQ(Item(0).animator->GetComponent<engine::Animator>()->currentState(), "incomplete");
    // Lowers the stored count from 2 to 1 but leaves the text alone; the event below brings the
    // new number to the screen.
    Item(0).UpdateRemainCount(-1);
    EXPECT_EQ(Count(0), "2");  // the number waits for the event
    SLFRelay::FireOnChangeMissionRemainCount("COLLECT_JEWEL_0");
    EXPECT_EQ(Count(0), "1");
    EXPECT_EQ(Item(0).animator->GetComponent<engine::Animator>()->currentState(), "get");
    SLFRelay::FireOnChangeMissionRemainCount("ELIMINATE_GLASS");  // no widget has it: ignored

    // The first call takes the stored count from 1 to 0 and the second would make it -1, but it is
    // held at 0. The event that follows then finds the goal met and swaps the number for the tick.
    Item(0).UpdateRemainCount(-1);
    Item(0).UpdateRemainCount(-1);  // never below 0
    EXPECT_EQ(Item(0).RemainCount(), 0);
    SLFRelay::FireOnChangeMissionRemainCount("COLLECT_JEWEL_0");
    EXPECT_TRUE(Item(0).completeIcon->activeSelf());
    EXPECT_FALSE(Item(0).textCount->activeSelf());
    EXPECT_EQ(Item(0).animator->GetComponent<engine::Animator>()->currentState(), "complate");
    EXPECT_EQ(Played("mission_collect"), 1);
    // The tick's pop has two halves: in the first 13 frames it grows to kTickScale, and in the
    // next 13 it shrinks back to 1.
    Frames(13);
    EXPECT_FLOAT_EQ(Item(0).completeIcon->transform().localScale().x, MissionItem::kTickScale);
    Frames(13);
    EXPECT_FLOAT_EQ(Item(0).completeIcon->transform().localScale().x, 1.f);
    // A goal-count event after the tick changes nothing.
    SLFRelay::FireOnChangeMissionRemainCount("COLLECT_JEWEL_0");
    EXPECT_EQ(Played("mission_collect"), 1);
    // Jewel 0 is done while jewel 3 still has one to go, so a single goal can be met without the
    // whole level being met.
    EXPECT_TRUE(handler->IsClearedMission("COLLECT_JEWEL_0"));
    EXPECT_FALSE(handler->IsClearedAllMission());
}

TEST_F(MissionHandlerTest, TheScoreGoalIsMetByTheFirstScoreAtItsTargetAndKeepsShowingIt) {
    // A score goal uses the widget's other face: the score object replaces the mission object, and
    // the animator is switched off.
    Ready({Goal(MISSION::REACH_SCORE, 0, 5000)});
    MissionItem& item = Item(0);
    EXPECT_TRUE(item.score->activeSelf());
    EXPECT_FALSE(item.mission->activeSelf());
    EXPECT_FALSE(item.animator->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(item.scoreText->GetComponent<engine::Text>()->text, "5000");
    // One point short of the target is not enough; reaching it exactly is. The text stays at 5000
    // because it shows the target and not what is left, and no tick appears.
    SLFRelay::FireOnChangeScore(4999);
    EXPECT_FALSE(handler->IsClearedAllMission());
    SLFRelay::FireOnChangeScore(5000);
    EXPECT_TRUE(handler->IsClearedAllMission());
    EXPECT_EQ(item.scoreText->GetComponent<engine::Text>()->text, "5000");
    EXPECT_FALSE(item.completeIcon->activeSelf());
}

TEST_F(MissionHandlerTest, HiddenWidgetsDoNotCountAndARebuildForgetsTheOldKeys) {
    // With no goals every widget is hidden, so nothing is left to meet and the check for all goals
    // answers true.
    Ready({});
    EXPECT_TRUE(handler->IsClearedAllMission());
    Ready({Goal(MISSION::ELIMINATE_GLASS, 0, 3)});
    EXPECT_FALSE(handler->IsClearedAllMission());
    // The second rebuild puts the chain goal in the widget that held the glass goal, and the old
    // key must stop matching.
    Ready({Goal(MISSION::ELIMINATE_CHAIN, 0, 3)});
    EXPECT_FALSE(handler->IsContainTarget("ELIMINATE_GLASS"));
    // An empty key must not find one of the unused widgets.
    EXPECT_EQ(handler->GetMissionItem(""), nullptr);
    // After DeleteEvent the stored count still falls from 3 to 2, but the event no longer reaches
    // the handler, so the text stays at 3.
    handler->DeleteEvent();
    Item(0).UpdateRemainCount(-1);
    SLFRelay::FireOnChangeMissionRemainCount("ELIMINATE_CHAIN");
    EXPECT_EQ(Count(0), "3");  // no longer listening
}

TEST_F(MissionHandlerTest, ThePopupWidgetShowsTicksOrTheCount) {
    // The base widget is wired by hand with just the parts this test needs. Its ticks are a list,
    // unlike the single completeIcon of the overlay's widget.
    MissionItemBase* base = list->AddComponent<MissionItemBase>();
    auto face = engine::GameObject::Create("Face", list.get());
    auto count = engine::GameObject::Create("Count", list.get());
    count->AddComponent<engine::Text>();
    auto tick = engine::GameObject::Create("Tick", list.get());
    base->mission = face;
    base->textCount = count;
    base->completeIcons = {tick};
    base->SetInfo(Goal(MISSION::COLLECT_JEWEL, 2, 7));
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, "7");
    // Zero remaining shows the tick and hides the number. The later call with 2 must undo both, so
    // the same widget can be used for another goal state.
    base->SetRemainCountInContinuePopup(0);
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_FALSE(count->activeSelf());
    base->SetRemainCountInContinuePopup(2);
    EXPECT_FALSE(tick->activeSelf());
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, "2");
}

}  // namespace
