// The placeholder rule objects of the play scene: every number they hold answers the base
// behaviour, and none of them hides a real kind's number.
#include "obstacles/DummyPanelIndex.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/BasicPanel.h"
#include "board/GameManager.h"
#include "obstacles/DummyPieceIndex.h"
#include "support/BoardFixture.h"

namespace {

// The numbers of the real kinds, built now or later.
const std::set<int> kRealPanels = {0,  1,  2,  3,  4,  6,  7,  8,  22, 26, 27,
                                   30, 31, 33, 35, 55, 56, 57, 65, 66, 67, 68};
// None of these numbers may turn up on a placeholder. The piece loop below looks up each
// placeholder's number here and expects no match.
const std::set<int> kRealPieces = {0,  1,  2,  3,  4,  5,  8,  14, 19, 20, 26, 27,
                                   28, 29, 35, 36, 41, 42, 43, 44, 50, 51, 52};

// With a start position of 0, `rfind` can match only at index 0, so this is a prefix test:
// "DummyPanelIndex64" passes for the stem "DummyPanelIndex", while a name holding the stem further
// in does not.
bool IsPlaceholder(const std::string& name, const char* stem) {
    return name.rfind(stem, 0) == 0;
}

class DummyPanelIndexTest : public support::BoardTest {};

TEST_F(DummyPanelIndexTest, EveryPlaceholderNumberAnswersTheBaseBehaviour) {
    Load(". . . . . . . . .");
    // Reference for the floor answers: it is asked about the same BoardPanel as the placeholder,
    // so a difference can come only from the rule object.
    BasicPanel basic;
    // A default-constructed definition supplies the expected values, so changing a default moves
    // both sides of the comparisons below together.
    const PieceDefinition defaults;
    int panels = 0, pieces = 0;
    for (int n = 0; n < static_cast<int>(PanelDefinition::PanelType::NONE); ++n) {
        PanelDefinition* pnd = GM().GetPanelDefinition(n);
        // Numbers without a definition, such as 9, and real kinds are skipped before the count, so
        // `panels` counts placeholders only.
        if (!pnd || !IsPlaceholder(pnd->TypeName(), "DummyPanelIndex")) continue;
        SCOPED_TRACE("panel " + std::to_string(n));
        ++panels;
        EXPECT_FALSE(kRealPanels.count(n));
        // Laid on a cell, it is that cell's floor and answers as the basic floor does.
        Board& bd = At(0, 0);
        bd.ResetPanel(pnd, 0, {}, 0);
        // Read after the reset, so that the queries below see the panel laid for this number and
        // not that of the previous round.
        BoardPanel* bp = bd.Panel();
        EXPECT_EQ(pnd->IsSolid(bp), basic.IsSolid(bp));
        EXPECT_EQ(pnd->IsFallable(bp), basic.IsFallable(bp));
        EXPECT_EQ(pnd->IsFillable(bp), basic.IsFillable(bp));
        EXPECT_EQ(pnd->IsMatchable(bp), basic.IsMatchable(bp));
        EXPECT_EQ(pnd->IsStealable(bp), basic.IsStealable(bp));
        EXPECT_EQ(pnd->IsSwitchable(bp), basic.IsSwitchable(bp));
        EXPECT_EQ(pnd->IsDestroyable(bp), basic.IsDestroyable(bp));
        EXPECT_EQ(pnd->IsSplashHitable(bp), basic.IsSplashHitable(bp));
        EXPECT_EQ(pnd->IsDestroyablePiece(bp), basic.IsDestroyablePiece(bp));
        // These two are held to fixed answers instead of to `basic`; an empty JSON object must
        // yield no panel info.
        EXPECT_FALSE(pnd->IsGroupDestroyable(bp));
        EXPECT_FALSE(pnd->ConvertToPanelInfo("{}").has_value());
    }
    for (int n = 0; n < static_cast<int>(PieceDefinition::PieceType::NONE); ++n) {
        PieceDefinition* pd = GM().GetPieceDefinition(n);
        if (!pd || !IsPlaceholder(pd->TypeName(), "DummyPieceIndex")) continue;
        SCOPED_TRACE("piece " + std::to_string(n));
        ++pieces;
        EXPECT_FALSE(kRealPieces.count(n));
        EXPECT_EQ(pd->createScore, defaults.createScore);
        EXPECT_EQ(pd->destroyScore, defaults.destroyScore);
        EXPECT_EQ(pd->isFallable, defaults.isFallable);
        EXPECT_EQ(pd->isMatchable, defaults.isMatchable);
        EXPECT_EQ(pd->ignoreShuffle, defaults.ignoreShuffle);
        EXPECT_EQ(pd->isDestroyable, defaults.isDestroyable);
        EXPECT_EQ(pd->isSlidableSide, defaults.isSlidableSide);
        EXPECT_EQ(pd->isSplashHitable, defaults.isSplashHitable);
        EXPECT_EQ(pd->hasMatchCondition, defaults.hasMatchCondition);
        EXPECT_EQ(pd->hasPerformPower, defaults.hasPerformPower);
        // From here on the values are spelled out, so a changed default for these two flags fails
        // here instead of passing unnoticed.
        EXPECT_TRUE(pd->isSwitchable);
        EXPECT_TRUE(pd->isDestroyableShaded);
        EXPECT_FALSE(pd->IsBlocker());
        EXPECT_FALSE(pd->IsSpecial());
    }
    // Every number no real kind takes holds one, but panel 9, kept for the cage's rule object.
    EXPECT_EQ(panels, 46);
    // The totals keep the loops honest: if the prefix matched nothing, every check inside them
    // would be skipped and the test would still pass.
    EXPECT_EQ(pieces, 30);
    EXPECT_EQ(GM().GetPanelDefinition(9), nullptr);
    // Real kinds keep their numbers.
    EXPECT_EQ(GM().GetPanelDefinition(PanelDefinition::PanelType::COLOR_ICING)->TypeName(),
              "ColorIcingPanel");
    EXPECT_EQ(GM().GetPieceDefinition(PieceDefinition::PieceType::X)->TypeName(), "XPiece");
}

// Each class of both families is known to the settings by its name and is itself.
TEST_F(DummyPanelIndexTest, EveryPlaceholderClassIsAKindOfTheSettings) {
    const auto pieceKinds = DummyPieceKinds();
    const auto panelKinds = DummyPanelKinds();
    // The class lists are longer than the scene's counts above: 32 against 30 for pieces and 56
    // against 46 for panels.
    EXPECT_EQ(pieceKinds.size(), 32u);
    EXPECT_EQ(panelKinds.size(), 56u);
    nlohmann::ordered_json pieces = {{"pieces", nlohmann::ordered_json::array()}};
    nlohmann::ordered_json panels = {{"panels", nlohmann::ordered_json::array()}};
    // One counter runs through both lists, so no number repeats: pieces get 100 to 131 and panels
    // 132 to 187, all above the real numbers listed at the top.
    int number = 100;
    for (const auto& [name, factory] : pieceKinds)
        pieces["pieces"].push_back({{"type", name}, {"pieceType", number++}});
    for (const auto& [name, factory] : panelKinds)
        panels["panels"].push_back({{"type", name}, {"panelType", number++}});
    // One object takes both families; the loops below tell them apart by component base type.
    auto holder = engine::GameObject::Create("holder");
    EXPECT_EQ(RuleObjectSettings::LoadPieces(*holder, pieces), 32);
    EXPECT_EQ(RuleObjectSettings::LoadPanels(*holder, panels), 56);
    // The index walks the kind list in step with the components, so this also checks that they
    // come back in the order of the JSON entries.
    size_t i = 0;
    for (PieceDefinition* pd : holder->GetComponents<PieceDefinition>())
        EXPECT_EQ(pd->TypeName(), pieceKinds[i++].first);
    // Starts over, because the panels are compared with their own list.
    i = 0;
    for (PanelDefinition* pnd : holder->GetComponents<PanelDefinition>())
        EXPECT_EQ(pnd->TypeName(), panelKinds[i++].first);
    // Pins the ends of the lists. A class name's digits do not show that the scene has a
    // placeholder there: 5 is among the real piece numbers.
    EXPECT_EQ(pieceKinds.front().first, "DummyPieceIndex05");
    EXPECT_EQ(panelKinds.back().first, "DummyPanelIndex64");
}

}  // namespace
