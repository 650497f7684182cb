// Dispensers and creators: the shared per-type counters (interval, budget, refill), releases of
// line, bomb and stand-in kinds into the cell below (or the top cell of a column under a preset
// dispenser), bonus time, the faults of level data, and the plain creator's spin.
#include "specials/SpecialCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "obstacles/TreasurePiece.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/Creator.h"
#include "specials/SpecialFive.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using support::BoardTest;
using PT = PieceDefinition::PieceType;

// Panel numbers as LoadLevel writes them into a cell's entity data. The tests use them to choose
// between the plain creator and the dispenser that has a setting.
constexpr int kCreator = 3;
constexpr int kDispenser = 4;

// A stand-in for the kinds that steer their own releases (the ice pop's budget, a piece owed).
class SteeringKind : public support::StandInKind {
  public:
    // The defaults leave a release to the shared counters: allowed, but not owed. LoadLevel
    // doesn't touch these fields, so a test that loads several levels has to set them again for
    // each case.
    bool spawnable = true;
    bool forced = false;
    // Pieces in the order they were handed over by the release hook. The list grows across levels
    // until the test clears it.
    std::vector<GamePiece*> released;
    bool IsSpawnableByCreator() override { return spawnable; }
    bool IsForcedByCreator() override { return forced; }
    void OnSpawnedByCreator(GamePiece* gp) override { released.push_back(gp); }
};

// Takes the arguments in the order the tests vary them and puts them into the field order of
// ImpressionInfo, where the type comes last as an int. The default minimum of -1 can never be
// undercut by a count of pieces, so a test that leaves it alone gets no release on account of a
// minimum.
Data::ImpressionInfo Setting(PT type, int interval = 0, int spawnCount = 1, int minCount = -1,
                             int maxCount = 5, bool enable = true) {
    return {enable, interval, minCount, maxCount, spawnCount, static_cast<int>(type)};
}

class SpecialCreatorTest : public BoardTest {
  protected:
    struct Cell {
        Point pt;
        int panel;  // kCreator or kDispenser
        int value;  // the entry's colour: a dispenser's setting number + 1
    };

    // The keep list names the special kinds whose rule objects a test needs. A kind outside it has
    // to be added with AddKind. The faulty-data test relies on JOLLYFISH being absent from the
    // default list, so adding it there would break the case that expects no rule object.
    explicit SpecialCreatorTest(std::initializer_list<PT> keep = {PT::HORIZONTAL, PT::VERTICAL, PT::BOMB}) {
        Board::tryRightFirst = false;
        // The table outlives levels by design; every test starts from untouched counters.
        for (auto& [type, info] : SpecialCreator::SpecialCreatorInfoDict)
            info.spawnCount = info.interval = info.targetInterval = 0;
        // Runs once per test object, before any level is loaded. Kinds added later by AddKind
        // therefore stay in place through all the levels that one test loads.
        support::OnlyNormalKind(*pieceManager, keep);
    }

    // Registers a steerable rule object for a type. It borrows the view template of the
    // NormalPiece component, so that component must already be on pieceManager. It is marked
    // fallable and destroyable so that a released piece can drop like an ordinary one.
    SteeringKind* AddKind(PT type) {
        auto* kind = pieceManager->AddComponent<SteeringKind>();
        kind->pieceType = type;
        kind->isFallable = kind->isDestroyable = true;
        kind->viewTemplate = pieceManager->GetComponent<NormalPiece>()->viewTemplate;
        return kind;
    }

    // The full board without a run, with the given marks, creator cells and presets; through the
    // level reset, so the counters start as in play.
    void LoadLevel(const std::vector<std::pair<Point, std::string>>& marks, const std::vector<Cell>& cells,
                   const std::vector<Data::ImpressionInfo>& settings,
                   const std::vector<std::string>& presets = {},
                   const std::vector<Data::MissionData>& goals = {}) {
        // Marks are applied in list order to the text picture, so a later mark for the same cell
        // replaces an earlier one. Creator cells are written afterwards into the parsed level.
        std::string picture = support::kFullWithoutRun;
        for (const auto& [pt, mark] : marks) picture = support::WithMark(picture, pt, mark);
        level = support::BoardLevel(picture);
        // Board data starts with the top row, while y counts up from the bottom, hence 8 - y. Cell
        // (4, 8) becomes index 0 * 9 + 4 = 4 and the cell below it, (4, 7), becomes 1 * 9 + 4 =
        // 13. The assignment replaces the cell's whole entity list.
        for (const Cell& c : cells)
            (*level->boardDatas)[static_cast<size_t>((8 - c.pt.y) * 9 + c.pt.x)].entityDatas =
                std::vector<Data::EntityData>{{0, c.panel, false, support::Param(1, c.value)}};
        level->specialCreatorInfos = settings;
        level->defaultFallBackTime = 7;  // a released time bomb's counter
        // A goal with a count of 0 is left out entirely, which lets a table-driven test pass the
        // same goal in every row and still get a level without it.
        for (const Data::MissionData& goal : goals)
            if (goal.missionCount > 0) level->missionDatas->push_back(goal);
        if (!presets.empty()) {
            // The preset list is optional in the level data, so it is created only when a test
            // gives presets and otherwise stays unset.
            level->prePieceDatas.emplace();
            for (const std::string& p : presets) level->prePieceDatas->push_back({p});
        }
        // The level must be complete before this call, because the reset reads it. The state is
        // set afterwards, so a test that wants another state, such as BONUS, has to set it after
        // LoadLevel returns.
        GM().Reset(level);
        GM().State(SLF_GAMESTATE::PLAY);
    }
    // One dispenser of setting 0 at (4, 8) over an empty (4, 7).
    void LoadOne(const Data::ImpressionInfo& setting, std::vector<std::pair<Point, std::string>> marks = {}) {
        // Appended last, so the cell under the dispenser is empty even if the caller gave it a
        // mark.
        marks.push_back({{4, 7}, "."});
        LoadLevel(marks, {{{4, 8}, kDispenser, 1}}, {setting});
    }

    // Advances one frame and then runs the drop step by hand, returning the step that should come
    // next. While pieces are still falling that is the drop step itself, which is how Settle knows
    // to go on.
    GamePump* Pass() {
        Frames(1);
        return GM().dropPump->Next();
    }
    void Settle() {
        for (int i = 0; i < 600; ++i)
            if (Pass() != GM().dropPump.get()) return;
        // FAIL returns only from Settle, not from the test that called it. The test is marked as
        // failed, but its later checks still run on the unsettled board.
        FAIL() << "the drop step never handed over";
    }
    // Null when the front panel is absent or is not a SpecialCreator, such as a plain Creator.
    // Tests that keep the pointer assert on it first.
    SpecialCreator* Dispenser(int x, int y) {
        return dynamic_cast<SpecialCreator*>(At(x, y).Panel()->GetPanel(BoardPanel::TYPE::FRONT));
    }
    // An empty cell reads as NONE, so its piece definition is never asked for a type.
    PT TypeAt(int x, int y) { return At(x, y).IsFilled() ? At(x, y).PD()->pieceType : PT::NONE; }
    int Count(PT type) {
        return static_cast<int>(std::count_if(GM().Boards().begin(), GM().Boards().end(), [type](Board* bd) {
            return bd->IsFilled() && bd->PD()->pieceType == type;
        }));
    }
    // Takes the text by value because it rewrites it: spaces become underscores to match the form
    // in the log. "column 2 already" is searched for as "column_2_already".
    bool Reported(std::string text) {
        std::replace(text.begin(), text.end(), ' ', '_');
        return Log().ContainsSubstring(text);
    }
    // Uses at(), which throws for an unknown type, where operator[] would quietly insert a fresh
    // entry and hide the mistake. The reference is to the shared entry, so writing through it
    // affects every dispenser of that type.
    static SpecialCreatorInfo& Entry(PT type) { return SpecialCreator::SpecialCreatorInfoDict.at(type); }
};

TEST_F(SpecialCreatorTest, AReleaseReplacesTheNormalPieceAtTheTargetCellAndFallsIn) {
    AddKind(PT::SPECIAL_FIVE);  // stands in for the rainbow piece
    for (PT type : {PT::HORIZONTAL, PT::VERTICAL, PT::BOMB, PT::SPECIAL_FIVE}) {
        LoadOne(Setting(type));
        SpecialCreator* dispenser = Dispenser(4, 8);
        ASSERT_NE(dispenser, nullptr);
        // A single pass is enough for the release: an interval of 0 needs no moves. The checks up
        // to Settle look at the piece before it has finished falling.
        Pass();
        EXPECT_EQ(TypeAt(4, 7), type) << static_cast<int>(type);
        EXPECT_FALSE(At(4, 8).IsFilled()) << "the creator cell holds nothing";
        EXPECT_EQ(dispenser->bd, &At(4, 7));
        EXPECT_EQ(dispenser->image->sprite()->name,
                  SpecialCreator::SpecialCreatorInfoDict.at(type).spriteName);
        EXPECT_EQ(dispenser->image->sortingOrder, SpecialCreator::kSortingOrder);
        EXPECT_TRUE(dispenser->animator->IsInState("on"));
        // The setting's budget of 1 has been spent, and no stable event has been fired to refill
        // it.
        EXPECT_EQ(dispenser->SpawnCount(), 0);
        EXPECT_TRUE(dispenser->spawned);
        EXPECT_TRUE(GM().SpawnableSpecialCretorList.empty());
        EXPECT_EQ(Count(type), 1);
        Settle();
        EXPECT_TRUE(At(4, 7).IsStable());
        EXPECT_EQ(TypeAt(4, 7), type);
        const engine::Vector3 rest = At(4, 7).Piece()->GO()->transform().position();
        EXPECT_NEAR(rest.y, At(4, 7).Position().y, 1e-4);
    }
}

TEST_F(SpecialCreatorTest, TheChanceOfARelease) {
    struct Case {
        const char* name;
        Data::ImpressionInfo setting;
        int bombsOnBoard;
        int moves;
        bool spent;  // the budget is used up
        bool forced;
        bool chance;
        int interval;  // moves counted
        int budget;
    };
    // The rows fix the order of the rules. Disabled and maximum beat even a forced release. With a
    // minimum of 2 and one bomb on the board, a release is due at 0 of 9 moves; with a minimum of
    // 1 the interval decides again. A spent budget blocks a release even when 0 bombs are below a
    // minimum of 3, unless it is forced.
    const std::vector<Case> cases = {
        {"disabled, even forced", Setting(PT::BOMB, 0, 1, -1, 5, false), 0, 2, false, true, false, 0, 0},
        {"maximum on the board stops the count, even forced", Setting(PT::BOMB, 1, 1, -1, 1), 1, 3, false,
         true, false, 0, 1},
        {"interval not reached", Setting(PT::BOMB, 3), 0, 2, false, false, false, 2, 1},
        {"interval reached", Setting(PT::BOMB, 3), 0, 3, false, false, true, 3, 1},
        {"below the minimum", Setting(PT::BOMB, 9, 1, 2), 1, 0, false, false, true, 0, 1},
        {"minimum met", Setting(PT::BOMB, 9, 1, 1), 1, 0, false, false, false, 0, 1},
        {"a budget of 0 in the level is 1", Setting(PT::BOMB, 0, 0), 0, 0, false, false, true, 0, 1},
        {"budget spent", Setting(PT::BOMB, 0, 2, 3), 0, 1, true, false, false, 1, 0},
        {"forced skips budget and interval", Setting(PT::BOMB, 9), 0, 0, true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<Point, std::string>> marks;
        // Bombs stand along the bottom row from x = 0, clear of the dispenser's column, and only
        // serve to be counted.
        for (int i = 0; i < c.bombsOnBoard; ++i) marks.push_back({{i, 0}, "B:r"});
        LoadLevel(marks, {{{4, 8}, kDispenser, 1}}, {c.setting});
        SpecialCreator* dispenser = Dispenser(4, 8);
        ASSERT_NE(dispenser, nullptr) << c.name;
        // Must follow LoadLevel, whose reset gives the entry its budget again.
        if (c.spent) Entry(PT::BOMB).spawnCount = 0;
        // Moves are fired without a drop pass between them, so no release can change the counters
        // before the chance is asked for directly.
        for (int i = 0; i < c.moves; ++i) SLFRelay::FireOnPlayerMove();
        EXPECT_EQ(dispenser->IsChanceOfSpawn(c.forced), c.chance) << c.name;
        EXPECT_EQ(Entry(PT::BOMB).interval, c.interval) << c.name;
        EXPECT_EQ(dispenser->SpawnCount(), c.budget) << c.name;
    }
}

TEST_F(SpecialCreatorTest, DispensersOfOneTypeAddTheirIntervalsAndEachCountsEveryMove) {
    // The first round ends with a count of 8 in the table. The second only passes if the level
    // start clears both values: without that the target would be 14 and the count would not be 6.
    for (int round = 0; round < 2; ++round) {
        LoadLevel({{{2, 7}, "."}, {{6, 7}, "."}}, {{{2, 8}, kDispenser, 1}, {{6, 8}, kDispenser, 2}},
                  {Setting(PT::BOMB, 3), Setting(PT::BOMB, 4)});
        // A second level start begins the needed moves from 0 again.
        EXPECT_EQ(Entry(PT::BOMB).targetInterval, 7) << round;
        // Two dispensers each add 1 per move, so three moves give 6, one short of the target 3 + 4
        // = 7. The fourth move brings it to 8 and makes a release due.
        for (int move = 0; move < 3; ++move) SLFRelay::FireOnPlayerMove();
        EXPECT_EQ(Entry(PT::BOMB).interval, 6);
        EXPECT_FALSE(Dispenser(2, 8)->IsChanceOfSpawn(false));
        Pass();
        EXPECT_EQ(Count(PT::BOMB), 0);
        Settle();
        SLFRelay::FireOnPlayerMove();
        EXPECT_TRUE(Dispenser(6, 8)->IsChanceOfSpawn(false));
    }
}

TEST_F(SpecialCreatorTest, TheSharedBudgetLimitsAPassAndRefillsOnceSpentAndStable) {
    struct Case {
        int spawnCount;  // the level's budget per refill
        int dispensers;  // along the top row, each over an empty cell
        int released;
        int budgetAfterStable;
    };
    // For {2, 3, 2, 2}, three dispensers share a budget of 2: two release, 0 is left, and the
    // stable board refills it to 2. For {3, 1, 1, 2}, one release leaves 2, which is not spent, so
    // the stable board leaves it at 2.
    const std::vector<Case> cases = {{1, 2, 1, 1}, {3, 3, 3, 3}, {2, 3, 2, 2}, {3, 1, 1, 2}};
    for (const Case& c : cases) {
        std::vector<std::pair<Point, std::string>> marks;
        std::vector<Cell> cells;
        // Columns 1, 4 and 7, so the released bombs never stand side by side.
        for (int i = 0; i < c.dispensers; ++i) {
            marks.push_back({{1 + 3 * i, 7}, "."});
            cells.push_back({{1 + 3 * i, 8}, kDispenser, 1});
        }
        LoadLevel(marks, cells, {Setting(PT::BOMB, 0, c.spawnCount)});
        Pass();
        const std::string name = std::to_string(c.spawnCount) + " for " + std::to_string(c.dispensers);
        EXPECT_EQ(Count(PT::BOMB), c.released) << name;
        int normal = 0;
        for (const Cell& cell : cells) {
            normal += TypeAt(cell.pt.x, 7) == PT::NORMAL;
            EXPECT_EQ(Dispenser(cell.pt.x, 8)->spawned, TypeAt(cell.pt.x, 7) == PT::BOMB) << name;
        }
        EXPECT_EQ(normal, c.dispensers - c.released) << name << ": the others keep their normal piece";
        EXPECT_EQ(Dispenser(1, 8)->SpawnCount(), std::max(1, c.spawnCount) - c.released) << name;
        // The move comes first so that the count is above 0 when the board turns stable. Without
        // it the count would be 0 in every case and the check below could not tell a refill from
        // an unspent budget.
        SLFRelay::FireOnPlayerMove();
        SLFRelay::FireOnBoardStable();
        EXPECT_EQ(Dispenser(1, 8)->SpawnCount(), c.budgetAfterStable) << name;
        // A refill restarts the count of moves; an unspent budget keeps it.
        EXPECT_EQ(Entry(PT::BOMB).interval == 0, c.budgetAfterStable == std::max(1, c.spawnCount)) << name;
    }
}

TEST_F(SpecialCreatorTest, BonusTimeReleasesNothing) {
    LoadLevel({{{4, 7}, "."}, {{2, 8}, "."}}, {{{4, 8}, kDispenser, 1}}, {Setting(PT::BOMB)},
              {R"({"i":1,"c":1,"x":2,"y":1})"});
    // Set after loading, since LoadLevel ends by setting PLAY. Both the dispenser on the board and
    // the preset one are due by their interval of 0, so only the state can hold them back. Normal
    // pieces still fill the cells.
    GM().State(SLF_GAMESTATE::BONUS);
    Pass();
    EXPECT_EQ(TypeAt(4, 7), PT::NORMAL);
    EXPECT_EQ(TypeAt(2, 8), PT::NORMAL);
    EXPECT_TRUE(GM().SpawnableSpecialCretorList.empty());
    EXPECT_EQ(Dispenser(4, 8)->SpawnCount(), 1);
}

TEST_F(SpecialCreatorTest, PresetDispensersReleaseIntoTheTopCellOfTheirColumn) {
    // The first and third presets both ask for setting 1 in column 2. The third is skipped and
    // adds nothing to the shared interval, which is why the target stays 2 instead of becoming 4.
    LoadLevel(
        {{{2, 8}, "."}, {{6, 8}, "."}}, {}, {Setting(PT::HORIZONTAL, 2), Setting(PT::BOMB)},
        {R"({"i":1,"c":1,"x":2,"y":1})", R"({"i":1,"c":2,"x":6,"y":1})", R"({"i":1,"c":1,"x":2,"y":1})"});
    EXPECT_TRUE(Reported("column 2 already has a dispenser; the next one is skipped."));
    EXPECT_EQ(Entry(PT::HORIZONTAL).targetInterval, 2);
    // Two moves reach the line piece's interval of 2. The bomb has an interval of 0 and would be
    // due without them.
    for (int move = 0; move < 2; ++move) SLFRelay::FireOnPlayerMove();
    SpecialCreator* left = GM().PreSpecialCreatorList[2].get_if();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->PT->PT, Point(2, 9));
    // The board is centred on cell (4, 4). Row 9, one above the top row, is therefore 9 - 4 = 5
    // cells up, and column 2 is 2 - 4 = -2 columns across.
    EXPECT_NEAR(left->transform().localPosition().y, 5 * CellSize(), 1e-4);
    EXPECT_NEAR(left->transform().localPosition().x, -2 * GameManager::BOARD_RATIO * CellSize(), 1e-4);
    EXPECT_EQ(GM().PreSpecialCreatorList[4], nullptr);
    Pass();
    EXPECT_EQ(TypeAt(2, 8), PT::HORIZONTAL);
    EXPECT_EQ(TypeAt(6, 8), PT::BOMB);
    EXPECT_EQ(left->bd, &At(2, 8));
    // The column's queue head names the setting and stays for the next spawn.
    EXPECT_EQ(GM().PrePieceList[2], (std::deque<int>{1}));
    EXPECT_EQ(GM().PrePieceList[6], (std::deque<int>{2}));
}

TEST_F(SpecialCreatorTest, ANineColumnRowOfOneSettingIsHidden) {
    // With -1 no column matches, so all nine presets name setting 1 and their content is hidden.
    // With 5, column 5 names setting 2, and that one difference keeps all nine visible.
    for (int odd : {-1, 5}) {
        std::vector<std::string> presets;
        for (int x = 0; x < 9; ++x)
            presets.push_back(R"({"i":1,"c":)" + std::to_string(x == odd ? 2 : 1) + R"(,"x":)" +
                              std::to_string(x) + R"(,"y":0})");
        LoadLevel({}, {}, {Setting(PT::BOMB), Setting(PT::HORIZONTAL)}, presets);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(GM().PreSpecialCreatorList[static_cast<size_t>(x)]->content->activeSelf(), odd >= 0)
                << odd << " " << x;
    }
}

TEST_F(SpecialCreatorTest, FaultyDataReleasesNothingAndReports) {
    struct Case {
        const char* name;
        int value;  // the dispenser entry's colour
        PT type;
        const char* preset;
        const char* report;
    };
    // Level data numbers settings from 1 and the report from 0: colour 5 is reported as 4, and a
    // preset that names no setting as -1. Each row has one fault, so each report has one cause.
    const std::vector<Case> cases = {
        {"a setting past the list", 5, PT::BOMB, nullptr, "1 dispenser settings, none numbered 4"},
        {"a type no dispenser releases", 1, PT::X, nullptr,
         "names piece type 5, which no dispenser releases"},
        {"a type without a rule object", 1, PT::JOLLYFISH, nullptr, "piece type 26 has no rule object"},
        {"a preset without a setting", 1, PT::BOMB, R"({"i":1,"x":2,"y":1})", "none numbered -1"},
    };
    for (const Case& c : cases) {
        LoadLevel({{{4, 7}, "."}, {{2, 8}, "."}}, {{{4, 8}, kDispenser, c.value}},
                  {Setting(c.type, 0, 3, -1, 9)},
                  c.preset ? std::vector<std::string>{c.preset} : std::vector<std::string>{});
        Pass();
        EXPECT_TRUE(Reported(c.report)) << c.name;
        // In the first three rows the fault lies with the dispenser on the board. In the last it
        // lies with the preset, so the board's dispenser must still release its one bomb, which is
        // subtracted from the count below.
        const bool broken = c.preset == nullptr;
        EXPECT_EQ(TypeAt(4, 7), broken ? PT::NORMAL : PT::BOMB) << c.name;
        EXPECT_EQ(TypeAt(2, 8), PT::NORMAL) << c.name;
        EXPECT_EQ(Count(c.type) - (broken ? 0 : 1), 0) << c.name;
    }
}

TEST_F(SpecialCreatorTest, RuleObjectsSteerTheirOwnReleases) {
    SteeringKind* kind = AddKind(PT::ICE_POP);
    SteeringKind* paw = AddKind(PT::TRAILER_PAW);
    AddKind(PT::TRAILER);
    struct Case {
        const char* name;
        PT type;
        bool spawnable;
        bool forced;
        int interval;
        int maxCount;
        bool trailer;  // a trailer stands at (0, 0)
        bool released;
    };
    // The first row shows that a refusal by the rule object outweighs a piece owed. In the third,
    // a maximum of 0 is already reached with none on the board, so being owed doesn't help there
    // either.
    const std::vector<Case> cases = {
        {"held back by its rule object", PT::ICE_POP, false, true, 0, 5, false, false},
        {"owed: interval skipped", PT::ICE_POP, true, true, 9, 5, false, true},
        {"owed but at the maximum", PT::ICE_POP, true, true, 0, 0, false, false},
        {"a paw without a trailer", PT::TRAILER_PAW, true, false, 0, 5, false, false},
        {"a paw takes its trailer's colour", PT::TRAILER_PAW, true, false, 0, 5, true, true},
    };
    for (const Case& c : cases) {
        SteeringKind* steering = c.type == PT::ICE_POP ? kind : paw;
        steering->spawnable = c.spawnable;
        steering->forced = c.forced;
        steering->released.clear();
        LoadOne(Setting(c.type, c.interval, 1, -1, c.maxCount));
        // Placed after loading, because the load rebuilds the board. Colour 5 is what the released
        // paw must then show.
        if (c.trailer) At(0, 0).ResetPiece(GM().GetPieceDefinition(PT::TRAILER), 5);
        Pass();
        EXPECT_EQ(TypeAt(4, 7), c.released ? c.type : PT::NORMAL) << c.name;
        // An assertion and not an expectation, because front() on an empty vector below would be
        // undefined.
        ASSERT_EQ(steering->released.size(), c.released ? 1u : 0u) << c.name;
        if (c.released) {
            EXPECT_EQ(steering->released.front(), At(4, 7).Piece()) << c.name;
        }
        if (c.trailer) {
            EXPECT_EQ(At(4, 7).ColorIndex(), 5) << c.name;
        }
    }
}

TEST_F(SpecialCreatorTest, CreatorCellsFeedTheirColumnWhereTheLevelSpawnsNowhereElse) {
    for (int panel : {kCreator, kDispenser}) {
        LoadLevel({{{4, 7}, "."}, {{2, 8}, "."}}, {{{4, 8}, panel, 1}}, {Setting(PT::BOMB, 9)});
        // An empty list means that no column spawns by default. It is set after the level reset,
        // so the pump has to be reset again to take it in. The interval of 9 with no moves made
        // keeps bombs out, leaving only the normal feed to be tested.
        level->defaultSpawnColumn = std::vector<int>{};
        GM().dropPump->ResetPump();
        Pass();
        EXPECT_EQ(TypeAt(4, 7), PT::NORMAL) << panel;
        EXPECT_FALSE(At(4, 8).IsFilled()) << panel;
        EXPECT_FALSE(At(2, 8).IsFilled()) << panel << ": an entry cell outside the listed columns";
    }
}

TEST_F(SpecialCreatorTest, APlainCreatorFeedsTheCellBelowAndSpinsOnceAtATime) {
    LoadLevel({{{4, 7}, "."}}, {{{4, 8}, kCreator, 0}}, {});
    auto* view = dynamic_cast<Creator*>(At(4, 8).Panel()->GetPanel(BoardPanel::TYPE::FRONT));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->handle.get_if(), nullptr);
    Pass();
    EXPECT_EQ(TypeAt(4, 7), PT::NORMAL);
    EXPECT_FALSE(At(4, 8).IsFilled());
    // Tweens are looked up by the instance id of the object, so this id finds the spin that began
    // with the release in Pass.
    const int64_t id = view->gameObject().GetInstanceID();
    ASSERT_TRUE(engine::TweenManager::IsTweening(id));
    Frames(10);
    // A second spin is asked for while the first still runs. It must add no tween, since two would
    // turn the same handle at once.
    view->Spin();
    EXPECT_EQ(engine::TweenManager::Find(id).size(), 1u);
    Frames(30);
    EXPECT_FALSE(engine::TweenManager::IsTweening(id));
    // The angle stays at 360 after a full turn and is not wrapped to 0, so Reset has a visible
    // change to make.
    EXPECT_NEAR(view->handle->transform().localEulerAngles().z, 360.f, 1e-3);
    view->Reset();
    EXPECT_FLOAT_EQ(view->handle->transform().localEulerAngles().z, 0.f);
}

// The shipped ice pop, jollyfish, rainbow and time bomb released by dispensers: an ice pop only while a
// COLLECT_KEY goal leaves budget, in the sort that has it, and never twice from one unit of budget
// even when two dispensers reserved it in the same pass; a time bomb with the level's counter.
class ShippedReleaseTest : public SpecialCreatorTest {
  protected:
    // Keeps the shipped rule objects of these four kinds, so the releases below run through their
    // own code instead of a SteeringKind.
    ShippedReleaseTest()
        : SpecialCreatorTest({PT::ICE_POP, PT::JOLLYFISH, PT::SPECIAL_FIVE, PT::TIME_BOMB}) {}
};

TEST_F(ShippedReleaseTest, IcePopsJollyfishRainbowsAndTimeBombs) {
    struct Case {
        const char* name;
        PT type;
        int keyGoals;  // COLLECT_KEY_ICE_POP2 items asked
        std::vector<int> dispenserColumns;
        int released;
    };
    const std::vector<Case> cases = {
        {"an ice pop in the sort its goal asks", PT::ICE_POP, 1, {4}, 1},
        {"no key goal, no ice pop", PT::ICE_POP, 0, {4}, 0},
        {"one unit of budget, two dispensers", PT::ICE_POP, 1, {2, 6}, 1},
        {"a jollyfish", PT::JOLLYFISH, 0, {4}, 1},
        {"a rainbow", PT::SPECIAL_FIVE, 0, {4}, 1},
        {"a time bomb with the level's counter", PT::TIME_BOMB, 0, {4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<Point, std::string>> marks;
        std::vector<Cell> cells;
        for (int x : c.dispenserColumns) {
            marks.push_back({{x, 7}, "."});
            cells.push_back({{x, 8}, kDispenser, 1});
        }
        // The dispenser's budget is 2, enough for both columns. In the row with two dispensers it
        // is therefore the goal of one item that limits the release to 1. A goal count of 0 is
        // dropped by LoadLevel.
        LoadLevel(marks, cells, {Setting(c.type, 0, 2)}, {},
                  {{static_cast<int>(PlayOverlayHandler::MISSION::COLLECT_KEY), 1, c.keyGoals}});
        Pass();
        EXPECT_EQ(Count(c.type), c.released);
        if (c.type == PT::ICE_POP && c.released > 0) {
            // With two dispensers the test doesn't fix which one wins, so it checks the colour in
            // whichever column received the ice pop.
            for (int x : c.dispenserColumns)
                if (TypeAt(x, 7) == PT::ICE_POP) {
                    EXPECT_EQ(At(x, 7).ColorIndex(), 1);
                }
            // The goal asked for 1 item of sort 1 and one was released, so 1 - 1 = 0 may still
            // come.
            EXPECT_EQ(TreasurePiece::SpawnableTypeCount[1], 0);
        }
        if (c.type == PT::TIME_BOMB) {
            // The 7 is the defaultFallBackTime that LoadLevel writes into every level.
            EXPECT_EQ(At(4, 7).Piece()->FallBackTime(), 7);
        }
        if (c.type == PT::SPECIAL_FIVE) {
            EXPECT_NE(SpecialFive::ViewOf(At(4, 7).Piece()).get_if(), nullptr);
            EXPECT_EQ(At(4, 7).ColorIndex(), 0);
        }
    }
}

}  // namespace
