/*
 * Builds the level editor page without the rest of the program and tests it at two depths.
 * EditorPage makes the page and its views, which is enough for the instance, the palette and the
 * choosers. EditorSteps adds a copy of the level sources, the dependencies and the popups and then
 * enters the page, so that loads, saves and key steps work on real files. Outcomes are read from
 * the page's message, level index, conditions and cells. The second fixture changes state shared
 * by the whole process, so its TearDown has to put that back for the next test.
 */
#include "editor/LevelEditorSceneHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "editor/EditLevelConditions.h"
#include "editor/EditWinningConditions.h"
#include "editor/EditorConfirmPopup.h"
#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LevelSourceIO.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

using engine::GameObject;

// The page built under a bare parent, its views made as on its first entry.
class EditorPage : public ::testing::Test {
  protected:
    // Declared before pages because members are built in order: the engine exists when
    // GameObject::Create runs, and pages is released before the engine goes.
    floe_test::TestEngine te;
    engine::Ref<GameObject> pages = GameObject::Create("Pages");
    LevelEditorSceneHandler* page = nullptr;

    void SetUp() override {
        pages->AddComponent<engine::RectTransform>();
        page = LevelEditorSceneHandler::Build(pages->transform());
        page->BuildContent();
        te.Frames(1);
    }
};

TEST_F(EditorPage, InstanceIsTheLivePage) {
    EXPECT_EQ(LevelEditorSceneHandler::Instance(), page);
    // A second page does not replace it; destroying the first clears it.
    LevelEditorSceneHandler* second = LevelEditorSceneHandler::Build(pages->transform());
    // The frame gives the second page a chance to take over the instance before the check.
    te.Frames(1);
    EXPECT_EQ(LevelEditorSceneHandler::Instance(), page);
    GameObject::Destroy(&page->gameObject());
    te.Frames(1);
    // Null, although the second page still lives: it does not move up when the first one goes. The
    // page pointer must not be used from here on.
    EXPECT_EQ(LevelEditorSceneHandler::Instance(), nullptr);
    GameObject::Destroy(&second->gameObject());
    te.Frames(1);
}

TEST_F(EditorPage, LevelIdxReachesTheConditions) {
    // With an argument LevelIdx sets the index, passes it to the conditions and logs it; without
    // one it reads the index back.
    page->LevelIdx(12);
    EXPECT_EQ(page->LevelIdx(), 12);
    EXPECT_EQ(page->conditions->levelIndex, 12);
    EXPECT_TRUE(te.log.Contains("LevelIdx : 12"));
}

TEST_F(EditorPage, PaletteToolsStandWhereTheCellsLookThemUp) {
    struct Case {
        LEItem* tool;
        LEItem::TYPE type;
        int index;
    };
    // The lookup number is a slot, not a promise about the tool's type: slot 50 of the pieces
    // holds a TRAILER tool, and slots 56 and 62 of the panels hold CONVEYOR tools. Cages are
    // shifted by one, so CageTool(0) has index 1.
    const Case cases[] = {
        {page->PieceTool(0), LEItem::TYPE::PIECE, 0},      {page->PieceTool(14), LEItem::TYPE::PIECE, 14},
        {page->PieceTool(50), LEItem::TYPE::TRAILER, 50},  {page->PieceTool(51), LEItem::TYPE::PIECE, 51},
        {page->PanelTool(0), LEItem::TYPE::PANEL, 0},      {page->PanelTool(2), LEItem::TYPE::PANEL, 2},
        {page->PanelTool(62), LEItem::TYPE::CONVEYOR, 62}, {page->PanelTool(56), LEItem::TYPE::CONVEYOR, 56},
        {page->PanelTool(65), LEItem::TYPE::PANEL, 65},    {page->CageTool(0), LEItem::TYPE::CAGE, 1},
        {page->ShadeTool(), LEItem::TYPE::SHADE, 0},       {page->EtcTool(), LEItem::TYPE::ETC, 0},
    };
    for (const Case& k : cases) {
        // Stops the test before a null tool is dereferenced on the next lines.
        ASSERT_NE(k.tool, nullptr) << k.index;
        EXPECT_EQ(k.tool->type, k.type) << k.index;
        EXPECT_EQ(k.tool->index, k.index) << k.index;
    }
    EXPECT_EQ(page->PanelTool(56)->imageType, LEItem::IMAGE_TYPE::PLATE_CLOCKWISE);
    EXPECT_EQ(page->PanelTool(57)->imageType, LEItem::IMAGE_TYPE::PLATE_COUNTERCLOCKWISE);
    EXPECT_EQ(page->PortalTool(0)->portal, LEItem::PORTAL::IN);
    EXPECT_EQ(page->PortalTool(1)->portal, LEItem::PORTAL::OUT);
    // A gap in the palette and a negative index both give null, so a caller has to check the
    // result.
    EXPECT_EQ(page->PanelTool(9), nullptr);  // no tool there
    EXPECT_EQ(page->PanelTool(-1), nullptr);
    EXPECT_EQ(page->PieceTool(0)->variantImages.size(), 7u);  // random and the six colours
    EXPECT_EQ(page->PanelTool(33)->groupImages.size(), 4u);

    std::set<std::string> names;
    // FindTool looks a tool up by name, so two tools sharing a name could not be told apart.
    // insert gives false in second for a repeated name.
    for (const auto& tool : page->tools) EXPECT_TRUE(names.insert(tool->ToolName()).second) << tool->ToolName();
    EXPECT_EQ(page->FindTool("Tool_PANEL_1"), page->PanelTool(1));
}

TEST_F(EditorPage, ChooserButtonsSelectTheirVariant) {
    LEItem* normal = page->PieceTool(0);
    ASSERT_TRUE(normal->variants);
    // Opened first, so that finding it closed afterwards is the work of the click.
    normal->SetVariantsActive(true);
    engine::Transform* blue = normal->variants->transform().Find("Variant_4");
    ASSERT_NE(blue, nullptr);
    // Runs the button's own listener without a pointer, which tests that the number in the
    // button's name and the colour agree: Variant_4 must give BLUE.
    blue->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(normal->color, LEItem::COLOR::BLUE);
    EXPECT_FALSE(normal->VariantsActive());
    EXPECT_TRUE(normal->Switch()->isOn());
}

// Keys keep the order they were added in, s, c, p, where sorting would give c, p, s. The value of
// p is JSON held as a string, so its quotes are escaped once.
TEST(LevelEditorSceneHandler, JsonSerializeIsCompact) {
    engine::json::Json j = engine::json::Json::object();
    j["s"] = 1;
    j["c"] = 0;
    j["p"] = "{\"gi\":1,\"i\":2}";
    EXPECT_EQ(LevelEditorSceneHandler::JsonSerialize(j), R"({"s":1,"c":0,"p":"{\"gi\":1,\"i\":2}"})");
}

// The load and save steps on a copy of the shipped level sources.


class EditorSteps : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the directory outlives the engine.
    support::TempDir dir{"floe-editor-steps"};
    floe_test::TestEngine te;
    LevelEditorSceneHandler* page = nullptr;

    void SetUp() override {
        // Saves and the deliberately broken file land in this copy, so the shipped sources stay
        // unchanged and each test starts from the same levels.
        fs::copy(fs::path(FLOE_ASSETS_DIR) / "levels", dir / "levels", fs::copy_options::recursive);
        // Has to come before the page is entered and loads anything, or the page would not be
        // working on the copy.
        LevelSourceIO::LevelsDir(dir / "levels");
        Root::SetPostfix("MASTER");
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        PopupManager::Clear();
        PopupManager::ClearPopups();
        auto popups = GameObject::Create("Popups");
        // Kept inactive while the popups are built and PopupParent is added, then switched on once
        // the set is complete.
        popups->SetActive(false);
        popups->AddComponent<engine::RectTransform>();
        LevelEditorSceneHandler::BuildPopups(popups->transform());
        popups->AddComponent<PopupParent>();
        popups->SetActive(true);
        auto pages = GameObject::Create("Pages");
        pages->AddComponent<engine::RectTransform>();
        page = LevelEditorSceneHandler::Build(pages->transform());
        page->BuildContent();
        page->OnWillEnter({});
        te.Frames(1);
    }
    void TearDown() override {
        // These settings are static and would otherwise carry over into the next test, with the
        // levels directory pointing at a deleted folder.
        PopupManager::Clear();
        PopupManager::ClearPopups();
        LevelSourceIO::LevelsDir({});
        Root::SetPostfix("");
        LEHelper::Reset();
    }
    // Takes the number in the file name, which counts from 1, while level indexes count from 0:
    // LevelFile(2) is level02.json, the file behind index 1.
    fs::path LevelFile(int n) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.json", n);
        return dir / "levels" / "MASTER" / "theme01" / name;
    }
};

TEST_F(EditorSteps, LoadFillsCellsConditionsAndLabels) {
    ASSERT_TRUE(page->LoadLevel(0, false, true)) << page->Message();
    EXPECT_EQ(page->LevelIdx(), 0);
    EXPECT_EQ(page->conditions->levelIndex, 0);
    EXPECT_NE(page->Message().find("Loaded level 1"), std::string::npos) << page->Message();
    EXPECT_EQ(page->winningConditions->allowedMoves, page->level->allowedMoves);
    // Filling the cells and conditions during a load must not count as an edit.
    EXPECT_FALSE(page->Modified());
    EXPECT_GT(page->conditions->levelLength, 80);
}

TEST_F(EditorSteps, UnsavedEditsAskBeforeALoad) {
    ASSERT_TRUE(page->LoadLevel(0, false, true));
    page->MarkModified();
    // False here means not loaded yet: the question is open, and the load itself follows from the
    // answer.
    EXPECT_FALSE(page->LoadLevel(1, true, true));
    te.Frames(2);
    ASSERT_NE(PopupManager::CurrentPopup(), nullptr) << page->Message();
    EXPECT_EQ(PopupManager::CurrentPopup()->GetName(), EditorConfirmPopup::NAME);
    // The answer "no" keeps both the level and the unsaved mark, which is why the same load asks
    // again below.
    PopupManager::Close(engine::Value("no"));
    te.Frames(2);
    EXPECT_EQ(page->LevelIdx(), 0);
    EXPECT_TRUE(page->Modified());
    EXPECT_FALSE(page->LoadLevel(1, true, true));
    te.Frames(2);
    // The answer "yes" carries out the waiting load and drops the edits, so the mark is cleared
    // too.
    PopupManager::Close(engine::Value("yes"));
    te.Frames(2);
    EXPECT_EQ(page->LevelIdx(), 1);
    EXPECT_FALSE(page->Modified());
}

TEST_F(EditorSteps, AFailedLoadKeepsThePreviousLevel) {
    ASSERT_TRUE(page->LoadLevel(0, false, true));
    // A copy of the cell's state by value, since the cell itself could be changed by the load.
    const auto before = static_cast<LECellState>(*page->cells[0]);
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the load reads it.
    std::ofstream(LevelFile(2)) << "{ not json";
    EXPECT_FALSE(page->LoadLevel(1, false, true));
    EXPECT_NE(page->Message().find("not loaded"), std::string::npos) << page->Message();
    EXPECT_EQ(page->LevelIdx(), 0);
    EXPECT_EQ(static_cast<LECellState>(*page->cells[0]), before);
    // A known message is put up first, so any error text from the silent load would show as a
    // change.
    page->ShowMessage("kept");
    EXPECT_FALSE(page->LoadLevel(1, false, false));
    EXPECT_EQ(page->Message(), "kept");  // no error shown when not asked
}

TEST_F(EditorSteps, SavesWriteTheLevelBeingEditedOnly) {
    ASSERT_TRUE(page->LoadLevel(3, false, true));
    EXPECT_FALSE(page->SaveLevel(2));
    EXPECT_NE(page->Message().find("level being edited"), std::string::npos) << page->Message();
    EXPECT_TRUE(page->SaveLevel(3)) << page->Message();
    // Messages count levels from 1, so index 3 is reported as level 4.
    EXPECT_NE(page->Message().find("Saved level 4"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "levels" / "Data.Root.MASTER.bin"));

    // Save-new takes only the index past the last; a refusal asks for no load.
    const int count = page->conditions->levelLength;
    // With indexes from 0, count is itself the next free index, and count + 3 would leave three
    // unused.
    page->conditions->SaveNewLevel(count + 3);
    EXPECT_NE(page->Message().find("after the last"), std::string::npos) << page->Message();
    EXPECT_EQ(page->LevelIdx(), 3);
}

TEST_F(EditorSteps, LeftAndRightStepThroughTheLevelsRepeatingOnceHeld) {
    ASSERT_TRUE(page->LoadLevel(5, false, true));
    // The key stays down until KeyUp, unlike PressKey below, which gives a single step.
    engine::Input::KeyDown("Right");
    te.Frames(1);
    EXPECT_EQ(page->LevelIdx(), 6);
    te.Frames(20);  // a third of a second: not yet repeating
    EXPECT_EQ(page->LevelIdx(), 6);
    te.Frames(10);  // past the delay, then once every tenth of a second
    // Half a second after the first step there is exactly one repeat. With a tenth of a second
    // between repeats, a delay much under 0.4 s would already have reached 8.
    EXPECT_EQ(page->LevelIdx(), 7);
    engine::Input::KeyUp("Right");
    // Half a second with the key up: a repeat still running would move on by several levels.
    te.Frames(30);
    EXPECT_EQ(page->LevelIdx(), 7);
    engine::Input::PressKey("Left");
    te.Frames(2);
    EXPECT_EQ(page->LevelIdx(), 6);
    // Over unsaved edits the step asks first.
    page->MarkModified();
    engine::Input::PressKey("Left");
    te.Frames(3);
    EXPECT_EQ(page->LevelIdx(), 6);
    ASSERT_NE(PopupManager::CurrentPopup(), nullptr);
}

TEST_F(EditorSteps, SpawnTogglesKeepAnAbsentListUntilOneChanges) {
    ASSERT_TRUE(page->LoadLevel(0, false, true));
    const Data::OptInts was = page->level->treasureSpawnColumn;
    // The list can be absent, which is not the same as empty. While no toggle has changed, the
    // level's own value is passed through.
    EXPECT_EQ(page->EditedLevel().treasureSpawnColumn, was);
    page->treasureSpawnToggles[4]->SetIsOn(true);
    EXPECT_EQ(page->EditedLevel().treasureSpawnColumn, (std::vector<int>{4}));
    EXPECT_TRUE(page->Modified());
    page->treasureSpawnToggles[4]->SetIsOn(false);
    // Once a toggle has changed, the list is written from the toggles, so switching column 4 on
    // and off ends in an empty list.
    EXPECT_EQ(page->EditedLevel().treasureSpawnColumn, std::vector<int>{});
}

}  // namespace
