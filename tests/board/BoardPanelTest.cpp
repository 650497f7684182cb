#include "board/BoardPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BasicPanel.h"
#include "board/GameManager.h"
#include "board/Panel.h"
#include "board/PanelTracker.h"
#include "engine/render/SpriteRenderer.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;
using TYPE = BoardPanel::TYPE;

// Writes its hooks into a journal, with the views the layer holds at that moment.
class JournalPanel : public BasicPanel {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void OnPanelCreate(BoardPanel* bp) override { Note("create", bp); }
    void OnPanelDestroy(BoardPanel* bp) override { Note("destroy", bp); }

  private:
    void Note(const char* hook, BoardPanel* bp) {
        journal->push_back(label + ":" + hook + (bp->GetPanel() ? ":view" : ":none"));
    }
};

class BoardPanelTest : public BoardTest {
  protected:
    // A panel kind with its own view behind the piece.
    JournalPanel* BackKind(const std::string& label, PanelDefinition::PanelType type) {
        auto* pnd = panelManager->AddComponent<JournalPanel>();
        pnd->journal = &journal;
        pnd->label = label;
        pnd->panelType = type;
        pnd->viewTemplate = engine::GameObject::Create("BackPanel", holder.get());
        return pnd;
    }
    engine::Ref<engine::GameObject> holder = [] {
        auto h = engine::GameObject::Create("holder");
        h->SetActive(false);
        return h;
    }();
    std::vector<std::string> journal;
};

TEST_F(BoardPanelTest, DurabilityAndColourFromTheEntry) {
    GM();
    PanelDefinition* basic = GM().GetPanelDefinition(0);
    // A bag of two colours in a random order: the draws below take its first, then its second.
    GM().CurrentLevel = support::MakeLevel("Level_Bag");
    GM().CurrentLevel->hardProbability = std::vector<int>{1, 1, 0, 0, 0, 0};
    GM().GetColorIndices();
    const std::vector<int> bag = GM().RegenColors();
    struct Case {
        std::string param;
        int durability, color;
    } cases[] = {
        {R"({"s":3,"c":4})", 2, 3},
        {R"({"s":0,"c":1})", -1, 0},
        {R"({"s":1,"c":0})", 0, bag[0]},  // no colour given: the bag's next one
        {R"({"s":1,"c":0})", 0, bag[1]},
    };
    for (const Case& c : cases) {
        At(0, 0).CreatePanel(basic, c.param);
        EXPECT_EQ(At(0, 0).Panel()->Durability(), c.durability) << c.param;
        EXPECT_EQ(At(0, 0).Panel()->ColorIndex(), c.color) << c.param;
    }
    At(0, 0).Panel()->Durability(-5);
    EXPECT_EQ(At(0, 0).Panel()->Durability(), -1);
}

TEST_F(BoardPanelTest, ViewsByRoleAndTheirDepths) {
    BackKind("back", PanelDefinition::PanelType::SWITCH);
    Load(R"(
        . Lr . . . . . . .
    )");
    const float size = CellSize();
    // A basic floor shows only the plain tile, far behind the piece.
    BoardPanel* basic = At(0, 0).Panel();
    ASSERT_NE(basic->GetPanel(TYPE::DEFAULT), nullptr);
    EXPECT_EQ(basic->GetPanel(), nullptr);
    EXPECT_EQ(basic->GO(), nullptr);
    const engine::Vector3 tile = basic->GetPanel(TYPE::DEFAULT)->transform().localPosition();
    // Size x 6 x its z scale (the tile comes out of the pool already fitted to the cell).
    const float zScale = basic->GetPanel(TYPE::DEFAULT)->transform().localScale().z;
    EXPECT_NEAR(tile.z, At(0, 0).LocalPosition().z + size * 6 * zScale, 1e-4);
    EXPECT_FLOAT_EQ(tile.x, At(0, 0).LocalPosition().x);
    // Drawn faint, behind everything else on the board.
    auto* tileRenderer = basic->Item(TYPE::DEFAULT)->GetComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(tileRenderer->color().a, 0.85f);
    EXPECT_EQ(tileRenderer->sortingOrder, -1);
    // The lock covers its piece.
    BoardPanel* lock = At(1, 0).Panel();
    Panel* front = lock->GetPanel(TYPE::FRONT);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(lock->GetPanel(TYPE::BACK), nullptr);
    EXPECT_EQ(lock->GetPanel(), front);
    EXPECT_EQ(lock->GO(), &front->gameObject());
    EXPECT_FLOAT_EQ(front->transform().localPosition().z, At(1, 0).LocalPosition().z - 2);
    // A view behind the piece lies 2 further back.
    At(2, 0).CreatePanel(GM().GetPanelDefinition(PanelDefinition::PanelType::SWITCH), R"({"s":1,"c":1})");
    Panel* back = At(2, 0).Panel()->GetPanel(TYPE::BACK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(At(2, 0).Panel()->GetPanel(TYPE::DEFAULT), nullptr);
    EXPECT_FLOAT_EQ(back->transform().localPosition().z, At(2, 0).LocalPosition().z + 2);
}

TEST_F(BoardPanelTest, TrackersFollowTheOwnerCell) {
    Load(R"(
        Lr . . . . . . . .
    )");
    std::shared_ptr<Layer> layer = At(0, 0).GetLayerShared(Board::LAYER::PANEL);
    auto panel = std::static_pointer_cast<BoardPanel>(layer);
    EXPECT_EQ(panel->GetPanel(TYPE::FRONT)->PT->PT, Point(0, 0));
    At(5, 3).Panel(panel);
    EXPECT_EQ(panel->Owner(), &At(5, 3));
    EXPECT_EQ(panel->GetPanel(TYPE::FRONT)->PT->PT, Point(5, 3));
    EXPECT_EQ(panel->GetPanel(TYPE::DEFAULT)->PT->PT, Point(5, 3));
}

TEST_F(BoardPanelTest, ChangingTheDefinitionRunsTheHooksAroundTheRebuild) {
    JournalPanel* a = BackKind("a", PanelDefinition::PanelType::SWITCH);
    JournalPanel* b = BackKind("b", PanelDefinition::PanelType::COLOR_ICING);
    GM();
    At(0, 0).ResetPanel(a, 1, {}, 0);  // values: no hook
    BoardPanel* panel = At(0, 0).Panel();
    panel->Reset(a, 2, {}, 1);  // neither
    panel->PND(a);              // the same: nothing
    EXPECT_TRUE(journal.empty());
    engine::GameObject* before = panel->GO();
    panel->PND(b);
    // The old hook sees the old views, the new hook the rebuilt ones.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:destroy:view", "b:create:view"}));
    EXPECT_EQ(panel->PND(), b);
    EXPECT_FALSE(before->activeSelf());
}

TEST_F(BoardPanelTest, ALampRunsItsCreateHookWheneverItsViewsAreRebuilt) {
    JournalPanel* lamp = BackKind("lamp", PanelDefinition::PanelType::LAMP);
    GM();
    At(0, 0).ResetPanel(lamp, 0, {}, 0);
    At(0, 0).Panel()->ChangePanel();
    EXPECT_EQ(journal, (std::vector<std::string>{"lamp:create:view", "lamp:create:view"}));
}

TEST_F(BoardPanelTest, RemoveWithADelayGivesTheViewsBackOnceWhenItEnds) {
    Load(R"(
        Lr . . . . . . . .
    )");
    BoardPanel* panel = At(0, 0).Panel();
    engine::GameObject* front = panel->Item(TYPE::FRONT);
    int completions = 0;
    panel->Remove(0.3f, [&completions] { ++completions; });
    Frames(10);
    EXPECT_TRUE(front->activeSelf());
    EXPECT_EQ(completions, 0);
    Frames(20);
    EXPECT_FALSE(front->activeSelf());
    EXPECT_EQ(panel->Item(TYPE::FRONT), nullptr);
    EXPECT_EQ(completions, 1);
    Frames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(BoardPanelTest, ADelayedRemovalLeavesViewsBuiltInTheMeantimeAlone) {
    Load(R"(
        Lr . . . . . . . .
    )");
    BoardPanel* panel = At(0, 0).Panel();
    int completions = 0;
    panel->Remove(0.3f, [&completions] { ++completions; });
    panel->ChangePanel();  // new views before the removal comes due
    engine::GameObject* rebuilt = panel->Item(TYPE::FRONT);
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(rebuilt->activeSelf());
    EXPECT_EQ(panel->Item(TYPE::FRONT), rebuilt);
}

}  // namespace
