/*
 * Checks the level editor's conditions in both directions: SetConditionsInspector fills editable
 * fields from a level, and GetConditionsInspector writes them back. Loading also changes the level
 * itself, by fixing array lengths and moving the absorber settings, so several tests inspect the
 * level before any write-back. Rows reach the same fields by label. The preset tests cover a JSON
 * file that is read once per object and whose named arrays are matched against the current fields.
 * The last test covers the separate object that passes editor requests on to subscribers.
 */
#include "editor/EditWinningConditions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editor/EditLevelConditions.h"
#include "leveldata/Level.h"
#include "support/TempDir.h"

namespace {

using Data::MissionData;

// A level whose first cell holds the panel `panel` (the rest plain floor).
Data::Level LevelWithPanel(int panel) {
    Data::Level level;
    level.boardDatas = std::vector<Data::BoardData>(81);
    for (auto& cell : *level.boardDatas) cell.entityDatas = std::vector<Data::EntityData>{{0, 0, false, "{}"}};
    (*(*level.boardDatas)[40].entityDatas)[0].index = panel;
    return level;
}

// A mission is kind, sub-type and count, and the table is indexed by kind, then sub-type: {0, 4,
// 12} puts 12 at [0][4]. Kinds have arrays of different lengths, six for kind 0 and four for kind
// 5.
TEST(EditWinningConditions, MissionsFillTheCountArraysAndComeBackSorted) {
    Data::Level level;
    level.missionDatas = std::vector<MissionData>{{5, 3, 7}, {0, 4, 12}, {0, 2, 30}};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    EXPECT_EQ(c.missionCollectCount[0], (std::vector<int>{0, 0, 30, 0, 12, 0}));
    EXPECT_EQ(c.missionCollectCount[5], (std::vector<int>{0, 0, 0, 7}));
    EXPECT_TRUE(c.useMission[0]);
    EXPECT_TRUE(c.useMission[5]);
    EXPECT_FALSE(c.useMission[1]);

    // Writing back walks the table by kind and sub-type and leaves out zero counts, so the mission
    // of kind 5 moves from first to last.
    c.GetConditionsInspector(level);
    EXPECT_EQ(*level.missionDatas, (std::vector<MissionData>{{0, 2, 30}, {0, 4, 12}, {5, 3, 7}}));
}

// Kind 17 is the score mission. It gets no place in the count table; its count is taken from the
// score field on saving, so an edit to 6000 changes both the mission and the first score, while
// 8000 and 12000 stay.
TEST(EditWinningConditions, ScoreMissionOnlyLeavesTheTableEmptyAndIsMadeFromTheScore) {
    Data::Level level;
    level.missionDatas = std::vector<MissionData>{{17, 0, 5000}};
    level.scoreToReach = std::vector<int>{5000, 8000, 12000};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    EXPECT_TRUE(c.missionCollectCount.empty());
    c.scoreToReach = 6000;
    c.GetConditionsInspector(level);
    EXPECT_EQ(*level.missionDatas, (std::vector<MissionData>{{17, 0, 6000}}));
    EXPECT_EQ(*level.scoreToReach, (std::vector<int>{6000, 8000, 12000}));
}

// A stored 0 counts as not set and shows as 4 or 6, while other values such as 7 and 3 are shown
// as they are.
TEST(EditWinningConditions, ZeroFailCountsShowTheirDefaults) {
    struct Case {
        int hard, normal, shownHard, shownNormal;
    };
    for (const Case& k : {Case{0, 0, 4, 6}, Case{7, 3, 7, 3}}) {
        Data::Level level;
        level.hardToNormalFailCount = k.hard;
        level.normalToEasyFailCount = k.normal;
        EditWinningConditions c;
        ASSERT_TRUE(c.SetConditionsInspector(level));
        EXPECT_EQ(c.hardToNormalFailCount, k.shownHard) << k.hard;
        EXPECT_EQ(c.normalToEasyFailCount, k.shownNormal) << k.normal;
    }
}

// The separate absorber fields become one blocker entry in the order enable, interval, minimum,
// maximum, count: 3, 2, 4 and 1 turn into {true, 3, 2, 4, 1, 0}. What slot 0 held before is
// replaced completely.
TEST(EditWinningConditions, EffectAbsorberMovesIntoBlockerSlotZero) {
    Data::Level level;
    level.effectAbsorberEnable = true;
    level.effectAbsorberGenerateInterval = 3;
    level.effectAbsorberMinNumber = 2;
    level.effectAbsorberMaxNumber = 4;
    level.effectAbsorberGenerateCount = 1;
    level.blockerInfos = std::vector<Data::ImpressionInfo>{{false, 9, 9, 9, 9, 9}, {true, 2, 1, 3, 1, 5}};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    // The list grows from two to four slots; slot 1 keeps its values and the added ones hold
    // defaults.
    ASSERT_EQ(level.blockerInfos->size(), 4u);
    EXPECT_EQ((*level.blockerInfos)[0], (Data::ImpressionInfo{true, 3, 2, 4, 1, 0}));
    EXPECT_EQ((*level.blockerInfos)[1], (Data::ImpressionInfo{true, 2, 1, 3, 1, 5}));
    EXPECT_EQ((*level.blockerInfos)[3], Data::ImpressionInfo{});
    // The inspector's own absorber fields are cleared after the move, so the setting is held in
    // one place only.
    EXPECT_FALSE(c.effectAbsorberEnable);
    EXPECT_EQ(c.effectAbsorberGenerateInterval, 0);

    c.GetConditionsInspector(level);
    // Saving carries the cleared flag to the level, while the interval of 3 stays in slot 0.
    EXPECT_FALSE(level.effectAbsorberEnable);
    EXPECT_EQ((*level.blockerInfos)[0].interval, 3);
}

// The fixed lengths are 15 conversion probabilities, 4 blockers, 14 special pieces and 10 creator
// slots. Short lists are filled with zeros and long ones are cut, already on loading.
TEST(EditWinningConditions, ArraysAreBroughtToTheirFixedLengths) {
    Data::Level level;
    level.randomchangerConvertProbability = std::vector<int>{1, 2, 3, 4, 5};
    level.blockers = std::vector<int>{7};
    level.specialPieces = std::vector<int>(20, 1);
    level.specialCreatorInfos = std::vector<Data::ImpressionInfo>(12, {true, 1, 1, 1, 1, 1});
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    EXPECT_EQ(*level.randomchangerConvertProbability, (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The level and the inspector must agree straight after the load, since both hold the list at
    // its full length.
    EXPECT_EQ(c.randomchangerConvertProbability, *level.randomchangerConvertProbability);
    EXPECT_EQ(*level.blockers, (std::vector<int>{7, 0, 0, 0}));
    EXPECT_EQ(level.specialPieces->size(), 14u);
    EXPECT_EQ(level.specialCreatorInfos->size(), 10u);
    EXPECT_TRUE((*level.specialCreatorInfos)[9].enable);

    // An edit of a creator slot reaches the level, as the shared slots do.
    c.specialCreatorInfos[2].interval = 8;
    c.GetConditionsInspector(level);
    EXPECT_EQ((*level.specialCreatorInfos)[2].interval, 8);
}

// Panel 32 is the one that gives the list a meaning. Without it the load empties the list in the
// level, leaving it present with no values rather than absent.
TEST(EditWinningConditions, SpecificBlockListKeptOnlyWithItsPanel) {
    Data::Level without = LevelWithPanel(0);
    without.specificBlockGenerate = std::vector<int>{3, 4};
    Data::Level with = LevelWithPanel(32);
    with.specificBlockGenerate = std::vector<int>{3, 4};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(without));
    EXPECT_EQ(without.specificBlockGenerate, std::vector<int>{});
    // Loading into the same object again replaces what the first level left there.
    ASSERT_TRUE(c.SetConditionsInspector(with));
    EXPECT_EQ(with.specificBlockGenerate, (std::vector<int>{3, 4}));
    EXPECT_EQ(c.specificBlockGenerate, (std::vector<int>{3, 4}));
    // A level without board data holds no panel, not even index 0, and asking is not an error.
    EXPECT_FALSE(EditWinningConditions::HasPanel(Data::Level{}, 0));
}

TEST(EditWinningConditions, MalformedMissionsAreGrownOrRefused) {
    // A sub-type past its kind's array grows the array.
    Data::Level grows;
    // Sub-type 6 needs seven places, so the array of kind 2 ends at index 6 with the count 3.
    grows.missionDatas = std::vector<MissionData>{{2, 6, 3}};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(grows));
    EXPECT_EQ(c.missionCollectCount[2], (std::vector<int>{0, 0, 0, 0, 0, 0, 3}));

    // A kind outside 0..17 refuses the load before anything changes.
    for (int bad : {18, -1}) {
        // The bad mission comes second, after a good one, so a load that copied while it checked
        // would leave traces. The moves stay at the default 40 instead of 12, and the level gains
        // no blocker list.
        Data::Level refused;
        refused.allowedMoves = 12;
        refused.missionDatas = std::vector<MissionData>{{0, 1, 5}, {bad, 0, 1}};
        EditWinningConditions k;
        std::string error;
        EXPECT_FALSE(k.SetConditionsInspector(refused, &error));
        EXPECT_NE(error.find("missionDatas[1]"), std::string::npos) << error;
        EXPECT_EQ(k.allowedMoves, 40);
        EXPECT_FALSE(refused.blockerInfos.has_value());
    }

    // A short score array is padded with 0; none gets three zeros.
    Data::Level shortScores;
    shortScores.scoreToReach = std::vector<int>{900};
    ASSERT_TRUE(c.SetConditionsInspector(shortScores));
    EXPECT_EQ(*shortScores.scoreToReach, (std::vector<int>{900, 0, 0}));
    EXPECT_EQ(c.scoreMilestone3, 0);
    Data::Level noScores;
    ASSERT_TRUE(c.SetConditionsInspector(noScores));
    EXPECT_EQ(*noScores.scoreToReach, (std::vector<int>{0, 0, 0}));
}

// Unlike the score and blocker lists, a missing probability list is not added to the level on
// loading: the inspector shows the default and the level stays as it was until it is saved.
TEST(EditWinningConditions, ProbabilitiesFromTheLevelOrDefaultsAndWrittenBack) {
    Data::Level level;
    level.hardProbability = std::vector<int>{10, 10, 10, 10, 10, 50};
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    EXPECT_EQ(c.hardProbability, level.hardProbability);
    EXPECT_EQ(c.easyProbability, (std::vector<int>{20, 20, 20, 20, 0, 0}));
    EXPECT_FALSE(level.easyProbability.has_value());  // not changed by the fill
    // After this a level that had no easy list has one, even though nobody edited it.
    c.GetConditionsInspector(level);
    EXPECT_EQ(level.easyProbability, (std::vector<int>{20, 20, 20, 20, 0, 0}));
}

TEST(EditWinningConditions, InspectorRowsEditTheFields) {
    Data::Level level;
    EditWinningConditions c;
    ASSERT_TRUE(c.SetConditionsInspector(level));
    auto rows = c.Rows();
    // Returns a reference into the local list, so the list must not be changed while a row is in
    // use. An unknown label throws, which fails the test instead of editing nothing.
    auto row = [&](const std::string& label) -> EditWinningConditions::Row& {
        for (auto& r : rows)
            if (r.label == label) return r;
        throw std::runtime_error("no row " + label);
    };
    row("allowedMoves").set(25);
    // Setting the count is enough to create the mission {0, 3, 18}; the test does not touch the
    // flag for its kind.
    row("COLLECT_JEWEL[3]").set(18);
    // Setters take a number for switches too, with 1 meaning on.
    row("moveBombEnable").set(1);
    row("potion Cage").set(40);
    EXPECT_TRUE(row("moveBombEnable").isBool);
    c.GetConditionsInspector(level);
    EXPECT_EQ(level.allowedMoves, 25);
    EXPECT_EQ(*level.missionDatas, (std::vector<MissionData>{{0, 3, 18}}));
    EXPECT_TRUE(level.moveBombEnable);
    EXPECT_EQ((*level.randomchangerConvertProbability)[9], 40);
}

// Gives each test its own folder and object. Write has to come before the first call of Preset,
// because a later change of the file is not read.
class PresetFile : public ::testing::Test {
  protected:
    support::TempDir dir{"floe-preset"};
    EditWinningConditions c;
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the path is handed over.
        std::ofstream(dir / "preset.txt") << text;
        c.presetPath = dir / "preset.txt";
    }
};

// The name lists are built from the entries, so the stale list in the file is replaced. The
// entries b and c hold the same values, to show that the first match wins, and {3} must not match
// as a mere beginning of {3, 4}.
TEST_F(PresetFile, ReadOncePreparedAndMatched) {
    Write(R"({"randomchangerConvertProbability":[{"name":"none","prob":[0]},{"name":"lines","prob":[50,50]}],
              "regenPieceConvertProbability":[{"name":"a","prob":[1,2]},{"name":"b","prob":[3,4]},{"name":"c","prob":[3,4]}],
              "specificBlockGenerate":[{"name":"one","prob":[1]}],
              "randomchangerConvertProbabilityNames":["stale"]})");
    const ProbabilityPreset* p = c.Preset();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->randomchangerConvertProbabilityNames, (std::vector<std::string>{"none", "lines"}));
    EXPECT_EQ(p->regenPieceConvertProbabilityNames, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c.GetRegenPieceConvertProbabilityIdx({3, 4}), 1);
    EXPECT_EQ(c.GetRegenPieceConvertProbabilityIdx({3}), -1);
    std::filesystem::remove(dir / "preset.txt");
    EXPECT_EQ(c.Preset(), p);  // read once, then reused

    // Preset gives a pointer to const data, so the indexes are updated on a copy.
    ProbabilityPreset copy = *p;
    c.randomchangerConvertProbability = {50, 50};
    c.specificBlockGenerate = std::vector<int>{9};
    // Starts away from 0, to show that a failed match resets the index rather than leaving it. An
    // index of 0 therefore means either the first entry or no match.
    copy.specificBlockGenerateIdx = 5;
    copy.UpdateIdx(c);
    EXPECT_EQ(copy.randomchangerConvertProbabilityIdx, 1);
    EXPECT_EQ(copy.cavebossAttackProbabilityIdx, 0);
    EXPECT_EQ(copy.specificBlockGenerateIdx, 0);  // no match: 0
}

TEST_F(PresetFile, MissingOrMalformedGivesNoPresetAndAReason) {
    struct Case {
        const char* text;  // none: no file
        const char* reason;
    };
    for (const Case& k : {Case{nullptr, "no preset file"}, Case{"{\"specificBlockGenerate\": [{\"prob\": [1, \"x\"]}]}",
                                                                 "specificBlockGenerate[0].prob[1]"},
                          Case{"null", "holds no preset"}, Case{"{oops", "line 1"}}) {
        // A new object for each case, since the outcome of an earlier read could otherwise be
        // reused.
        EditWinningConditions fresh;
        if (k.text) {
            std::ofstream(dir / "p.txt") << k.text;
            fresh.presetPath = dir / "p.txt";
        } else {
            fresh.presetPath = dir / "absent.txt";
        }
        EXPECT_EQ(fresh.Preset(), nullptr);
        // The reason leads to the spot: the text "x" is the second value of the first entry, hence
        // specificBlockGenerate[0].prob[1], and broken JSON gives its line.
        EXPECT_NE(fresh.PresetError().find(k.reason), std::string::npos) << fresh.PresetError();
        EXPECT_EQ(fresh.GetRegenPieceConvertProbabilityIdx({1}), -1);
    }
}

TEST(EditWinningConditions, ShippedPresetFileReads) {
    // The path is left at its default, so this reads the file the editor itself would use.
    EditWinningConditions c;
    const ProbabilityPreset* p = c.Preset();
    ASSERT_NE(p, nullptr) << c.PresetError();
    EXPECT_FALSE(p->randomchangerConvertProbability.empty());
    EXPECT_FALSE(p->regenPieceConvertProbability.empty());
}

TEST(EditLevelConditions, RequestsReachTheirSubscribersInOrder) {
    EditLevelConditions conditions;
    // The request is not kept for later subscribers: the list at the end holds "saveNew 7" only
    // once.
    conditions.SaveNewLevel(7);  // nobody listens: nothing happens
    std::vector<std::string> heard;
    auto a = conditions.OnSaveNewLevel.Subscribe([&](int i) { heard.push_back("saveNew " + std::to_string(i)); });
    auto b = conditions.OnLevelLoad.Subscribe([&](int i, bool check, bool show) {
        heard.push_back("load " + std::to_string(i) + (check ? " check" : "") + (show ? " show" : ""));
    });
    auto d = conditions.OnSaveLevel.Subscribe([&](int i) { heard.push_back("save " + std::to_string(i)); });
    auto e = conditions.WantRepaint.Subscribe([&] { heard.push_back("repaint"); });
    // Saving as a new level also asks for a load of the same index, with show on and check off,
    // after the save itself. A plain save asks for no load.
    conditions.SaveNewLevel(7);
    conditions.SaveLevel(3);
    conditions.LoadLevel(2, true, false);
    conditions.Repaint();
    EXPECT_EQ(heard, (std::vector<std::string>{"saveNew 7", "load 7 show", "save 3", "load 2 check", "repaint"}));
}

}  // namespace
