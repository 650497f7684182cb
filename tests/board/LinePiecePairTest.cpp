// Line + line through the player's drag, and the sound each special's birth ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/TutorialHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using support::kFullWithoutRun;
using support::WithMark;

class LinePiecePairTest : public support::BoardTest {
  protected:
    LinePiecePairTest() {
        tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        moveEvents = SLFRelay::OnPlayerMove.Subscribe([this] { ++playerMoves; });
        goalEvents = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [this](const std::string& key) { goalKeys.push_back(key); });
    }

    // Loaded, settled and ready for a drag; no refill, so emptied cells stay empty.
    void Ready(const std::string& picture, const std::vector<int>& shownKinds) {
        Load(picture);
        KeepPlaying();
        for (int kind : shownKinds)
            level->missionDatas->push_back(
                {static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_SPECIALJEWEL), kind, 9});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        GM().tutorialHandler = engine::Ref<TutorialHandler>(tutorial);
        GM().moves = 0;
        GM().ExtraMoves = 0;
        items->SetSelectedItem(GAME_ITEM::NONE);
        tutorial->NextTutorial();
        level->defaultSpawnColumn = std::vector<int>{};
        Play();
        ASSERT_TRUE(RunUntilIdle());
        playerMoves = 0;
        goalKeys.clear();
    }

    TutorialHandler* tutorial = nullptr;
    engine::Subscription moveEvents;
    engine::Subscription goalEvents;
    int playerMoves = 0;
    std::vector<std::string> goalKeys;
};

// Either drag order clears the row and the column of the target, counts one move and the pair's
// goal once where shown; each shown goal counted adds 50 (the pair's goal once, the line goal twice).
TEST_F(LinePiecePairTest, LinePlusLineByDragInBothOrders) {
    const Point h{4, 8}, v{5, 8};
    const std::string picture = WithMark(WithMark(kFullWithoutRun, h, "H:r"), v, "V:g");
    struct Case {
        Point from, to;
    };
    struct Shown {
        std::vector<int> kinds;
        int64_t extra;
    };
    for (const Case& c : {Case{h, v}, Case{v, h}}) {
        SCOPED_TRACE(c.from.ToString());
        int64_t plain = 0;
        for (const Shown& s : {Shown{{}, 0}, Shown{{1}, 50}, Shown{{1, 0}, 150}}) {
            SCOPED_TRACE(s.kinds.size());
            Ready(picture, s.kinds);
            const int64_t before = GM().Score();
            GM().DragFromHere(c.from, c.to);
            ASSERT_TRUE(RunUntilIdle());
            EXPECT_EQ(GM().Moves(), 1);
            EXPECT_EQ(playerMoves, 1);
            auto counted = [&](const char* key) { return std::count(goalKeys.begin(), goalKeys.end(), key); };
            const bool lineShown = s.kinds.size() > 1;
            EXPECT_EQ(counted("COLLECT_SPECIALJEWEL_1"), s.kinds.empty() ? 0 : 1);
            EXPECT_EQ(counted("COLLECT_SPECIALJEWEL_0"), lineShown ? 2 : 0);
            // Row and column through the target: 17 pieces, and no refill to bring others in.
            int filled = 0;
            for (Board* bd : GM().Boards()) filled += bd->IsFilled() ? 1 : 0;
            EXPECT_EQ(filled, 81 - 17);
            const int64_t gained = GM().Score() - before;
            if (s.kinds.empty()) {
                plain = gained;
                EXPECT_GE(plain, 50);
            } else {
                EXPECT_EQ(gained - plain, s.extra);
            }
        }
    }
}

struct BirthCase {
    const char* name;
    const char* picture;
    Point a, b, born;
    const char* mark;
    const char* sound;
};

void PrintTo(const BirthCase& c, std::ostream* os) { *os << c.name; }

// One fixture per case: each birth is seen on a board of its own.
class BirthSoundTest : public LinePiecePairTest, public ::testing::WithParamInterface<BirthCase> {};

// Each special's birth ends with its own sound, and with no other birth's.
TEST_P(BirthSoundTest, BirthEndsWithItsOwnSound) {
    const BirthCase& c = GetParam();
    Ready(c.picture, {});
    for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
    Engine().System<engine::AudioSystem>().ClearRecord();
    Move(c.a, c.b);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Mark(c.born.x, c.born.y), c.mark);
    Frames(30);  // the sound closes the 0.4 s birth animation
    const std::vector<std::string> births = {"special_make", "special_make_bomb", "special"};
    std::vector<std::string> played;
    for (const std::string& clip : Engine().System<engine::AudioSystem>().PlayedClips())
        if (std::find(births.begin(), births.end(), clip) != births.end()) played.push_back(clip);
    EXPECT_EQ(played, std::vector<std::string>{c.sound});
}

INSTANTIATE_TEST_SUITE_P(Specials, BirthSoundTest,
                         ::testing::Values(
                             // A row of four: the column-clearing line piece.
                             BirthCase{"Line",
                                       R"(
            o y b p g o y b p
            g b r p o y b g p
            r r g r y b p o y
         )",
                                       {2, 0},
                                       {2, 1},
                                       {2, 0},
                                       "2:r",
                                       "special_make"},
                             // An L with its corner swapped in: the bomb.
                             BirthCase{"Bomb",
                                       R"(
            g b r p o y b g p
            o y r b g o y b p
            r r g r b p o r y
         )",
                                       {2, 0},
                                       {3, 0},
                                       {2, 0},
                                       "3:r",
                                       "special_make_bomb"},
                             // A T with its junction swapped in: the X.
                             BirthCase{"X",
                                       R"(
            b p r o y g b p o
            g b r p o y b g p
            o r g r b p o y b
            y g r b p o y g r
         )",
                                       {2, 1},
                                       {2, 0},
                                       {2, 1},
                                       "5:r",
                                       "special"}),
                         [](const ::testing::TestParamInfo<BirthCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
