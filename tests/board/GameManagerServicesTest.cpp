// The manager's services for mechanisms: trailer credits and flights, paw colours, portal pairs,
// treasure goal markers, the shock wave, the neighbours of a group, and the tuning file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Layer.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PieceType = PieceDefinition::PieceType;

// Calls the manager's services directly on boards prepared for them. Kinds of piece and layers
// that a case needs are replaced by simple ones, so the results depend on the manager and not on
// those mechanisms.
class GameManagerServicesTest : public support::BoardTest {
  protected:
    GameManagerServicesTest() {
        // A fixed seed makes the drawn colours and refills the same on each run.
        engine::UniformRandom::Seed(5);
        // Trailers (50) and paws (52) stand in as normal pieces under their type numbers.
        nlohmann::ordered_json settings;
        settings["pieces"] = nlohmann::ordered_json::array();
        for (int type : {50, 52})
            settings["pieces"].push_back({{"type", "NormalPiece"},
                                          {"pieceType", type},
                                          {"isMatchable", type == 52},
                                          {"viewTemplate", "NormalBlock"}});
        RuleObjectSettings::LoadPieces(*pieceManager, settings);
    }

    // The picture with the pieces at the given cells turned into the given kind.
    void LoadWithKinds(std::string_view picture, const std::vector<std::pair<Point, int>>& kinds) {
        level = support::BoardLevel(picture);
        // The six weights belong to the colours by index. Just the first two are above zero, so a
        // piece without a fixed colour is drawn as colour 0 or 1.
        level->hardProbability = std::vector<int>{10, 10, 0, 0, 0, 0};
        // Cells are stored from the top row down while y counts from the bottom, so (3,0) is entry
        // (8 - 0) * 9 + 3 = 75. The kind is changed in the level data, before SetupBoard makes the
        // pieces from it.
        for (const auto& [pt, type] : kinds)
            (*(*level->boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas)[1].index = type;
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }
};

// Red has a trailer at (7,0) and blue one at (8,0). The first red piece earns the colour's one
// move and returns a flight time of 0.6 s; further reds return 0. The three paws earn one each
// under slot 6, so 1 + 3 = 4 flights are in the air.
TEST_F(GameManagerServicesTest, TrailerCreditsOneMovePerColourAndOnePerPaw) {
    LoadWithKinds("r r g r r r . r b",
                  {{{3, 0}, 52}, {{4, 0}, 52}, {{5, 0}, 52}, {{7, 0}, 50}, {{8, 0}, 50}});
    GameManager& gm = GM();
    GamePiece* red = At(0, 0).Piece();
    EXPECT_FLOAT_EQ(gm.AddTrailerMoveCount(red, PieceType::NORMAL), 0.6f);
    EXPECT_FLOAT_EQ(gm.AddTrailerMoveCount(At(1, 0).Piece(), PieceType::NORMAL), 0.f);
    EXPECT_FLOAT_EQ(gm.AddTrailerMoveCount(red, PieceType::NORMAL), 0.f);
    EXPECT_EQ(gm.trailerMoveCount[0], 1);
    EXPECT_EQ(gm.TrailerAnimationCount, 1) << "one flight for the colour's three pieces";
    for (int x : {3, 4, 5}) gm.AddTrailerMoveCount(At(x, 0).Piece(), PieceType::TRAILER_PAW);
    EXPECT_EQ(gm.trailerMoveCount[6], 3);
    EXPECT_EQ(gm.TrailerAnimationCount, 4);
    // No green trailer: nothing owed, nothing flies.
    EXPECT_FLOAT_EQ(gm.AddTrailerMoveCount(At(2, 0).Piece(), PieceType::NORMAL), 0.f);
    EXPECT_EQ(gm.trailerMoveCount[2], 0);
    EXPECT_EQ(gm.TrailerAnimationCount, 4);
    Frames(40);  // 0.67 s: every flight has landed
    EXPECT_EQ(gm.TrailerAnimationCount, 0);

    // A flight still under way when the next level starts does not count down the new level.
    gm.trailerMoveCount.fill(0);
    gm.AddTrailerMoveCount(red, PieceType::TRAILER_PAW);
    ASSERT_EQ(gm.TrailerAnimationCount, 1);
    // The reset puts the count of flights to zero while one is in the air. When that one's time is
    // up the count must stay at 0 and not drop to -1.
    gm.Reset(level);
    EXPECT_EQ(gm.TrailerAnimationCount, 0);
    Frames(40);
    EXPECT_EQ(gm.TrailerAnimationCount, 0);
}

// The star leaves the colour open. The draw can give colour 0 or 1, so a blue paw can have got its
// colour from nowhere but the trailer at (5,0); the paw fixed as red keeps it.
TEST_F(GameManagerServicesTest, PawsWithoutAFixedColourTakeATrailersColour) {
    LoadWithKinds(". * r . . b . . .", {{{1, 0}, 52}, {{2, 0}, 52}, {{5, 0}, 50}});
    EXPECT_EQ(Mark(1, 0), "52:b") << "drawn from red and yellow, then given the blue trailer's colour";
    EXPECT_EQ(Mark(2, 0), "52:r") << "the level fixed it";
    // Without a trailer the drawn colour stays.
    LoadWithKinds(". * r . . . . . .", {{{1, 0}, 52}, {{2, 0}, 52}});
    EXPECT_LE(At(1, 0).ColorIndex(), 1);
}

// The dictionary leads from an OUT portal to its IN portal. From the IN side the manager has to
// search it backwards, and with two OUT portals on one IN the answer must not depend on how the
// map is ordered.
TEST_F(GameManagerServicesTest, PortalsAnswerTheirPartnerAndReportAMissingOne) {
    Load("r g b r g b r g b");
    GameManager& gm = GM();
    gm.UpdatePortals();
    EXPECT_TRUE(gm.portalDict.empty()) << "no portal layer is built, nothing to pair";
    // These four cells count as portals from here on; (5,0) is left without the layer for the last
    // case.
    for (int x : {0, 1, 2, 3})
        At(x, 0).SetLayer(Board::LAYER::PORTAL, std::make_shared<support::StandInLayer>());
    // Two OUT portals into one IN portal, one OUT portal without partner.
    gm.portalDict = {{&At(0, 0), &At(2, 0)}, {&At(1, 0), &At(2, 0)}};
    EXPECT_EQ(gm.GetPortalOfTheOtherSide(&At(0, 0)), &At(2, 0));
    EXPECT_EQ(gm.GetPortalOfTheOtherSide(&At(1, 0)), &At(2, 0));
    EXPECT_EQ(gm.GetPortalOfTheOtherSide(&At(2, 0)), &At(0, 0)) << "the first OUT in index order";
    // The successful lookups must have logged nothing, which can be checked only before the
    // failing ones below.
    EXPECT_FALSE(Log().ContainsSubstring("GameManager.GetPortalOfTheOtherSide"));
    // Both failures answer null but log differently: (3,0) has a portal layer and no pair, (5,0)
    // has no portal layer at all.
    EXPECT_EQ(gm.GetPortalOfTheOtherSide(&At(3, 0)), nullptr);
    EXPECT_TRUE(
        Log().ContainsSubstring("level_GameManager.GetPortalOfTheOtherSide_:_Can_not_find_pair_portal."));
    EXPECT_EQ(gm.GetPortalOfTheOtherSide(&At(5, 0)), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("level_GameManager.GetPortalOfTheOtherSide_:_Board_is_not_portal."));
}

// The goal list holds x, y pairs, and mission index 2 is the treasure goal. Each case sets up the
// same manager again, so the markers of the case before must be gone. Bad entries are reported and
// skipped while good ones keep their marker.
TEST_F(GameManagerServicesTest, TreasureGoalCellsGetMarkersOnTheirLowerEdge) {
    struct Case {
        std::vector<int> sinkerGoal;
        int missionIndex;
        std::vector<Point> marked;
    } cases[] = {
        {{3, 0, 5, 0}, 2, {{3, 0}, {5, 0}}},
        {{3, 0, 5, 0}, 0, {}},     // no treasure goal: no markers, old ones cleared
        {{3, 0, 5}, 2, {{3, 0}}},  // a dangling number is no cell
        {{3, 0, 12, 0}, 2, {{3, 0}}},
    };
    for (const Case& c : cases) {
        level = support::BoardLevel("r g b r g b r g b");
        level->sinkerGoal = c.sinkerGoal;
        level->missionDatas = std::vector<Data::MissionData>{{c.missionIndex, 1, 3}};
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
        std::vector<engine::GameObject*> markers = GM().Triangels();
        // Stops here on a wrong count, because the loop below uses the same index for both lists.
        ASSERT_EQ(markers.size(), c.marked.size()) << c.sinkerGoal.size();
        for (size_t i = 0; i < markers.size(); ++i) {
            engine::Vector3 expected = At(c.marked[i].x, c.marked[i].y).LocalPosition();
            // A cell's position is its centre, so half a cell down is its lower edge.
            expected.y -= 0.5f * CellSize();
            const engine::Vector3 at = markers[i]->transform().localPosition();
            EXPECT_FLOAT_EQ(at.x, expected.x);
            EXPECT_FLOAT_EQ(at.y, expected.y);
        }
    }
    EXPECT_TRUE(Log().ContainsSubstring("sinkerGoal_holds_3_numbers"));
    EXPECT_TRUE(Log().ContainsSubstring("no_cell_[12,0]"));
}

// Each cell of the group gives its upper, left and right neighbour in turn, and a cell already
// marked is not added again. Cells of the group appear too, as neighbours of each other: (0,0)
// brings (0,1) and (1,0), then (1,0) brings (1,1), (0,0) and (2,0).
TEST_F(GameManagerServicesTest, TheNeighboursOfAGroupInTheirOrder) {
    Load("r g b r g b r g b");
    std::vector<Board*> around = GM().GetAroundBoards({&At(0, 0), &At(1, 0)});
    EXPECT_EQ(around, (std::vector<Board*>{&At(0, 1), &At(1, 0), &At(1, 1), &At(0, 0), &At(2, 0)}));
    // The marks are cleared first, so a second call answers the same.
    EXPECT_EQ(GM().GetAroundBoards({&At(0, 0), &At(1, 0)}), around);
}

// The wave starts at the bottom left corner. Cells up to two away get one tween each, the far
// corner gets none, and a piece that already has a movement keeps that one alone.
TEST_F(GameManagerServicesTest, TheShockWaveSparesMovingPiecesAndFarCells) {
    Load(R"(
        . . . . . . . . r
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        g . . . . . . . .
        b . . . . . . . .
        r g . . . . . . .
    )");
    engine::Transform& busy = At(0, 1).Piece()->GO()->transform();
    // The target is the piece's own position: the tween marks it as moving for a second without
    // shifting it.
    engine::tween::Move(busy, busy.position(), 1.0f);  // still falling
    auto tweens = [this](int x, int y) {
        return engine::TweenManager::Find(&At(x, y).Piece()->GO()->transform()).size();
    };
    GM().ShootShockWave(Point(0, 0));
    EXPECT_EQ(tweens(0, 0), 1u) << "the centre shakes";
    EXPECT_EQ(tweens(1, 0), 1u);
    EXPECT_EQ(tweens(0, 2), 1u);
    EXPECT_EQ(tweens(0, 1), 1u) << "only its own fall";
    EXPECT_EQ(tweens(8, 8), 0u) << "beyond the radius";
    // The centre's jolt has no offset: it stays where it is.
    const engine::Vector3 centre = At(0, 0).Position();
    // Ten frames in, a sideways push would already show as a distance from the cell's centre.
    Frames(10);
    const engine::Vector3 now = At(0, 0).Piece()->GO()->transform().position();
    EXPECT_NEAR(now.x, centre.x, 1e-4);
    EXPECT_NEAR(now.y, centre.y, 1e-4);
}

TEST_F(GameManagerServicesTest, TuningComesFromTheSettingsAndKeepsDefaultsForBadValues) {
    GameManager& gm = GM();
    // Both are set to values the settings do not hold, so the checks below prove that loading has
    // replaced them.
    gm.bonusScore = 1;
    gm.gravity = 1;
    gm.LoadTuning();
    EXPECT_EQ(gm.bonusScore, 3000);
    EXPECT_FLOAT_EQ(gm.switchSpeed, 0.2f);
    EXPECT_FLOAT_EQ(gm.suggestionTimer, 5.f);
    EXPECT_FLOAT_EQ(gm.gravity, 150.f);
    EXPECT_FLOAT_EQ(gm.startVelocity, 10.f);
    EXPECT_FLOAT_EQ(gm.maxVelocity, 30.f);
    EXPECT_FLOAT_EQ(gm.bounceRatio, 0.05f);
    // One good value between two of the wrong kind: text for a number, and a number for a flag.
    // Each key is judged by itself, so gravity becomes 200 while bonusScore stays at 3000 and the
    // flag stays false.
    gm.LoadTuning(nlohmann::ordered_json{{"bonusScore", "many"}, {"gravity", 200}, {"useJellyBounce", 1}});
    EXPECT_EQ(gm.bonusScore, 3000);
    EXPECT_FLOAT_EQ(gm.gravity, 200.f);
    EXPECT_FALSE(gm.useJellyBounce);
    EXPECT_TRUE(Log().ContainsSubstring("\"bonusScore\" has the wrong kind of value"));
    EXPECT_TRUE(Log().ContainsSubstring("\"useJellyBounce\" has the wrong kind of value"));
}

}  // namespace
