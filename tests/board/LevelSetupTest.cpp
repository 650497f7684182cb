// Level reset and set-up: the colour weights and bag, the board built from a binary level asset,
// presets, boosters, the reset's events, and the end of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "leveldata/DataBuilder.h"
#include "leveldata/LevelWriter.h"
#include "modules/LSTool.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using LSCommon::LSTool;
using PieceType = PieceDefinition::PieceType;

// Colour draws rest on two separate generators: the bag is built from engine::UniformRandom, while
// bonus draws come from LSTool. The fixture seeds both, so a test that wants a repeat must reseed
// the one its draws depend on.
class LevelSetupTest : public support::BoardTest {
  protected:
    LevelSetupTest() {
        engine::UniformRandom::Seed(7);
        LSTool::UseSeed(true);
        LSTool::Seed(11);
    }
    // The seeded mode is set through static calls and not on an object of this test, so it is
    // switched off here to keep it from carrying over into later tests.
    ~LevelSetupTest() override { LSTool::UseSeed(false); }

    // The level as the game reads it: written in the asset format levelc writes, read back.
    static std::shared_ptr<Data::Level> ThroughAsset(const std::shared_ptr<Data::Level>& level) {
        // The root is only a carrier: the level takes slot 0 of theme 0 and is fetched from the
        // same slot after reading. What comes back is a newly read level and not the source
        // object, so later changes to the source do not reach it.
        auto root = support::MakeRoot({1});
        (*(*root->themes)[0]->levels)[0] = level;
        const std::string bytes = LevelWriter::Write(*root);
        auto read = DataBuilder::ReadRoot(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        return (*(*read->themes)[0]->levels)[0];
    }

    // The draws have a lasting effect: outside bonus time they move the walk through the bag on,
    // and in bonus time they use up the seeded generator. The order of Draw calls within a test
    // therefore matters. An except of -1 excludes no colour.
    std::vector<int> Draw(int n, int except = -1) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(GM().GetRandomColorIndex(except));
        return out;
    }

    // This swaps the level in without a Reset, so no board is built and the colour list still
    // belongs to the earlier level. Tests call GetColorIndices() afterwards to work out the
    // colours from the new weights.
    void UseWeights(std::vector<int> weights) {
        GM().CurrentLevel = support::MakeLevel("Level_Weights");
        GM().CurrentLevel->hardProbability = std::move(weights);
    }
};

TEST_F(LevelSetupTest, TheWeightSetFollowsTheStraightFailsStrictly) {
    struct Case {
        // Both thresholds must be exceeded, not just reached: with 2 and 4, four fails still give
        // normal and five give easy. In {3, 5, 1} the three fails are above 1 but not above 5 and
        // easy is still chosen, so the easy threshold decides without the normal one.
        int fails, hardToNormal, normalToEasy, expected;
    } cases[] = {
        {2, 2, 4, 0},                // at the normal threshold: still hard
        {3, 2, 4, 1}, {4, 2, 4, 1},  // at the easy threshold: not yet easy
        {5, 2, 4, 2}, {3, 5, 1, 2},  // above both: easy wins
    };
    for (const Case& c : cases) {
        auto level = support::MakeLevel("Level_Fails");
        // Each set gives weight to a single, different colour, so the one index returned tells
        // which set was used: 0 for hard, 1 for normal, 2 for easy.
        level->hardProbability = std::vector<int>{1, 0, 0, 0, 0, 0};
        level->normalProbability = std::vector<int>{0, 1, 0, 0, 0, 0};
        level->easyProbability = std::vector<int>{0, 0, 1, 0, 0, 0};
        level->hardToNormalFailCount = c.hardToNormal;
        level->normalToEasyFailCount = c.normalToEasy;
        level->StraightFailCount(c.fails);
        GM().CurrentLevel = level;
        EXPECT_EQ(GM().GetColorIndices(), std::vector<int>{c.expected}) << c.fails;
    }
}

TEST_F(LevelSetupTest, TheBagHoldsEachColourByItsWeightAndIsWalkedInTurn) {
    UseWeights({0, 4, 4, 4, 4, 0});
    EXPECT_EQ(GM().GetColorIndices(), (std::vector<int>{1, 2, 3, 4}));
    const std::vector<int> bag = GM().RegenColors();
    ASSERT_EQ(bag.size(), 16u);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(std::count(bag.begin(), bag.end(), c), 4) << c;
    // Four colours of weight 4 make 16 entries, so the 17th draw is the first one past the end and
    // shows the wrap.
    std::vector<int> walk = Draw(17);
    EXPECT_EQ(std::vector<int>(walk.begin(), walk.begin() + 16), bag);
    EXPECT_EQ(walk[16], bag[0]) << "starts again from its first entry";
    // The same seed gives the same bag.
    engine::UniformRandom::Seed(7);
    // GetColorIndices() is repeated after each seeding so that both runs make the same calls in
    // the same order before the bag is built. The two reseeded bags are compared with each other,
    // not with the first one.
    GM().GetColorIndices();
    const std::vector<int> again = GM().RegenColors();
    engine::UniformRandom::Seed(7);
    GM().GetColorIndices();
    EXPECT_EQ(GM().RegenColors(), again);
}

TEST_F(LevelSetupTest, BonusDrawsComeFromTheSeededGeneratorOverAllSixColours) {
    // Only colours 1 and 2 have weight, so seeing 0, 3, 4 and 5 below proves that bonus draws
    // ignore the weights.
    UseWeights({0, 4, 4, 0, 0, 0});
    GM().GetColorIndices();
    const std::vector<int> bag = GM().RegenColors();
    GM().State(SLF_GAMESTATE::BONUS);
    // With colour 1 excluded, five colours remain, about 60 draws for each, so a colour missing
    // from the set means that it cannot be drawn.
    std::vector<int> drawn = Draw(300, 1);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{0, 2, 3, 4, 5}));
    LSTool::Seed(11);
    EXPECT_EQ(Draw(300, 1), drawn) << "the seeded generator repeats";
    GM().State(SLF_GAMESTATE::PLAY);
    // 600 bonus draws came before this one. Had they moved the walk, the first draw in play would
    // not be sure to land on the bag's first entry.
    EXPECT_EQ(GM().GetRandomColorIndex(), bag[0]) << "bonus draws leave the bag where it was";
}

TEST_F(LevelSetupTest, ABagOfOnlyTheExcludedColourOrOfNothingStillAnswers) {
    // A one-colour level asked for another colour: bounded, reported, and another colour.
    UseWeights({0, 0, 5, 0, 0, 0});
    GM().GetColorIndices();
    EXPECT_EQ(Draw(3, -1), (std::vector<int>{2, 2, 2}));
    // Every bag entry is the excluded colour, so walking the bag alone could never end. Which
    // colour replaces it is left open: the test asks only for one in 0..5 other than 2.
    const int other = GM().GetRandomColorIndex(2);
    EXPECT_NE(other, 2);
    EXPECT_GE(other, 0);
    EXPECT_LT(other, 6);
    EXPECT_TRUE(Log().ContainsSubstring("the_colour_bag_holds_only_colour_2"));

    // All weights 0: reported when built, then every colour is drawn alike.
    Log().Clear();
    UseWeights({0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(GM().GetColorIndices().empty());
    EXPECT_TRUE(Log().ContainsSubstring("every_colour_weight_is_0"));
    // 60 draws over six colours must give exactly 10 each. That asks for an even rotation, since a
    // random pick would hardly ever come out so level.
    std::vector<int> drawn = Draw(60);
    EXPECT_TRUE(Log().ContainsSubstring("the_colour_bag_is_empty"));
    for (int c = 0; c < 6; ++c) EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c), 10) << c;
}

TEST_F(LevelSetupTest, WeightSetsOfTheWrongLengthAreReportedAndCut) {
    struct Case {
        // Missing weights count as 0 and surplus ones are dropped: {3, 3} fills a bag of 3 + 3 =
        // 6, and the seventh weight of 9 adds nothing, leaving six entries instead of 15.
        std::vector<int> weights;
        std::vector<int> colors;
        size_t bag;
    } cases[] = {
        {{3, 3}, {0, 1}, 6},
        {{1, 1, 1, 1, 1, 1, 9}, {0, 1, 2, 3, 4, 5}, 6},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        Log().Clear();
        UseWeights(c.weights);
        EXPECT_EQ(GM().GetColorIndices(), c.colors);
        EXPECT_EQ(GM().RegenColors().size(), c.bag);
        EXPECT_TRUE(Log().ContainsSubstring("hardProbability_holds_" + std::to_string(c.weights.size()) +
                                            "_weights,_not_6."));
    }
}

TEST_F(LevelSetupTest, ResetBuildsTheBoardOfABinaryLevel) {
    // The last picture line is row 0. A '*' asks for a drawn colour, while the '?' at (2, 0) is
    // expected to stay empty until the first drop.
    auto source = support::BoardLevel(R"(
        b   L2* #   y     .   .   .   .   .
        r   *   ?   N:*   .   .   .   .   .
    )");
    // Entries run top row first: row 0 is entries 72..80.
    auto& entries = *source->boardDatas;
    (*entries[76].entityDatas).push_back({4, 0, true, std::string()});  // (4, 0): empty param
    (*entries[77].entityDatas)[0].index = 99;                           // (5, 0): no panel kind 99
    (*entries[78].entityDatas).push_back({4, 99, true, std::string(R"({"c":1})")});  // (6, 0): no kind 99
    // Here c is the colour and x the column. The first two entries share column 3 and must queue
    // as 2, then 5, although colour 5 has no weight in this level: presets are not limited to the
    // bag. Column 12 lies outside 0..8.
    source->prePieceDatas = std::vector<Data::PresetData>{{std::string(R"({"c":2,"x":3})")},
                                                          {std::string(R"({"c":5,"x":3})")},
                                                          {std::string(R"({"i":1,"c":1,"x":4})")},
                                                          {std::string(R"({"c":1,"x":12})")}};
    auto level = ThroughAsset(source);

    int ready = 0;
    // The token is declared after the counter and so is destroyed before it, as the callback holds
    // a reference to that local.
    engine::Subscription token = SLFRelay::OnGameReady.Subscribe([&ready] { ++ready; });
    GameManager& gm = GM();
    gm.State(SLF_GAMESTATE::BONUS);  // the previous level's state must not colour this one
    gm.Reset(level, {true, true, true});

    EXPECT_EQ(gm.CurrentLevel, level);
    EXPECT_EQ(gm.State(), SLF_GAMESTATE::PENDING);
    EXPECT_EQ(gm.pump, gm.dropPump.get());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(gm.ColorIndices(), (std::vector<int>{0, 1, 2, 3}));
    // Fixed colours kept, drawn ones from the bag (weights 10, 10, 10, 10, 0, 0).
    EXPECT_EQ(Mark(0, 0), "r");
    EXPECT_EQ(Mark(0, 1), "b");
    EXPECT_EQ(Mark(3, 1), "y");
    for (Point pt : {Point(1, 0), Point(3, 0), Point(1, 1)}) {
        ASSERT_TRUE(At(pt.x, pt.y).IsFilled()) << pt.ToString();
        EXPECT_LT(At(pt.x, pt.y).ColorIndex(), 4) << pt.ToString();
    }
    // The colour of this piece is drawn, so only the start of its mark is fixed.
    EXPECT_EQ(Mark(1, 1).substr(0, 2), "L2");
    // Not a start piece: empty and waiting for the first drop.
    EXPECT_EQ(Mark(2, 0), ".");
    EXPECT_TRUE(At(2, 0).IsNeedDropCheck());
    // Empty param, unregistered kinds: empty and unflagged, each reported.
    for (int x : {4, 5, 6}) {
        EXPECT_FALSE(At(x, 0).IsFilled()) << x;
        EXPECT_FALSE(At(x, 0).IsNeedDropCheck()) << x;
    }
    EXPECT_EQ(At(5, 0).Panel(), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("panel_type_99_is_not_registered;_[5,0]_skips_it."));
    EXPECT_TRUE(Log().ContainsSubstring("piece_type_99_is_not_registered;_[6,0]_skips_it."));
    // Presets: colours queued in entry order, a dispenser's setting value too; a column off the
    // board is skipped.
    EXPECT_EQ(gm.PrePieceList[3], (std::deque<int>{2, 5}));
    EXPECT_EQ(gm.PrePieceList[4], (std::deque<int>{1}));
    EXPECT_TRUE(gm.PreSpecialCreatorList[4]);
    EXPECT_TRUE(Log().ContainsSubstring("a_preset_names_column_12"));
    // Boosters: the rainbow, a line piece, the bomb.
    ASSERT_EQ(gm.boosterPieces.size(), 3u);
    EXPECT_EQ(gm.boosterPieces[0], static_cast<int>(PieceType::SPECIAL_FIVE));
    // The line piece may lie either way, so both kinds are accepted; its place between the rainbow
    // and the bomb is fixed.
    EXPECT_TRUE(gm.boosterPieces[1] == static_cast<int>(PieceType::HORIZONTAL) ||
                gm.boosterPieces[1] == static_cast<int>(PieceType::VERTICAL));
    EXPECT_EQ(gm.boosterPieces[2], static_cast<int>(PieceType::BOMB));
    EXPECT_TRUE(gm.needBoosterCheck);
}

TEST_F(LevelSetupTest, ResetStartsThePlayFromZero) {
    GameManager& gm = GM();
    auto level = support::MakeLevel("Level_Counters");
    std::vector<int64_t> scores;
    engine::Subscription token =
        SLFRelay::OnChangeScore.Subscribe([&scores](int64_t s) { scores.push_back(s); });
    gm.Reset(level);
    EXPECT_TRUE(scores.empty()) << "a reset at score 0 raises no score event";

    // From here each value is moved away from its starting point, so that the checks after the
    // second Reset cannot pass on values that were never touched.
    Play();
    gm.Score(500);
    gm.Moves(4);
    gm.ComboCount = 3;
    gm.ExtraMoves = 5;
    gm.ExplodedBomb = true;
    gm.EscapedPenguinColor = 2;
    gm.HammerCount = 2;
    // Read after the first Reset, so the difference of 1 below belongs to the second one alone.
    const uint64_t generation = GameManager::LevelGeneration();
    gm.Reset(level, {false, false, true});
    EXPECT_EQ(GameManager::LevelGeneration(), generation + 1);
    // The second Reset does raise the event, because the score really changes from 500 to 0.
    EXPECT_EQ(scores, (std::vector<int64_t>{500, 0}));
    EXPECT_EQ(gm.Moves(), 0);
    EXPECT_EQ(gm.ComboCount, 1);
    EXPECT_EQ(gm.ExtraMoves, 0);
    EXPECT_FALSE(gm.ExplodedBomb);
    EXPECT_EQ(gm.EscapedPenguinColor, -1);
    EXPECT_EQ(gm.HammerCount, 0);
    EXPECT_FALSE(gm.CanMove());
    EXPECT_FALSE(gm.enabledPump) << "the step routine was stopped";
    EXPECT_EQ(gm.boosterPieces, std::vector<int>{static_cast<int>(PieceType::BOMB)});
    // The stopped routine stays stopped: PENDING frames never move the step.
    Frames(5);
    EXPECT_EQ(gm.pump, gm.dropPump.get());
}

TEST_F(LevelSetupTest, SetUpDrawsFromTheBagEvenAfterBonusTime) {
    auto level = support::BoardLevel(std::string(9, ' ') + R"(
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
        * * * * * * * * *
    )");
    // Bonus draws range over all six colours. If the BONUS state were still in force during
    // set-up, 81 cells would almost surely include a 0, 1 or 5, which these weights rule out.
    level->hardProbability = std::vector<int>{0, 0, 10, 10, 10, 0};
    GM().State(SLF_GAMESTATE::BONUS);
    GM().Reset(level);
    for (Board* bd : GM().Boards()) {
        ASSERT_TRUE(bd->IsFilled());
        EXPECT_TRUE(bd->ColorIndex() >= 2 && bd->ColorIndex() <= 4) << bd->ToString();
    }
}

TEST_F(LevelSetupTest, ABoardOfTheWrongSizeIsReportedAndTheRestStaysEmpty) {
    auto level = support::BoardLevel("r g b r g b r g b");
    // Forty entries cover rows 8 to 5 in full and the first four cells of row 4 (4 * 9 + 4). The
    // picture's only line is row 0, entries 72..80, so its pieces are cut away.
    level->boardDatas->resize(40);
    level->scoreToReach = std::vector<int>{};
    GM().Reset(level);
    EXPECT_TRUE(Log().ContainsSubstring("the_level_has_40_cells,_not_81"));
    EXPECT_NE(At(0, 8).Panel(), nullptr);  // entry 0 is the top left cell
    EXPECT_EQ(At(0, 0).Panel(), nullptr);
    EXPECT_FALSE(At(0, 0).IsFilled());
    // A level without star scores still ends.
    Play();
    GM().ExecuteBonusTime();
    // Bonus-time cascades may make a rainbow, whose destroy effect takes 1.5 s.
    for (int i = 0; i < 1200 && GM().State() != SLF_GAMESTATE::OVER; ++i) Frames(1);
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::OVER);
}

TEST_F(LevelSetupTest, TheShippedFirstLevelSettles) {
    const std::string bytes =
        support::ReadFile(std::filesystem::path(FLOE_GENERATED_ASSETS_DIR) / "Data.Root.MASTER.bin");
    ASSERT_FALSE(bytes.empty());
    auto root = DataBuilder::ReadRoot(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(root && root->themes && !root->themes->empty());
    auto level = (*(*root->themes)[0]->levels)[0];
    GM().Reset(level);
    EXPECT_EQ(Log().Count(engine::LogType::Exception), 0u);
    Play();
    EXPECT_TRUE(RunUntilIdle());
    // No run is left on the settled board.
    for (Board* bd : GM().Boards())
        if (bd->IsMatchable()) {
            // A run needs the piece and two more in line, so fewer than two on each axis means
            // that it is part of none.
            EXPECT_LT(GM().GetRowMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE).size(), 2u)
                << bd->ToString();
            EXPECT_LT(GM().GetColMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE).size(), 2u)
                << bd->ToString();
        }
}

TEST_F(LevelSetupTest, AColourOnTheBoardComesFromAMatchablePiece) {
    Load(". . . . . . . . .");
    EXPECT_EQ(GM().GetExistColorIndex(), 0) << "no piece";
    Load(". . . . b . . . .");
    // With a single coloured piece on the board the answer must be 3 on every call, even if the
    // choice among pieces is random. Colour 3 also differs from the 0 returned when nothing is
    // found.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GM().GetExistColorIndex(), 3);
    // The change is made on the kind's shared definition, and the piece already on the board
    // follows it without being placed again.
    GM().GetPieceDefinition(0)->isMatchable = false;
    EXPECT_EQ(GM().GetExistColorIndex(), 0) << "only matchable kinds count";
}

TEST_F(LevelSetupTest, LeavingThePlaySceneMovesTheLevelGenerationOn) {
    GM().Reset(support::MakeLevel("Level_Leave"));
    const uint64_t generation = GameManager::LevelGeneration();
    engine::GameObject::Destroy(&GM().gameObject());
    Frames(1);
    // The fixture's pointer would otherwise still refer to the destroyed manager.
    // LevelGeneration() is static and can be read without one.
    gm = nullptr;
    EXPECT_EQ(GameManager::LevelGeneration(), generation + 1);
}

// ---- end of play ----

class EndOfPlayTest : public LevelSetupTest {
  protected:
    EndOfPlayTest() {
        support::OnlyNormalKind(*pieceManager);
        token = SLFRelay::OnGameOver.Subscribe([this](bool win, int grade, int score) {
            // The win flag is stored as 1 or 0 so that a whole event compares as one list: win,
            // grade, score.
            overs.push_back({win ? 1 : 0, grade, score});
        });
    }
    // Bonus time runs to its end: without line piece kinds it only uses the moves up.
    void RunBonusTime() {
        // The loop is bounded at 600 frames, 10 s of play. If the level has not ended by then, the
        // checks that follow the call fail instead of the test hanging.
        for (int i = 0; i < 600 && GM().State() != SLF_GAMESTATE::OVER; ++i) Frames(1);
    }
    engine::Subscription token;
    std::vector<std::vector<int>> overs;
};

TEST_F(EndOfPlayTest, EndGameStopsTheRoutinesAndKeepsTheLevelGeneration) {
    GameManager& gm = GM();
    gm.Reset(support::MakeLevel("Level_End"));
    Play();
    Frames(2);
    ASSERT_TRUE(gm.enabledPump);
    const uint64_t generation = GameManager::LevelGeneration();
    gm.EndGame(GAMEOVER_REASON::QUIT);
    EXPECT_EQ(gm.State(), SLF_GAMESTATE::OVER);
    EXPECT_EQ(gm.GameoverReason, GAMEOVER_REASON::QUIT);
    EXPECT_FALSE(gm.CanMove());
    EXPECT_FALSE(gm.enabledPump);
    EXPECT_EQ(GameManager::LevelGeneration(), generation) << "a continue resumes the same board";

    // Continue: PLAY again from the drop step, with the step routine running once more.
    gm.ContinueGame(true);
    EXPECT_EQ(gm.State(), SLF_GAMESTATE::PLAY);
    EXPECT_TRUE(gm.CanMove());
    EXPECT_TRUE(gm.needBoosterCheck);
    // The true argument brings exactly one line piece, of either direction, which waits in the
    // same list that Reset fills with the start boosters.
    ASSERT_EQ(gm.boosterPieces.size(), 1u);
    EXPECT_TRUE(gm.boosterPieces[0] == static_cast<int>(PieceType::HORIZONTAL) ||
                gm.boosterPieces[0] == static_cast<int>(PieceType::VERTICAL));
    EXPECT_TRUE(gm.enabledPump);
    EXPECT_TRUE(RunUntilIdle());

    // A continue in any other state is reported and goes on.
    gm.ContinueGame(false);
    EXPECT_TRUE(Log().ContainsSubstring("GameManager.ContinueGame_:_State_is_not_'OVER'."));
}

TEST_F(EndOfPlayTest, ALostLevelEndsAfterItsWaitUnlessTheGameEndedMeanwhile) {
    GameManager& gm = GM();
    gm.Reset(support::MakeLevel("Level_Lost", 3));
    Play();
    gm.Score(700);
    // Moves are counted upwards from 0, so 3 of the 3 allowed means none are left and the level is
    // lost.
    gm.Moves(3);
    gm.ExecuteFail();
    Frames(20);  // 1/3 s: the goal flights still land
    EXPECT_NE(gm.State(), SLF_GAMESTATE::OVER);
    // The end must fall between frame 20 and frame 35, which is between about 0.33 s and 0.58 s
    // after the fail.
    Frames(15);
    EXPECT_EQ(gm.State(), SLF_GAMESTATE::OVER);
    EXPECT_EQ(gm.GameoverReason, GAMEOVER_REASON::MOVE);
    EXPECT_EQ(overs, (std::vector<std::vector<int>>{{0, 0, 700}}));

    // Quitting during the wait: the wait is the manager's and ends with the game.
    overs.clear();
    gm.Reset(support::MakeLevel("Level_Lost", 3));
    Play();
    gm.Moves(3);
    gm.ExecuteFail();
    gm.EndGame(GAMEOVER_REASON::QUIT);
    // 60 frames are well past the 35 within which the wait ended above, so a wait that had
    // outlived the quit would show up as reason MOVE and as an event in overs. Quitting itself
    // raises none.
    Frames(60);
    EXPECT_EQ(gm.GameoverReason, GAMEOVER_REASON::QUIT);
    EXPECT_TRUE(overs.empty());

    // A bomb that went off ends the level at once.
    gm.Reset(support::MakeLevel("Level_Bomb", 3));
    Play();
    gm.ExplodedBomb = true;
    gm.ExecuteFail();
    EXPECT_EQ(gm.GameoverReason, GAMEOVER_REASON::TIMEBOMB);
    // No frame has run since ExecuteFail, so the event was raised inside the call. The score is 0
    // because the Reset cleared it.
    EXPECT_EQ(overs, (std::vector<std::vector<int>>{{0, 0, 0}}));
}

TEST_F(EndOfPlayTest, AClearedLevelEndsWithAtLeastOneStar) {
    GameManager& gm = GM();
    gm.Reset(support::MakeLevel("Level_Won"));  // stars at 1000, 2000, 3000
    Play();
    gm.Score(400);
    gm.ExecuteBonusTime();
    // 400 is below the first star, so the score is lifted to that star's 1000 before bonus time
    // plays a frame. The later event then reports grade 1.
    EXPECT_EQ(gm.Score(), 1000);
    RunBonusTime();
    EXPECT_EQ(gm.State(), SLF_GAMESTATE::OVER);
    EXPECT_EQ(overs, (std::vector<std::vector<int>>{{1, 1, 1000}}));
    overs.clear();
    gm.Reset(support::MakeLevel("Level_Won"));
    Play();
    // 2500 lies between the second star at 2000 and the third at 3000, so the grade is 2 and the
    // score is left as it is.
    gm.Score(2500);
    gm.ExecuteBonusTime();
    RunBonusTime();
    EXPECT_EQ(overs, (std::vector<std::vector<int>>{{1, 2, 2500}}));
}

}  // namespace
