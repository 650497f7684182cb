#include "editor/LevelEditorSceneHandler.h"

#include <gtest/gtest.h>

#include <set>

#include "editor/EditLevelConditions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;

// The page built under a bare parent, its views made as on its first entry.
class EditorPage : public ::testing::Test {
  protected:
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
    te.Frames(1);
    EXPECT_EQ(LevelEditorSceneHandler::Instance(), page);
    GameObject::Destroy(&page->gameObject());
    te.Frames(1);
    EXPECT_EQ(LevelEditorSceneHandler::Instance(), nullptr);
    GameObject::Destroy(&second->gameObject());
    te.Frames(1);
}

TEST_F(EditorPage, LevelIdxReachesTheConditions) {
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
    const Case cases[] = {
        {page->PieceTool(0), LEItem::TYPE::PIECE, 0},      {page->PieceTool(14), LEItem::TYPE::PIECE, 14},
        {page->PieceTool(50), LEItem::TYPE::TRAILER, 50},  {page->PieceTool(51), LEItem::TYPE::PIECE, 51},
        {page->PanelTool(0), LEItem::TYPE::PANEL, 0},      {page->PanelTool(2), LEItem::TYPE::PANEL, 2},
        {page->PanelTool(62), LEItem::TYPE::CONVEYOR, 62}, {page->PanelTool(56), LEItem::TYPE::CONVEYOR, 56},
        {page->PanelTool(65), LEItem::TYPE::PANEL, 65},    {page->CageTool(0), LEItem::TYPE::CAGE, 1},
        {page->ShadeTool(), LEItem::TYPE::SHADE, 0},       {page->EtcTool(), LEItem::TYPE::ETC, 0},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.tool, nullptr) << k.index;
        EXPECT_EQ(k.tool->type, k.type) << k.index;
        EXPECT_EQ(k.tool->index, k.index) << k.index;
    }
    EXPECT_EQ(page->PanelTool(56)->imageType, LEItem::IMAGE_TYPE::PLATE_CLOCKWISE);
    EXPECT_EQ(page->PanelTool(57)->imageType, LEItem::IMAGE_TYPE::PLATE_COUNTERCLOCKWISE);
    EXPECT_EQ(page->PortalTool(0)->portal, LEItem::PORTAL::IN);
    EXPECT_EQ(page->PortalTool(1)->portal, LEItem::PORTAL::OUT);
    EXPECT_EQ(page->PanelTool(9), nullptr);  // no tool there
    EXPECT_EQ(page->PanelTool(-1), nullptr);
    EXPECT_EQ(page->PieceTool(0)->variantImages.size(), 7u);  // random and the six colours
    EXPECT_EQ(page->PanelTool(33)->groupImages.size(), 4u);

    std::set<std::string> names;
    for (const auto& tool : page->tools) EXPECT_TRUE(names.insert(tool->ToolName()).second) << tool->ToolName();
    EXPECT_EQ(page->FindTool("Tool_PANEL_1"), page->PanelTool(1));
}

TEST_F(EditorPage, ChooserButtonsSelectTheirVariant) {
    LEItem* normal = page->PieceTool(0);
    ASSERT_TRUE(normal->variants);
    normal->SetVariantsActive(true);
    engine::Transform* blue = normal->variants->transform().Find("Variant_4");
    ASSERT_NE(blue, nullptr);
    blue->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(normal->color, LEItem::COLOR::BLUE);
    EXPECT_FALSE(normal->VariantsActive());
    EXPECT_TRUE(normal->Switch()->isOn());
}

TEST(LevelEditorSceneHandler, JsonSerializeIsCompact) {
    engine::json::Json j = engine::json::Json::object();
    j["s"] = 1;
    j["c"] = 0;
    j["p"] = "{\"gi\":1,\"i\":2}";
    EXPECT_EQ(LevelEditorSceneHandler::JsonSerialize(j), R"({"s":1,"c":0,"p":"{\"gi\":1,\"i\":2}"})");
}

}  // namespace
