// The level sources the editor edits, in a copy of the shipped sets: loading, checked saves that
// write nothing on failure, save-new, and every shipped level through the cell records and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LevelSourceIO.h"
#include "engine/core/Json.h"
#include "leveldata/DataBuilder.h"
#include "leveldata/ExtraData.h"
#include "leveldata/LevelCompiler.h"
#include "leveldata/LevelJson.h"
#include "leveldata/Theme.h"
#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// This names the real asset tree, so tests copy it into a temporary directory and write to the
// copy.
const fs::path kShipped = fs::path(FLOE_ASSETS_DIR) / "levels";

// Binary mode keeps line endings as they are, so comparing two results compares the files byte for
// byte. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped sets to save into, with its assets built beside them.
struct SourcesFixture : ::testing::Test {
    // The directory must be declared before levels, because members are initialised in declaration
    // order and levels is built from it.
    support::TempDir dir{"floe-editor"};
    fs::path levels = dir / "levels";

    void SetUp() override {
        fs::copy(kShipped, levels, fs::copy_options::recursive);
        // BuildAll returns its problems as a list, so an empty list means success. The same folder
        // is source and output, which puts the binary assets where Asset() looks for them.
        ASSERT_TRUE(tools::LevelCompiler::BuildAll(levels, levels).empty());
    }
    // Each call makes a new object, so what one call saved reaches the next through the files on
    // disk and not through state kept in the object.
    LevelSourceIO Io() const { return LevelSourceIO(levels, "MASTER", levels); }
    fs::path Asset() const { return levels / "Data.Root.MASTER.bin"; }
};

// What the board reads of an entry, by layer: the rest of a parameter is not read.
std::string GameView(const Data::EntityData& e) {
    // An entry without a parameter is parsed as an empty object, so it compares equal to one that
    // spells out the default values.
    const std::string param = e.param.value_or("{}");
    const auto portal = ExtraDataWithPortal::Parse(param);
    const auto timed = ExtraDataWithFallbackTime::Parse(param);
    const std::string info = portal.info.value_or("");
    switch (e.layer) {
        case 0:
            return "panel " + std::to_string(e.index) + " s" + std::to_string(portal.strength) + " c" +
                   std::to_string(portal.color) + " " + info;
        case 1:
            return "conveyor " + info;
        case 2:
            return "shade s" + std::to_string(portal.strength);
        case 3:
            return "portal " + std::to_string(portal.portalType) + "/" + std::to_string(portal.portalIndex);
        case 4:
            // The fallback time is compared for piece index 14 alone. On another piece a
            // difference in that field would not show up in the text.
            return "piece " + std::to_string(e.index) + (e.startPiece ? " start" : " drop") + " s" +
                   std::to_string(portal.strength) + " c" + std::to_string(portal.color) + " " + info +
                   (e.index == 14 ? " f" + std::to_string(timed.fallbackTime) : "");
        default:
            return "cage " + std::to_string(e.index) + " s" + std::to_string(portal.strength);
    }
}

// Describes the entries of one cell as a sorted list, so two cells compare equal when they hold
// the same entries in a different order. With dropStrayPieces set, a layer 4 entry is left out
// when the cell's panel holds no piece, which is what the trip through the cell records does to
// it.
std::vector<std::string> GameViews(const Data::BoardData& cell, bool dropStrayPieces) {
    std::vector<std::string> out;
    if (!cell.entityDatas) return out;
    // The panel is looked up in a pass of its own because its entry may come after the piece's. A
    // cell without a layer 0 entry counts as panel 0, and if there are several the last one
    // decides.
    int panel = 0;
    for (const auto& e : *cell.entityDatas)
        if (e.layer == 0) panel = e.index;
    for (const auto& e : *cell.entityDatas)
        if (!(dropStrayPieces && e.layer == 4 && !LECellState::PanelHoldsPiece(panel))) out.push_back(GameView(e));
    std::sort(out.begin(), out.end());
    return out;
}

// The level as JSON without its board, for the fields outside the cells.
engine::json::Json WithoutBoard(const Data::Level& level) {
    auto json = Data::LevelJson::ToJson(level);
    json.erase("boardDatas");
    return json;
}

// Load takes a zero-based index while files and keys count from one: index 0 is level01.json with
// key Level_0001. With 89 levels the last valid index is 88, so Load(89) must fail. A missing
// directory must also come back as a failed result.
TEST_F(SourcesFixture, LoadsALevelOfTheFirstTheme) {
    const auto loaded = Io().Load(0);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.level->key, "Level_0001");
    EXPECT_EQ(loaded.file.filename(), "level01.json");
    EXPECT_EQ(loaded.count, 89);
    // Drawn belts come expanded into the cells' entries.
    const auto belts = Io().Load(74);
    ASSERT_TRUE(belts.Ok()) << belts.error;
    // The comparison adds 1 for each layer 1 entry, the layer GameView calls a conveyor.
    int conveyors = 0;
    for (const auto& cell : *belts.level->boardDatas)
        for (const auto& e : *cell.entityDatas) conveyors += e.layer == 1;
    EXPECT_GT(conveyors, 20);
    EXPECT_FALSE(Io().Load(89).Ok());
    EXPECT_FALSE(LevelSourceIO(dir / "none", "MASTER", dir / "none").Load(0).Ok());
}

TEST_F(SourcesFixture, SaveWritesTheSourceAndRebuildsTheAssets) {
    auto loaded = Io().Load(0);
    ASSERT_TRUE(loaded.Ok());
    auto cells = LEHelper::ReadBoard(*loaded.level, loaded.error);
    ASSERT_TRUE(cells);
    // Cells and board entries number their rows from opposite ends. Cell k of row 0 is entry (8 -
    // 0) * 9 + k, so cells 0, 1 and 2 are the entries 72, 73 and 74 checked further down.
    for (int k : {0, 1, 2}) {
        (*cells)[static_cast<size_t>(k)].panelIndex = 1;
        (*cells)[static_cast<size_t>(k)].pStrength = 0;
    }
    LEHelper::WriteBoard(*cells, *loaded.level);
    const auto errors = Io().Save(0, *loaded.level);
    ASSERT_TRUE(errors.empty()) << errors.front();

    // The source: declared names, a cell a line, the file's member order kept.
    const std::string text = Read(loaded.file);
    // Offset 4 is where the first member starts after an opening brace, a newline and two spaces,
    // so this also proves that the key is still the first member.
    EXPECT_EQ(text.find("\"key\": \"Level_0001\""), 4u) << text.substr(0, 80);
    EXPECT_NE(text.find(R"({"entityDatas": [{"layer": 0, "index": 1, "param": {"strength": 0, "color": 0}}]},)"),
              std::string::npos)
        << text.substr(text.size() - 900);
    // The asset holds EMPTY panels at entries 72..74.
    std::ifstream in(Asset(), std::ios::binary);
    // Reading the asset back from disk proves that Save rebuilt it, since SetUp had built it from
    // the unedited level.
    const auto root = DataBuilder::ReadRoot(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    const auto& level = *(*(*root->themes)[0]->levels)[0];
    for (int entry : {72, 73, 74}) EXPECT_EQ((*(*level.boardDatas)[static_cast<size_t>(entry)].entityDatas)[0].index, 1);
    // Entry 75 is the neighbour that was not edited. It must still be panel 0, which shows that
    // the edit did not spill over.
    EXPECT_EQ((*(*level.boardDatas)[75].entityDatas)[0].index, 0);
}

// Goes through the same read, write and save steps as an edit but changes no cell. The bytes must
// match, so saving a level nobody touched leaves no difference in its source file.
TEST_F(SourcesFixture, AnUneditedLevelSavesAsItWasWritten) {
    const std::string before = Read(levels / "MASTER/theme01/level01.json");
    auto loaded = Io().Load(0);
    ASSERT_TRUE(loaded.Ok());
    auto cells = LEHelper::ReadBoard(*loaded.level, loaded.error);
    ASSERT_TRUE(cells);
    LEHelper::WriteBoard(*cells, *loaded.level);
    const auto errors = Io().Save(0, *loaded.level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Read(levels / "MASTER/theme01/level01.json"), before);
}

TEST_F(SourcesFixture, AFailedCheckWritesNothing) {
    // Both files are read before the edit, as the test has to show that neither the source nor the
    // built asset changed.
    const std::string before = Read(levels / "MASTER/theme01/level75.json");
    const std::string asset = Read(Asset());
    auto loaded = Io().Load(74);
    ASSERT_TRUE(loaded.Ok());
    auto cells = LEHelper::ReadBoard(*loaded.level, loaded.error);
    ASSERT_TRUE(cells);
    // A trailer whose road jumps, and a portal entrance without an exit.
    (*cells)[40].pieceIndex = 50;
    (*cells)[40].pieceInfo = R"({"i":[41,60]})";
    (*cells)[30].portalType = 1;
    (*cells)[30].portalIndex = 9;
    LEHelper::WriteBoard(*cells, *loaded.level);
    const auto errors = Io().Save(74, *loaded.level);
    // Both faults must be reported by one call, so checking may not stop at the first. The bound
    // is a minimum because one bad cell may give more than one message.
    ASSERT_GE(errors.size(), 2u);
    // The messages are joined so that the searches below do not depend on their order. Positions
    // follow from nine cells a row: 40 = 4 * 9 + 4 and 30 = 3 * 9 + 3. The bad road goes from 41,
    // at (4, 5), to 60, at (6, 6), which are not neighbours.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("cell 40 (4, 4)"), std::string::npos) << all;
    EXPECT_NE(all.find("cell 30 (3, 3)"), std::string::npos) << all;
    EXPECT_EQ(Read(levels / "MASTER/theme01/level75.json"), before);
    EXPECT_EQ(Read(Asset()), asset);
}

TEST_F(SourcesFixture, AFailedWriteLeavesFileAndAssetAsTheyWere) {
    auto loaded = Io().Load(0);
    ASSERT_TRUE(loaded.Ok());
    (*(*loaded.level->boardDatas)[72].entityDatas)[0].index = 1;
    // Taken after the level was changed in memory but before Save, so this is the text on disk
    // that a failed save has to leave in place.
    const std::string before = Read(loaded.file);
    const std::string asset = Read(Asset());
    // The source's temporary file cannot be made.
    fs::create_directory(loaded.file.string() + ".tmp");
    // A directory already has the name of the temporary file, so opening that file for writing
    // fails.
    EXPECT_FALSE(Io().Save(0, *loaded.level).empty());
    EXPECT_EQ(Read(loaded.file), before);
    EXPECT_EQ(Read(Asset()), asset);
    // The first obstacle has to go, or the second save would fail at the source again and never
    // reach the assets.
    fs::remove(loaded.file.string() + ".tmp");
    // An asset cannot be replaced: the source goes back as it was.
    fs::create_directory(levels / "Data.Root.bin.tmp");
    // The blocked name belongs to a different asset from the one Asset() returns. The failure must
    // still leave the MASTER asset and the source as they were.
    EXPECT_FALSE(Io().Save(0, *loaded.level).empty());
    EXPECT_EQ(Read(loaded.file), before);
    EXPECT_EQ(Read(Asset()), asset);
}

// The index given to SaveNew has to be the next free one. With levels 0 to 88 present, 12 is
// refused with a message naming level 89, and 89 is accepted and becomes level90.json. The new key
// follows from the new position.
TEST_F(SourcesFixture, SaveNewAppendsTheNextLevel) {
    auto loaded = Io().Load(88);
    ASSERT_TRUE(loaded.Ok());
    const auto refused = Io().SaveNew(12, *loaded.level);
    ASSERT_FALSE(refused.Ok());
    EXPECT_NE(refused.errors.front().find("level 89"), std::string::npos) << refused.errors.front();

    const auto saved = Io().SaveNew(89, *loaded.level);
    ASSERT_TRUE(saved.Ok()) << saved.errors.front();
    EXPECT_EQ(saved.file.filename(), "level90.json");
    EXPECT_EQ(saved.key, "Level_0090");
    EXPECT_EQ(saved.index, 89);
    // levelc takes the set as it now stands: the level last in the theme, counted in the last episode.
    auto set = tools::LevelCompiler::Load(levels / "MASTER");
    // The list of issues may be empty, so front() is called after a check for that.
    ASSERT_TRUE(set.Ok()) << (set.issues.empty() ? "" : set.issues.front().Text());
    const auto& theme = *(*set.root->themes)[0];
    ASSERT_EQ(theme.LevelCount(), 90);
    EXPECT_EQ((*theme.levels)[89]->key, "Level_0090");
    EXPECT_EQ(theme.episodes->back()->count, "7");
    const auto reloaded = Io().Load(89);
    ASSERT_TRUE(reloaded.Ok());
    // Cell 40, the centre of the board, stands for the whole copy. Neither side went through the
    // cell records, so no stray pieces are dropped.
    EXPECT_EQ(GameViews((*reloaded.level->boardDatas)[40], false), GameViews((*loaded.level->boardDatas)[40], false));
}

// Every shipped level of both sets, read into cells and written back: the board reads the same
// entries (a piece entry on a panel that holds none is dropped) and every other field is kept.
TEST(LevelSourceIOShipped, EveryLevelSurvivesTheCellsAndItsSource) {
    support::TempDir dir{"floe-editor"};
    const fs::path levels = dir / "levels";
    fs::copy(kShipped, levels, fs::copy_options::recursive);
    for (const std::string set : {"MASTER", "B"}) {
        LevelSourceIO io(levels, set, levels);
        // The originals must be loaded before the loop below overwrites the files in place,
        // because theme points into this result and is compared at the end.
        const auto original = tools::LevelCompiler::Load(levels / set);
        ASSERT_TRUE(original.Ok());
        const auto& theme = *(*original.root->themes)[0];
        for (int i = 0; i < theme.LevelCount(); ++i) {
            auto loaded = io.Load(i);
            ASSERT_TRUE(loaded.Ok()) << loaded.error;
            std::string error;
            auto cells = LEHelper::ReadBoard(*loaded.level, error);
            ASSERT_TRUE(cells) << set << " level " << i << ": " << error;
            LEHelper::WriteBoard(*cells, *loaded.level);
            // Writes the source text straight to the file instead of calling Save, so the text is
            // tested by itself and no assets are rebuilt for each level.
            std::ofstream(loaded.file, std::ios::binary | std::ios::trunc) << LevelSourceIO::SourceText(*loaded.level);
        }
        const auto saved = tools::LevelCompiler::Load(levels / set);
        ASSERT_TRUE(saved.Ok()) << set << ": " << saved.issues.front().Text();
        for (int i = 0; i < theme.LevelCount(); ++i) {
            const auto& before = *(*theme.levels)[i];
            const auto& after = *(*(*saved.root->themes)[0]->levels)[i];
            // The board has 9 * 9 = 81 entries. Stray pieces are filtered from the original alone:
            // if one survived in the rewritten level, the comparison would fail.
            for (int j = 0; j < 81; ++j)
                ASSERT_EQ(GameViews((*after.boardDatas)[j], false), GameViews((*before.boardDatas)[j], true))
                    << set << " level " << i + 1 << " entry " << j;
            EXPECT_EQ(WithoutBoard(after), WithoutBoard(before)) << set << " level " << i + 1;
        }
    }
}

// The levels with the most mechanisms play the same moves before and after the round trip.
TEST(LevelSourceIOShipped, RewrittenLevelsAutoplayTheSame) {
    support::TempDir dir{"floe-editor"};
    const fs::path levels = dir / "levels";
    fs::copy(kShipped, levels, fs::copy_options::recursive);
    LevelSourceIO io(levels, "MASTER", levels);
    // These are zero-based indices, so 74 is the level in level75.json.
    const int played[] = {46, 64, 74, 76, 81, 83};
    for (int n : played) {
        auto loaded = io.Load(n);
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        std::string error;
        auto cells = LEHelper::ReadBoard(*loaded.level, error);
        ASSERT_TRUE(cells) << error;
        LEHelper::WriteBoard(*cells, *loaded.level);
        // Unlike the test above, this one uses Save, because the game run below needs built assets
        // in the folder and this test does not call BuildAll.
        const auto errors = io.Save(n, *loaded.level);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    for (int n : played) {
        // Both runs get the same seed and arguments, so a difference in output has to come from
        // the level data.
        const std::string args = "--headless --seed 7 --data-set MASTER --level " + std::to_string(n) + " --autoplay";
        // Each side has its own pair of directories, so files left by one run cannot influence the
        // other.
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        const auto shipped = support::RunFloe(dir / "a", dir / "data-a", args);
        const auto rewritten = support::RunFloe(dir / "b", dir / "data-b", args + " --levels-dir '" + levels.string() + "'");
        ASSERT_EQ(shipped.code, 0) << shipped.err;
        ASSERT_EQ(rewritten.code, 0) << rewritten.err;
        // Without this check, two runs that printed nothing would count as equal.
        EXPECT_FALSE(shipped.out.empty());
        EXPECT_EQ(rewritten.out, shipped.out) << "level " << n;
        // Only the level data moved: every other asset loads as before.
        auto errors = [](const std::string& log) {
            // Counts the error marks in a log. The two counts are compared with each other and not
            // with zero, so errors that the shipped data also causes do not fail the test.
            size_t count = 0;
            for (size_t at = log.find("[Error]"); at != std::string::npos; at = log.find("[Error]", at + 1)) ++count;
            return count;
        };
        EXPECT_EQ(errors(rewritten.err), errors(shipped.err)) << rewritten.err;
    }
}

TEST(LevelSourceIOFlags, LevelsDirWithoutASetExits2) {
    support::TempDir dir{"floe-editor"};
    // The directory exists but is empty, so the run must fail over what the folder holds and not
    // over a bad path.
    fs::create_directories(dir / "empty");
    const auto run = support::RunFloe(dir.Path(), dir / "data", "--headless --frames 2 --levels-dir '" + (dir / "empty").string() + "'");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("holds no level set"), std::string::npos) << run.err;
}

}  // namespace
