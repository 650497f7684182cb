/*
 * Checks how JSON settings become rule objects: each entry of a "panels" or "pieces" list names a
 * kind, which is added as a component to the manager object and filled from the entry's other
 * keys. The loaders return how many objects they made. Bad input is logged and stepped over, so
 * one faulty entry does not cost the others.
 */
#include "board/RuleObjectSettings.h"

#include <gtest/gtest.h>

#include "board/BasicPanel.h"
#include "board/LockedPanel.h"
#include "board/NormalPiece.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class RuleObjectSettingsTest : public BoardTest {
  protected:
    // Each call creates a new object, so a test keeps the reference instead of calling this twice.
    engine::GameObject& Manager() { return *engine::GameObject::Create("Manager").get(); }
};

TEST_F(RuleObjectSettingsTest, EntriesBecomeRuleObjectsInFileOrder) {
    auto settings = nlohmann::ordered_json::parse(R"({"panels": [
        {"type": "LockedPanel", "panelType": 8, "isFront": true, "destroyScore": 100, "viewTemplate": "LockPanel"},
        {"type": "BasicPanel", "panelType": 0, "hasNoSkin": true, "hasDefaultPanel": true}
    ]})");
    engine::GameObject& manager = Manager();
    EXPECT_EQ(RuleObjectSettings::LoadPanels(manager, settings), 2);
    auto kinds = manager.GetComponents<PanelDefinition>();
    ASSERT_EQ(kinds.size(), 2u);
    auto* lock = dynamic_cast<LockedPanel*>(kinds[0]);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->panelType, PanelDefinition::PanelType::LOCKED);
    EXPECT_TRUE(lock->isFront);
    // The entry has no such key, so the field keeps its default.
    EXPECT_FALSE(lock->hasNoSkin);
    EXPECT_EQ(lock->destroyScore, 100);
    EXPECT_EQ(lock->TemplateName(), "LockPanel");
    // The template copy sleeps under the manager: nothing of it wakes or draws.
    ASSERT_TRUE(lock->viewTemplate);
    EXPECT_FALSE(lock->viewTemplate->activeInHierarchy());
    EXPECT_NE(dynamic_cast<BasicPanel*>(kinds[1]), nullptr);
    EXPECT_EQ(kinds[1]->TemplateName(), "");
}

TEST_F(RuleObjectSettingsTest, BadEntriesAreReportedAndTheRestLoad) {
    auto settings = nlohmann::ordered_json::parse(R"({"pieces": [
        {"type": "ComingLater", "pieceType": 3},
        {"pieceType": 1},
        7,
        {"type": "NormalPiece", "pieceType": "zero", "isMatchable": 1, "destroyScore": 20, "viewTemplate": "NoSuchView"}
    ]})");
    engine::GameObject& manager = Manager();
    // Only the last entry yields an object: its faulty fields do not disqualify it, while an
    // unknown kind, a missing type and a bare number do.
    EXPECT_EQ(RuleObjectSettings::LoadPieces(manager, settings), 1);
    auto* normal = manager.GetComponent<NormalPiece>();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->pieceType, PieceDefinition::PieceType::NORMAL);
    // The number 1 is not taken for true; the default stays.
    EXPECT_FALSE(normal->isMatchable);
    // A good field is still read after bad ones in the same entry.
    EXPECT_EQ(normal->destroyScore, 20);
    EXPECT_EQ(normal->TemplateName(), "NoSuchView");  // the pool reports it where the view is taken
    // The index in each message is the position in the list, counting skipped entries, so it leads
    // straight to the faulty entry.
    for (const char* line : {
             "RuleObjectSettings : pieces[0] names the unknown kind \"ComingLater\"; skipped.",
             "RuleObjectSettings : pieces[1] has no \"type\"; skipped.",
             "RuleObjectSettings : pieces[2] has no \"type\"; skipped.",
             "RuleObjectSettings : pieces[3] \"pieceType\" must be a whole number; the default is kept.",
             "RuleObjectSettings : pieces[3] \"isMatchable\" must be true or false; the default is kept.",
             "RuleObjectSettings : no view template \"NoSuchView\".",
         })
        EXPECT_TRUE(Log().Contains(engine::LogType::Error, line)) << line;
    // A missing list counts as nothing loaded and is reported once by its name, without an
    // exception.
    EXPECT_EQ(RuleObjectSettings::LoadPanels(manager, nlohmann::ordered_json::object()), 0);
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Error, "RuleObjectSettings : the settings have no \"panels\" list."));
}

}  // namespace
