/*
 * Runs level sources, dumps and binary assets through LevelCompiler and checks the records that
 * come out and the text of the issues. The fixture writes JSON under its own folder, Load turns it
 * into a CompiledSet, and LevelWriter, Dump and DataBuilder carry the root to bytes and back. The
 * table tests break one thing in a valid root, so a case must yield exactly one issue. BuildAll
 * works on a folder of sets, compares their keys and writes output only if no set has an issue.
 * One test reads the assets folder itself, so editing those levels can fail it.
 */
#include "leveldata/LevelCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "leveldata/DataBuilder.h"
#include "leveldata/LevelJson.h"
#include "leveldata/LevelWriter.h"
#include "support/LevelData.h"

namespace {

namespace fs = std::filesystem;
using engine::json::Json;
using tools::LevelCompiler;

class LevelCompilerTest : public support::LevelDataTest {
  protected:
    // An existing file of that name is replaced, which lets a test rewrite a source or reuse
    // case.json. The argument is joined to dir, while the returned path is the full one that Load
    // takes and issues print.
    fs::path Write(const fs::path& relative, const Json& json) {
        fs::path file = dir.Path() / relative;
        support::WriteFile(file, json.dump(2));
        return file;
    }

    // A set in source form: root.json, a theme folder with theme.json, two episode files and one
    // file per level, as assets/levels holds them.
    fs::path WriteSourceSet(const std::string& set,
                            const std::function<void(int, Json&)>& editLevel = nullptr) {
        // base stays relative because Write puts dir in front itself; only the returned path is
        // joined to dir here.
        const fs::path base = fs::path("levels") / set;
        Write(base / "root.json", Json::parse(R"({"gameData":{"key":"GameData"},"themes":["theme01"]})"));
        Json theme = Json::parse(R"({"key":"Theme_1","id":"theme01","name":"First",
            "levels":["level01.json","level02.json","level03.json"],"episodes":["e1.json","e2.json"]})");
        Write(base / "theme01" / "theme.json", theme);
        // Counts are decimal text and must add up to the levels of the theme: 2 here and 1 in
        // e2.json make the 3 listed in theme.json. Adding a level means raising one of them.
        Write(base / "theme01" / "e1.json", Json::parse(R"({"key":"Episode_1","count":"2"})"));
        Write(base / "theme01" / "e2.json", Json::parse(R"({"key":"Episode_2","Index":1,"count":"1"})"));
        for (int n = 1; n <= 3; ++n) {
            // The second argument ends up as allowedMoves, so the levels have 21, 22 and 23 moves
            // and can be told apart after a round trip.
            Json level = Data::LevelJson::ToJson(*support::MakeLevel("Level_" + std::to_string(n), 20 + n));
            // Authoring shorthand: a parameter object in declared names.
            level["boardDatas"][0]["entityDatas"][1]["param"] = Json::parse(R"({"strength":1,"color":3})");
            // An empty list is not the same as an absent one. Level 2 alone gets it here, so a
            // later check can tell whether both states survive.
            if (n == 2) level["defaultSpawnColumn"] = Json::array();
            // editLevel runs last and can override anything set above. It receives the level
            // number counted from 1, not the list index.
            if (editLevel) editLevel(n, level);
            Write(base / "theme01" / ("level0" + std::to_string(n) + ".json"), level);
        }
        return dir.Path() / base;
    }

    // Flattens the issues to their printed form, so a failed assertion shows what was reported and
    // whole lists can be compared.
    std::vector<std::string> Issues(const tools::CompiledSet& set) {
        std::vector<std::string> texts;
        for (const auto& issue : set.issues) texts.push_back(issue.Text());
        return texts;
    }
};

TEST_F(LevelCompilerTest, SourcesDumpAndCompileBackToTheSameBytes) {
    auto set = LevelCompiler::Load(WriteSourceSet("MASTER"));
    ASSERT_TRUE(set.Ok()) << testing::PrintToString(Issues(set));
    // asset is the reference: sources become records, records become bytes, and the dump of those
    // bytes must compile to the same bytes again.
    const std::string asset = LevelWriter::Write(*set.root);

    const std::string dump = LevelCompiler::Dump(std::vector<uint8_t>(asset.begin(), asset.end()));
    // The parameter was authored as an object with strength 1 and color 3; the dump must show it
    // as a string. The search text has no space after the colon, so it depends on the layout of
    // the dump too.
    EXPECT_NE(dump.find(R"("param":"{\"s\":1,\"c\":3}")"), std::string::npos) << "written in short names";
    EXPECT_NE(dump.find(R"("defaultSpawnColumn": [])"), std::string::npos) << "present but empty survives";
    support::WriteFile(dir.Path() / "dump.json", dump);

    auto again = LevelCompiler::Load(dir.Path() / "dump.json");
    ASSERT_TRUE(again.Ok()) << testing::PrintToString(Issues(again));
    EXPECT_EQ(LevelWriter::Write(*again.root), asset);

    // These checks look at the records of the first load: unset on level 1, set but empty on level
    // 2, and 20 + 3 moves on level 3.
    const auto& levels = *(*set.root->themes)[0]->levels;
    EXPECT_FALSE(levels[0]->defaultSpawnColumn.has_value());
    EXPECT_TRUE(levels[1]->defaultSpawnColumn.has_value());
    EXPECT_EQ(levels[2]->allowedMoves, 23);
}

TEST_F(LevelCompilerTest, ForeignAssetsGiveTheSameRecordsNotTheSameBytes) {
    // Unknown fields and repeated int arrays: the dump keeps the records, the compile writes them packed.
    std::string asset = LevelWriter::Write(*support::MakeRoot({1}));
    // The tag is a varint: 0x98 gives 24 and 0x06 adds 6 * 128 = 768, together 792 = 99 * 8 with
    // wire type 0. The explicit length takes exactly these three bytes.
    asset += std::string("\x98\x06\x07", 3);  // field 99, varint 7: unknown to the root
    // The reader drops the unknown field, so writing root again yields the form against which the
    // dump's result is compared.
    auto root = DataBuilder::ReadRoot(std::vector<uint8_t>(asset.begin(), asset.end()));
    support::WriteFile(dir.Path() / "dump.json",
                       LevelCompiler::Dump(std::vector<uint8_t>(asset.begin(), asset.end())));
    auto again = LevelCompiler::Load(dir.Path() / "dump.json");
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(LevelWriter::Write(*again.root), LevelWriter::Write(*root));
    // The three appended bytes are gone after the round trip; equality here would mean that the
    // unknown field had been carried along.
    EXPECT_NE(LevelWriter::Write(*again.root), asset);
}

// One deliberate change and the message it must cause. Both table tests share it. The functions
// capture helpers of the test body by reference, so a case may not outlive that test.
struct ErrorCase {
    const char* name;
    std::function<void(Json&)> edit;  // on the dump-form root
    std::string expected;             // after "<file>: "
};

TEST_F(LevelCompilerTest, EachErrorNamesFileLevelAndMember) {
    // The explicit Json& return type makes edits land in the root handed to the case. With a
    // deduced type the lambda would return a copy, and no issue would appear.
    auto level0 = [](Json& j) -> Json& { return j["themes"][0]["levels"][0]; };
    // The keys in the expected texts come from support::MakeRoot({2}): Theme_0 with 2 levels, the
    // first being Level_0_0, and Episode_0. Changing how it names or fills its records changes
    // these texts.
    const std::vector<ErrorCase> cases = {
        {"scores",
         [&](Json& j) {
             level0(j)["scoreToReach"] = {1, 2};
         },
         R"(level "Level_0_0": scoreToReach: 2 values, 3 expected)"},
        {"scores fall",
         [&](Json& j) {
             // Three values satisfy the length check, so only the order is reported.
             level0(j)["scoreToReach"] = {3, 2, 1};
         },
         R"(level "Level_0_0": scoreToReach: scores must rise from one star to three)"},
        {"weights",
         [&](Json& j) {
             level0(j)["easyProbability"] = {1, 1, 1, 1, 1};
         },
         R"(level "Level_0_0": easyProbability: 5 values, 6 expected)"},
        {"zero weights", [&](Json& j) { level0(j)["hardProbability"] = {0, 0, 0, 0, 0, 0}; },
         R"(level "Level_0_0": hardProbability: all colour weights are 0)"},
        {"board size", [&](Json& j) { level0(j)["boardDatas"].erase(0); },
         R"(level "Level_0_0": boardDatas: 80 cells, 81 expected)"},
        {"no floor", [&](Json& j) { level0(j)["boardDatas"][5]["entityDatas"].erase(0); },
         R"(level "Level_0_0": boardDatas[5].entityDatas: no PANEL entry (layer 0))"},
        {"piece type", [&](Json& j) { level0(j)["boardDatas"][0]["entityDatas"][1]["index"] = 99; },
         R"(level "Level_0_0": boardDatas[0].entityDatas[1].index: unknown piece type 99)"},
        {"layer", [&](Json& j) { level0(j)["boardDatas"][0]["entityDatas"][1]["layer"] = 6; },
         R"(level "Level_0_0": boardDatas[0].entityDatas[1].layer: unknown layer 6)"},
        {"param", [&](Json& j) { level0(j)["boardDatas"][3]["entityDatas"][0]["param"] = "{"; },
         R"(level "Level_0_0": boardDatas[3].entityDatas[0].param: not a parameter object: {)"},
        {"colour", [&](Json& j) { level0(j)["boardDatas"][3]["entityDatas"][0]["param"] = R"({"c":7})"; },
         R"(level "Level_0_0": boardDatas[3].entityDatas[0].param: colour 7 out of 0..6)"},
        {"pairs",
         [&](Json& j) {
             level0(j)["sinkerGoal"] = {1, 2, 3};
         },
         R"(level "Level_0_0": sinkerGoal: holds an odd number of values; x, y pairs expected)"},
        {"columns",
         [&](Json& j) {
             // Column 0 is in range and 9 is just past the last one, so the message points at
             // index 1, the second value.
             level0(j)["defaultSpawnColumn"] = {0, 9};
         },
         R"(level "Level_0_0": defaultSpawnColumn[1]: column out of 0..8)"},
        {"dispenser setting",
         [&](Json& j) {
             // For this panel c is a dispenser setting, counted from 1 into specialCreatorInfos.
             // With one info the range is 1..1, and 2 is refused.
             level0(j)["boardDatas"][3]["entityDatas"][0] = {
                 {"layer", 0}, {"index", 4}, {"param", R"({"c":2})"}};
             // The outer braces hold the list, the next ones the object and the inner ones its
             // member, which gives one info.
             level0(j)["specialCreatorInfos"] = Json::array({{{"spawnType", 3}}});
         },
         R"(level "Level_0_0": boardDatas[3].entityDatas[0].param: dispenser setting 2 out of 1..1 )"
         "(specialCreatorInfos)"},
        {"preset dispenser without a setting",
         [&](Json& j) {
             // Without c the setting stays 0, and without specialCreatorInfos the range is 1..0,
             // which is empty, so no setting could be accepted.
             level0(j)["prePieceDatas"] = Json::array({{{"param", R"({"i":1,"x":3})"}}});
         },
         R"(level "Level_0_0": prePieceDatas[0].param: dispenser setting 0 out of 1..0 (specialCreatorInfos))"},
        {"dispenser type",
         [&](Json& j) {
             level0(j)["specialCreatorInfos"] = Json::array({{{"spawnType", 5}}});
         },
         R"(level "Level_0_0": specialCreatorInfos[0].spawnType: piece type 5 is not one a dispenser releases)"},
        {"goal kind", [&](Json& j) { level0(j)["missionDatas"][0]["missionIndex"] = 18; },
         R"(level "Level_0_0": missionDatas[0].missionIndex: unknown goal kind 18)"},
        {"treasure sort",
         [&](Json& j) {
             // For goal kind 2 missionType is read as a treasure sort, and 4 is one past the end
             // of 0..3.
             level0(j)["missionDatas"][0] = {{"missionIndex", 2}, {"missionType", 4}, {"missionCount", 1}};
         },
         R"(level "Level_0_0": missionDatas[0].missionType: treasure sort out of 0..3)"},
        {"no goal", [&](Json& j) { level0(j).erase("missionDatas"); },
         R"(level "Level_0_0": missionDatas: a level needs at least one goal)"},
        {"moves", [&](Json& j) { level0(j).erase("allowedMoves"); },
         R"(level "Level_0_0": allowedMoves: must be above 0)"},
        {"level key", [&](Json& j) { j["themes"][0]["levels"][1].erase("key"); },
         R"(level #2 of theme "Theme_0": key: missing; progress is stored under it)"},
        {"duplicate key", [&](Json& j) { j["themes"][0]["levels"][1]["key"] = "Theme_0"; },
         R"(level "Theme_0": key: "Theme_0" is already the key of themes[0])"},
        {"typo", [&](Json& j) { level0(j)["allowedMove"] = 3; },
         R"(level "Level_0_0": allowedMove: unknown member of Data.Level)"},
        {"type", [&](Json& j) { level0(j)["allowedMoves"] = "20"; },
         R"(level "Level_0_0": allowedMoves: expected a 32-bit integer, found "20")"},
        {"param member",
         [&](Json& j) {
             // The declared name is color, so colour is refused. Because the parameter is an
             // object, the path in the message goes one step further, into the member; a parameter
             // given as text is reported at param.
             level0(j)["boardDatas"][0]["entityDatas"][0]["param"] = {{"colour", 1}};
         },
         R"(level "Level_0_0": boardDatas[0].entityDatas[0].param.colour: unknown parameter member)"},
        {"episode sum", [&](Json& j) { j["themes"][0]["episodes"][0]["count"] = "1"; },
         R"(theme "Theme_0": episodes: episode counts add up to 1, the theme has 2 levels)"},
        {"episode count", [&](Json& j) { j["themes"][0]["episodes"][0]["count"] = "two"; },
         R"(episode "Episode_0": count: not decimal text: two)"},
        {"game data", [&](Json& j) { j["gameData"].erase("key"); },
         R"(gameData.key: missing; progress is stored under it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps one edit from leaking into the next.
        Json root = Data::LevelJson::ToJson(*support::MakeRoot({2}));
        c.edit(root);
        // The dump form is a single file, so Load gets a file path here, whereas source sets are
        // loaded by their folder.
        const fs::path file = Write("case.json", root);
        auto set = LevelCompiler::Load(file);
        // A follow-up message caused by the same edit fails the case as well. The assertion also
        // guards the index below, and it ends the whole test at the first case that misses.
        ASSERT_EQ(set.issues.size(), 1u) << testing::PrintToString(Issues(set));
        EXPECT_EQ(set.issues[0].Text(), file.string() + ": " + c.expected);
    }
}

TEST_F(LevelCompilerTest, ErrorsInLevelFilesNameThatFile) {
    const fs::path base = WriteSourceSet("MASTER", [](int n, Json& level) {
        if (n == 3) level["scoreToReach"] = {5};
    });
    auto set = LevelCompiler::Load(base);
    // In source form the issue carries the level's own file, not root.json or theme.json, so an
    // author is led straight to the file to edit.
    ASSERT_EQ(Issues(set),
              (std::vector<std::string>{(base / "theme01" / "level03.json").string() +
                                        R"(: level "Level_3": scoreToReach: 1 values, 3 expected)"}));

    // level03.json still has its single score, yet one issue is expected: with an unreadable file
    // the score is not reported. The issue is charged to theme.json, which refers to the file.
    fs::remove(base / "theme01" / "e2.json");
    set = LevelCompiler::Load(base);
    ASSERT_EQ(set.issues.size(), 1u);
    EXPECT_EQ(set.issues[0].file, (base / "theme01" / "theme.json").string());
    EXPECT_NE(set.issues[0].message.find("e2.json cannot be read"), std::string::npos);

    // The text is 8 characters long and stops before the value, so the parser reports the end at
    // column 9.
    support::WriteFile(base / "theme01" / "e2.json", "{\"key\": ");
    set = LevelCompiler::Load(base);
    ASSERT_EQ(set.issues.size(), 1u);
    EXPECT_NE(set.issues[0].message.find("e2.json is not valid JSON: line 1, column 9"), std::string::npos)
        << set.issues[0].Text();
}

TEST_F(LevelCompilerTest, SetsMustKeyTheSameLevelsAlike) {
    WriteSourceSet("MASTER");
    // B keeps the keys of MASTER and differs in moves alone, which is allowed: play values may
    // vary between sets, keys may not.
    WriteSourceSet("B", [](int n, Json& level) {
        level["allowedMoves"] = 30;
        (void)n;
    });
    auto out = dir.Path() / "out";
    EXPECT_TRUE(LevelCompiler::BuildAll(dir.Path() / "levels", out).empty());
    for (const char* name : {"Data.Root.bin", "Data.Root.MASTER.bin", "Data.Root.B.bin"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    // The file without a set name holds the same bytes as the MASTER file.
    EXPECT_EQ(support::ReadFile(out / "Data.Root.bin"), support::ReadFile(out / "Data.Root.MASTER.bin"));
    EXPECT_NE(support::ReadFile(out / "Data.Root.B.bin"), support::ReadFile(out / "Data.Root.MASTER.bin"));

    // The files of B are written anew, so the 30 moves are gone. The keys stay unique inside B,
    // being Level_9, Level_2 and Level_1, so the complaints must come from the comparison with
    // MASTER.
    WriteSourceSet("B", [](int n, Json& level) {
        if (n == 1) level["key"] = "Level_9";
        if (n == 3) level["key"] = "Level_1";
    });
    // Output of the successful build has to go first, or the final check would find the old file.
    fs::remove_all(out);
    auto issues = LevelCompiler::BuildAll(dir.Path() / "levels", out);
    const std::string b = (dir.Path() / "levels" / "B" / "theme01").string();
    ASSERT_EQ(issues.size(), 3u) << issues[0].Text() << "\n" << issues[1].Text() << "\n" << issues[3].Text();
    // Records are paired by position: level01.json of B stands against level01.json of MASTER,
    // whose key is Level_1.
    EXPECT_EQ(issues[0].Text(),
              b + R"(/level01.json: level "Level_9": key: "Level_9" differs from "Level_1" of )"
                  "the same record in set MASTER; progress is keyed by it");
    // The key is also followed to the place where MASTER uses it: Level_1 belongs to level01.json
    // there, but to level03.json in B.
    EXPECT_EQ(issues[2].Text(),
              b + R"(/level03.json: level "Level_1": key: "Level_1" names )"
                  "theme01/level01.json in set MASTER; one key must name one record in every set");
    EXPECT_FALSE(fs::exists(out / "Data.Root.MASTER.bin")) << "nothing is written while a set has an issue";
}

TEST_F(LevelCompilerTest, ShippedSetsBuildWithTheFirstTheme) {
    auto out = dir.Path() / "out";
    // An issue in the shipped sources fails the test here with its first message, before the finer
    // checks read the written files.
    auto issues = LevelCompiler::BuildAll(fs::path(FLOE_ASSETS_DIR) / "levels", out);
    ASSERT_TRUE(issues.empty()) << issues[0].Text();
    const std::string masterBytes = support::ReadFile(out / "Data.Root.MASTER.bin");
    auto master = DataBuilder::ReadRoot(std::vector<uint8_t>(masterBytes.begin(), masterBytes.end()));
    const std::string bBytes = support::ReadFile(out / "Data.Root.B.bin");
    auto b = DataBuilder::ReadRoot(std::vector<uint8_t>(bBytes.begin(), bBytes.end()));
    ASSERT_GE(master->ThemeCount(), 1);
    const Data::Theme& first = *(*master->themes)[0];
    // Twenty plain levels, then six that teach the line, bomb and X pieces, then four the rainbow.
    ASSERT_GE(first.LevelCount(), 30);
    ASSERT_EQ(b->TotalLevelCount(), master->TotalLevelCount());
    // normal, horizontal, vertical, bomb, X, rainbow
    const std::set<int> pieceKinds = {0, 1, 2, 3, 5, 4};
    // line, line+line, line+bomb, bomb, bomb+bomb; line+rainbow, bomb+rainbow, rainbow, rainbow+rainbow
    const std::set<int> specialGoals = {0, 1, 2, 4, 5, 3, 6, 7, 8};
    const std::set<int> creatorPanels = {3, 4};  // creator, dispenser
    // i counts from 0, one less than the level number, so i == 4 is level 5. The key comparison
    // comes before the skip and so covers the whole first theme.
    for (int i = 0; i < first.LevelCount(); ++i) {
        const Data::Level& level = *(*first.levels)[i];
        const Data::Level& levelB = *(*(*b->themes)[0]->levels)[i];
        EXPECT_EQ(level.key, levelB.key);
        // The obstacle levels after the first 33 (plain, special pieces, rainbows, dispensers) have
        // only levelc's checks, and so have the two lesson levels that bring an obstacle early:
        // glass on level 5 and the first ice pop on level 13.
        if (i >= 33 || i == 4 || i == 12) continue;
        // Ordinary pieces and those special pieces, and goals that need no obstacle: collect a
        // colour or a special piece, reach a score.
        bool special = false;
        for (const auto& cell : *level.boardDatas)
            for (const auto& entity : *cell.entityDatas) {
                // Layer 0 may hold panel 0 or 1 or one of creatorPanels. An entry elsewhere must
                // lie on layer 4 and be a listed piece, so an entry on layer 1 or 3 fails here.
                EXPECT_TRUE(entity.layer == 0 ? entity.index <= 1 || creatorPanels.count(entity.index)
                                              : entity.layer == 4 && pieceKinds.count(entity.index))
                    << *level.key;
                // Index 0 is the normal piece, so any other piece on the board marks the level as
                // one with special pieces.
                special = special || (entity.layer == 4 && entity.index != 0);
            }
        for (const auto& goal : *level.missionDatas) {
            EXPECT_TRUE(goal.missionIndex == 0 || goal.missionIndex == 1 || goal.missionIndex == 11 ||
                        goal.missionIndex == 17)
                << *level.key;
            if (goal.missionIndex == 1) {
                EXPECT_TRUE(specialGoals.count(goal.missionType)) << *level.key;
                // A goal alone is enough to mark the level, even if no special piece lies on its
                // board at the start.
                special = true;
            }
        }
        if (i < 20) {
            // Level 3's lesson ends on a line piece of its own, set off with the bomb it makes.
            EXPECT_EQ(special, i == 2) << *level.key;
            // Only levels 21 to 33 go on to the colour and move checks.
            continue;
        }
        // The special-piece levels draw five colours in every mode: with four, cascades run so long
        // that the level clears itself.
        for (const auto* weights :
             {&level.easyProbability, &level.normalProbability, &level.hardProbability,
              &levelB.easyProbability, &levelB.normalProbability, &levelB.hardProbability})
            EXPECT_EQ(std::count_if((*weights)->begin(), (*weights)->end(), [](int w) { return w > 0; }), 5)
                << *level.key;
        EXPECT_NE(level.allowedMoves, levelB.allowedMoves) << *level.key;
    }
}

// Structures over several cells are refused at the cell they would break, with the reason.
TEST_F(LevelCompilerTest, StructureChecksNameCellAndReason) {
    // The entries of cell x + 9y (boardDatas run from the top row); on row 4 entry and cell agree.
    auto entries = [](Json& j, int cell) -> Json& {
        // The row is flipped and the column kept: cell 28 is (1, 3), so its entries are at (8 - 3)
        // * 9 + 1 = 46.
        return j["themes"][0]["levels"][0]["boardDatas"][(8 - cell / 9) * 9 + cell % 9]["entityDatas"];
    };
    // info is JSON text stored inside a parameter that is JSON text too. Json(info).dump() adds
    // the quotes and escapes; pasting it raw would nest an object instead of a string.
    auto belt = [](const char* info) { return Json{{"layer", 1}, {"index", 0}, {"param", std::string(R"({"s":-1,"c":-1,"p":)") + Json(info).dump() + "}"}}; };
    auto piece = [](int index, const char* info) {
        std::string param = R"({"s":1,"c":1)";
        // A null info leaves p out, as the trailer goals below do.
        if (info) param += std::string(R"(,"p":)") + Json(info).dump();
        return Json{{"layer", 4}, {"index", index}, {"startPiece", true}, {"param", param + "}"}};
    };
    auto panel = [](int index, const std::string& info) {
        return Json{{"layer", 0}, {"index", index}, {"param", R"({"s":3,"c":1,"p":)" + Json(info).dump() + "}"}};
    };
    // The number appended in a case is the entry's index in the cell: 0 the panel, 1 the piece, 2
    // an entry pushed behind them.
    const std::string at = R"(level "Level_0_0": boardDatas[40].entityDatas)";
    // The right neighbour of a cell is 1 higher and the one above 9 higher, so the 2 x 2 square
    // from cell 40 is 40, 41, 49, 50.
    const std::vector<ErrorCase> cases = {
        {"belt side", [&](Json& j) { entries(j, 40).push_back(belt(R"({"t":0,"i":5,"o":2,"it":0,"pi":0})")); },
         at + "[2]: cell 40 (4, 4): belt entry side (i) out of 0..3"},
        {"belt role", [&](Json& j) { entries(j, 40).push_back(belt(R"({"t":3,"i":0,"o":2,"it":0,"pi":0})")); },
         at + "[2]: cell 40 (4, 4): belt role (t) out of 0..2"},
        {"plate quarter", [&](Json& j) { entries(j, 40).push_back(belt(R"({"t":1,"i":2,"o":3,"it":1,"pi":0})")); },
         at + "[2]: cell 40 (4, 4): a plate missing its quarter at cell 41 (5, 4)"},
        {"short road",
         [&](Json& j) {
             // The goal stands at the road's end, so length is the one rule broken.
             entries(j, 40)[1] = piece(50, R"({"i":[41]})");
             entries(j, 41)[1] = piece(51, nullptr);
         },
         at + "[1]: cell 40 (4, 4): a trailer road needs at least two cells"},
        {"road jumps",
         [&](Json& j) {
             // Going from 41 to 43 skips 42. A goal waits at 43, which keeps the road's end from
             // causing a message of its own.
             entries(j, 40)[1] = piece(50, R"({"i":[41,43]})");
             entries(j, 43)[1] = piece(51, nullptr);
         },
         at + "[1]: cell 40 (4, 4): road cell 43 is not next to 41"},
        {"road off the board",
         [&](Json& j) { entries(j, 40)[1] = piece(50, R"({"i":[41,90]})"); },
         at + "[1]: cell 40 (4, 4): road cell 90 out of 0..80"},
        {"road without goal",
         [&](Json& j) { entries(j, 40)[1] = piece(50, R"({"i":[41,42]})"); },
         at + "[1]: cell 40 (4, 4): the road ends at cell 42 (6, 4), which holds no trailer goal (51)"},
        {"goal without road", [&](Json& j) { entries(j, 40)[1] = piece(51, nullptr); },
         R"(level "Level_0_0": boardDatas[40]: cell 40 (4, 4): a trailer goal that no trailer road ends at)"},
        {"burst cake quarter",
         [&](Json& j) { entries(j, 40)[0] = panel(22, R"({"t":"LB","gi":[40,41,49,50]})"); },
         at + "[0]: cell 40 (4, 4): a burst cake missing its quarter at cell 41 (5, 4)"},
        {"burst cake square",
         [&](Json& j) { entries(j, 40)[0] = panel(22, R"({"t":"LB","gi":[40,41,42,43]})"); },
         at + "[0]: cell 40 (4, 4): group [40,41,42,43] is not a 2 x 2 square [k, k+1, k+9, k+10]"},
        {"fountain quarter", [&](Json& j) { entries(j, 40)[0] = panel(33, R"({"i":1})"); },
         at + "[0]: cell 40 (4, 4): a fountain missing its quarter at cell 39 (3, 4)"},
        {"portal pair",
         [&](Json& j) {
             // pt 1 is an entrance and pt 2 an exit; the two are matched through pi, and this
             // board has no exit 3.
             entries(j, 40).push_back(Json{{"layer", 3}, {"index", 0}, {"param", R"({"s":-1,"c":-1,"pt":1,"pi":3})"}});
         },
         R"(level "Level_0_0": boardDatas[40]: cell 40 (4, 4): portal entrance 3 has no exit of that number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json root = Data::LevelJson::ToJson(*support::MakeRoot({2}));
        c.edit(root);
        const fs::path file = Write("case.json", root);
        auto set = LevelCompiler::Load(file);
        // A lone quarter of a burst cake lacks its partners at 41, 49 and 50, but a single issue
        // is expected, for the first of them.
        ASSERT_EQ(set.issues.size(), 1u) << testing::PrintToString(Issues(set));
        EXPECT_EQ(set.issues[0].Text(), file.string() + ": " + c.expected);
    }
    // Whole structures pass: a burst cake, a fountain, a plate, a trailer with its goal, a portal pair.
    Json root = Data::LevelJson::ToJson(*support::MakeRoot({2}));
    // Cells and corners run in step: LB goes to 40, RB to 41, LU to 49 and RU to 50. All four
    // carry the same group list.
    const int cake[] = {40, 41, 49, 50};
    const char* corners[] = {"LB", "RB", "LU", "RU"};
    for (int q = 0; q < 4; ++q)
        entries(root, cake[q])[0] = panel(22, std::string(R"({"t":")") + corners[q] + R"(","gi":[40,41,49,50]})");
    // The road runs from 36 to its right neighbour 37 and then down to 28 = 37 - 9, where the goal
    // stands. That covers a turn and the shortest road allowed.
    entries(root, 36)[1] = piece(50, R"({"i":[37,28]})");
    entries(root, 28)[1] = piece(51, nullptr);
    // Entrance and exit share number 2 and need not touch: they lie on cells 30 and 32.
    entries(root, 30).push_back(Json{{"layer", 3}, {"index", 0}, {"param", R"({"s":-1,"c":-1,"pt":1,"pi":2})"}});
    entries(root, 32).push_back(Json{{"layer", 3}, {"index", 0}, {"param", R"({"s":-1,"c":-1,"pt":2,"pi":2})"}});
    auto set = LevelCompiler::Load(Write("whole.json", root));
    EXPECT_TRUE(set.issues.empty()) << testing::PrintToString(Issues(set));
}

}  // namespace
