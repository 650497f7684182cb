// The finishing of a new board: start runs broken up at the first unfixed cell, and the pre-level
// boosters placed on random ordinary cells.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Layer.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PieceType = PieceDefinition::PieceType;

// Stand-in rule objects for kinds whose classes come later: normal pieces under their type numbers.
void AddStandInKinds(engine::GameObject& pieceManager, const std::vector<int>& types) {
    nlohmann::ordered_json settings;
    settings["pieces"] = nlohmann::ordered_json::array();
    for (int type : types)
        settings["pieces"].push_back({{"type", "NormalPiece"},
                                      {"pieceType", type},
                                      {"isFallable", true},
                                      {"isMatchable", true},
                                      {"isDestroyable", true},
                                      {"isSwitchable", true},
                                      {"viewTemplate", "NormalBlock"}});
    RuleObjectSettings::LoadPieces(pieceManager, settings);
}

class BoardPreparationTest : public support::BoardTest {
  protected:
    BoardPreparationTest() {
        engine::UniformRandom::Seed(3);
        AddStandInKinds(*pieceManager, {1, 2, 3, 4, 14, 52});
    }

    // The board of the picture with a bag of red and yellow only.
    void LoadRedYellow(std::string_view picture) {
        level = support::BoardLevel(picture);
        level->hardProbability = std::vector<int>{10, 10, 0, 0, 0, 0};
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
    }

    std::string Row(int y, int width = 4) {
        std::string out;
        for (int x = 0; x < width; ++x) out += (x ? " " : "") + Mark(x, y);
        return out;
    }

    static int Index(int x, int y) { return x + 9 * y; }
    // Rows of locked floor above the given bottom rows, so that no plain empty cell is left.
    static std::string UnderLocks(int lockedRows, const std::string& bottom) {
        std::string picture;
        for (int y = 0; y < lockedRows; ++y) picture += "L. L. L. L. L. L. L. L. L.\n";
        return picture + bottom;
    }
};

TEST_F(BoardPreparationTest, ARunIsBrokenAtItsFirstUnfixedCellAndNeverToItsOwnColour) {
    struct Case {
        const char* picture;
        GameManager::FixedColorMap map;
        const char* row0;
        const char* row1;
    } cases[] = {
        // Drawn colours: the first cell bottom-to-top, left-to-right takes another colour.
        {"r r r b", {{0, false}, {1, false}, {2, false}}, "y r r b", ". . . ."},
        // Not from the level's entries: becomes a normal piece.
        {"H:r r r b", {}, "y r r b", ". . . ."},
        // Drawn colour on another kind: keeps its kind.
        {"H:r r r b", {{0, false}}, "1:y r r b", ". . . ."},
        // A fixed first cell passes the break to the next one.
        {"r r r b", {{0, true}, {1, false}, {2, false}}, "r y r b", ". . . ."},
        // All fixed: the run stays for the first match step.
        {"r r r b", {{0, true}, {1, true}, {2, true}}, "r r r b", ". . . ."},
        // A column run.
        {"r . . .\nr . . .\nr . . .",
         {{Index(0, 0), false}, {Index(0, 1), false}, {Index(0, 2), false}},
         "y . . .",
         "r . . ."},
    };
    for (const Case& c : cases) {
        const std::string picture = c.picture;
        // Widen every row to nine marks.
        std::string wide;
        size_t start = 0;
        while (start <= picture.size()) {
            size_t end = picture.find('\n', start);
            if (end == std::string::npos) end = picture.size();
            wide += picture.substr(start, end - start) + " . . . . .\n";
            start = end + 1;
        }
        LoadRedYellow(wide);
        GM().EliminateStartMatch(c.map);
        EXPECT_EQ(Row(0), c.row0) << c.picture;
        EXPECT_EQ(Row(1), c.row1) << c.picture;
    }
}

TEST_F(BoardPreparationTest, ATrailerPawInARunIsNeverRecoloured) {
    LoadRedYellow("r r r b . . . . .");
    (*(*level->boardDatas)[72].entityDatas)[1].index = 52;  // (0, 0) is a paw
    GM().SetupBoard(level);
    ASSERT_EQ(Mark(0, 0), "52:r");
    GM().EliminateStartMatch({{0, false}, {1, false}, {2, false}});
    EXPECT_EQ(Row(0), "52:r y r b");
}

TEST_F(BoardPreparationTest, ARecolouredTimeBombKeepsTheCountdownOfItsEntry) {
    LoadRedYellow("r r r b . . . . .");
    (*(*level->boardDatas)[72].entityDatas)[1] = {4, 14, true, std::string(R"({"s":1,"c":0,"f":7})")};
    GM().SetupBoard(level);
    // Force the drawn bomb into a red run, as a drawn colour can.
    At(0, 0).ResetPiece(GM().GetPieceDefinition(14), 0);
    At(0, 0).Piece()->FallBackTime(1);
    GM().EliminateStartMatch({{0, false}, {1, false}, {2, false}});
    EXPECT_EQ(Mark(0, 0), "14:y");
    EXPECT_EQ(At(0, 0).Piece()->FallBackTime(), 7);
}

TEST_F(BoardPreparationTest, ABoardOfDrawnColoursStartsWithoutRunsAndFixedRunsStay) {
    std::string picture;
    for (int y = 0; y < 8; ++y) picture += "* * * * * * * * *\n";
    picture += "r r r * * * * * *\n";
    level = support::BoardLevel(picture);
    level->hardProbability = std::vector<int>{10, 10, 10, 0, 0, 0};
    GM().Reset(level);
    for (Board* bd : GM().Boards()) {
        ASSERT_TRUE(bd->IsFilled());
        const size_t row = GM().GetRowMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE).size();
        const size_t col = GM().GetColMatchableBoards(bd, bd->ColorIndex(), SLF_DIRECTION::NONE).size();
        if (bd->Y() == 0 && bd->X() <= 2) continue;  // the fixed run
        EXPECT_TRUE(row < 2 && col < 2) << bd->ToString() << "\n" << GM().ToString();
    }
    EXPECT_EQ(Row(0, 3), "r r r");
    EXPECT_FALSE(Log().ContainsSubstring("Failed to eliminate pre-start match."));
}

TEST_F(BoardPreparationTest, AOneColourLevelStillFinishesItsSetUp) {
    std::string picture;
    for (int y = 0; y < 9; ++y) picture += "* * * * * * * * *\n";
    level = support::BoardLevel(picture);
    level->hardProbability = std::vector<int>{0, 0, 0, 7, 0, 0};
    GM().Reset(level);
    EXPECT_TRUE(Log().ContainsSubstring("the_colour_bag_holds_only_colour_3"));
    EXPECT_FALSE(Log().ContainsSubstring("Failed to eliminate pre-start match."));
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PENDING);
}

class BoosterTest : public BoardPreparationTest {
  protected:
    std::map<std::string, int> Census() {
        std::map<std::string, int> kinds;
        for (Board* bd : GM().Boards())
            if (bd->IsFilled() && bd->PD()->pieceType != PieceType::NORMAL) ++kinds[Mark(bd->X(), bd->Y())];
        return kinds;
    }
};

TEST_F(BoosterTest, ThreeBoostersTakeTheColoursOfThePiecesTheyReplace) {
    // Red rows at even y, green rows at odd y.
    std::string picture;
    for (int y = 8; y >= 0; --y) picture += y % 2 == 0 ? "r r r r r r r r r\n" : "g g g g g g g g g\n";
    GameManager& gm = GM();
    auto place = [&] {
        Load(picture);
        gm.boosterPieces = {4, 1, 3};
        gm.needBoosterCheck = true;
        gm.UpdateBoosters();
        std::vector<std::string> marks;
        for (Board* bd : gm.Boards()) marks.push_back(Mark(bd->X(), bd->Y()));
        return marks;
    };
    const std::vector<std::string> marks = place();
    EXPECT_FALSE(gm.needBoosterCheck);
    std::map<std::string, int> kinds = Census();
    EXPECT_EQ(kinds["4:r"], 1) << "the rainbow piece is colour 0";
    int lines = 0, bombs = 0;
    for (Board* bd : gm.Boards()) {
        if (!bd->IsFilled()) continue;
        const PieceType type = bd->PD()->pieceType;
        lines += type == PieceType::HORIZONTAL;
        bombs += type == PieceType::BOMB;
        if (type == PieceType::HORIZONTAL || type == PieceType::BOMB) {
            EXPECT_EQ(bd->ColorIndex(), bd->Y() % 2 == 0 ? 0 : 2) << bd->ToString();
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_FALSE(Log().ContainsSubstring("부스터를"));
    // The placement repeats for the same seed.
    engine::UniformRandom::Seed(3);
    const std::vector<std::string> first = place();
    engine::UniformRandom::Seed(3);
    EXPECT_EQ(place(), first);
}

TEST_F(BoosterTest, PortalsCagesAndOtherFloorsNeverTakeABooster) {
    GameManager& gm = GM();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::UniformRandom::Seed(seed);
        Load(UnderLocks(8, "L. #  r  g  b  .  L. L. L."));
        At(2, 0).SetLayer(Board::LAYER::PORTAL, std::make_shared<support::StandInLayer>());
        support::Cage(At(3, 0));
        gm.boosterPieces = {3, 3};
        gm.needBoosterCheck = true;
        Log().Clear();
        gm.UpdateBoosters();
        // Only (4, 0) with a blue piece and the empty (5, 0) qualify; fewer than three is reported.
        EXPECT_EQ(Mark(4, 0), "3:b") << seed;
        EXPECT_EQ(Mark(5, 0), "3:r") << "an empty cell gives colour 0";
        EXPECT_EQ(Mark(2, 0), "r");
        EXPECT_EQ(Mark(3, 0), "g");
        EXPECT_TRUE(Log().ContainsSubstring("부스터를_셋팅할_블럭이_없어용"));
    }
}

TEST_F(BoosterTest, MoreBoostersThanCellsPlaceWhatFitsAndReportTheRest) {
    Load(UnderLocks(8, "L. r  H:g L. L. L. L. L. L."));
    GameManager& gm = GM();
    // Short of normal cells, the special piece's cell is offered too.
    gm.boosterPieces = {3, 3, 3};
    gm.needBoosterCheck = true;
    gm.UpdateBoosters();
    EXPECT_EQ(Row(0, 3), "L1. 3:r 3:g");
    EXPECT_TRUE(Log().ContainsSubstring("1_booster_pieces_find_no_cell_and_are_not_placed."));
    EXPECT_FALSE(gm.needBoosterCheck);
}

TEST_F(BoosterTest, AnUnregisteredBoosterKindIsReportedAndNothingWaitsForLater) {
    Load("r g b r g b r g b");
    GameManager& gm = GM();
    gm.boosterPieces = {99};  // no rule object for this kind
    gm.needBoosterCheck = true;
    gm.UpdateBoosters();
    EXPECT_TRUE(Census().empty());
    EXPECT_TRUE(Log().ContainsSubstring("piece_type_99_is_not_registered;_the_booster_is_not_placed."));
    EXPECT_FALSE(gm.needBoosterCheck);
    // Nothing to place: the flag goes without a sound or a search.
    gm.boosterPieces.clear();
    gm.needBoosterCheck = true;
    gm.UpdateBoosters();
    EXPECT_FALSE(gm.needBoosterCheck);
}

}  // namespace
