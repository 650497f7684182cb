// The built floe binary with the level editor: a level edited by script and saved into a copy of
// the level sources plays, edited, in a new process; the shipped levels stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using support::FloeRun;

FloeRun Floe(const support::TempDir& dir, const std::string& args) {
    return support::RunFloe(dir.Path(), dir.Path() / "data", args, dir.Path());
}

// The bottom board row of every JSON line of a level run.
std::vector<std::string> BottomRows(const std::string& out) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("board") && json["board"].is_array() && !json["board"].empty())
            rows.push_back(json["board"].back().get<std::string>());
    }
    return rows;
}

TEST(EditorApp, AnEditedLevelIsSavedAndPlaysInANewProcess) {
    support::TempDir dir{"floe-editor-app"};
    const fs::path levels = dir / "levels";
    fs::copy(fs::path(FLOE_ASSETS_DIR) / "levels", levels, fs::copy_options::recursive);
    {
        std::ofstream script(dir / "edit.txt");
        script << "1 click LevelEditorScene/Tool_PANEL_1\n"
                  "+1 down LevelEditorScene/Cell_0\n"
                  "+1 move LevelEditorScene/Cell_1\n"
                  "+1 move LevelEditorScene/Cell_2\n"
                  "+1 up LevelEditorScene/Cell_2\n"
                  "+2 click LevelEditorScene/Save\n"
                  "+2 screenshot edited.png\n";
    }
    const std::string common = "--headless --data-set MASTER --seed 7 ";
    const FloeRun edit = Floe(dir, common + "--editor 0 --levels-dir '" + levels.string() + "' --script edit.txt");
    ASSERT_EQ(edit.code, 0) << edit.err;
    EXPECT_NE(edit.err.find("screen: frame"), std::string::npos);
    EXPECT_NE(edit.err.find("page LevelEditorScene 0"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find("Saved level 1"), std::string::npos) << edit.err;
    EXPECT_TRUE(fs::exists(dir / "edited.png"));

    // The source holds EMPTY panels in the entries of cells 0..2 (the bottom row's first three).
    std::ifstream in(levels / "MASTER" / "theme01" / "level01.json");
    const auto source = nlohmann::json::parse(in);
    for (int entry : {72, 73, 74}) {
        const auto& first = source["boardDatas"][entry]["entityDatas"][0];
        EXPECT_EQ(first.value("layer", 0), 0) << entry;
        EXPECT_EQ(first.value("index", 0), 1) << entry;
    }
    EXPECT_TRUE(fs::exists(levels / "Data.Root.MASTER.bin"));

    // A new process plays the edited level from the folder; without it, level 1 is as shipped.
    const FloeRun played = Floe(dir, common + "--level 0 --autoplay --levels-dir '" + levels.string() + "'");
    ASSERT_EQ(played.code, 0) << played.err;
    const auto rows = BottomRows(played.out);
    ASSERT_FALSE(rows.empty()) << played.out;
    for (const std::string& row : rows) EXPECT_EQ(row.substr(0, 3), "###") << row;

    support::TempDir shippedDir{"floe-editor-shipped"};
    const FloeRun shipped = Floe(shippedDir, common + "--level 0 --autoplay");
    ASSERT_EQ(shipped.code, 0) << shipped.err;
    const auto shippedRows = BottomRows(shipped.out);
    ASSERT_FALSE(shippedRows.empty());
    EXPECT_NE(shippedRows.front().substr(0, 3), "###");
}

TEST(EditorApp, BadEditorFlagsExitWithTheReason) {
    support::TempDir dir{"floe-editor-flags"};
    struct Case {
        const char* args;
        const char* reason;
    };
    for (const Case& k : {Case{"--headless --frames 5 --editor x", "--editor wants a level index"},
                          Case{"--headless --frames 5 --editor 9999", "--editor wants 0.."},
                          Case{"--headless --frames 5 --editor 0 --level 0", "give one"},
                          Case{"--headless --frames 5 --editor 0 --autoplay", "--editor takes no"}}) {
        const FloeRun run = Floe(dir, k.args);
        EXPECT_EQ(run.code, 2) << k.args;
        EXPECT_NE(run.err.find(k.reason), std::string::npos) << k.args << "\n" << run.err;
    }
}

}  // namespace
