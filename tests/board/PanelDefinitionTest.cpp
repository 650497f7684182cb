/*
 * Pins the yes/no answers the basic panel kinds give about themselves, and how a kind turns an
 * entry's parameter text into a record. The kinds come from the game manager, and the questions
 * are asked with a null argument, so the answers checked rest on the kind alone and not on a
 * placed panel. The parsing checks share one log, so their order matters: good text, then empty,
 * then malformed.
 */
#include "board/PanelDefinition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/BasicPanel.h"
#include "board/EmptyPanel.h"
#include "board/GameManager.h"
#include "board/InvisibleObstructionPanel.h"
#include "board/LockedPanel.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class PanelDefinitionTest : public BoardTest {};

TEST_F(PanelDefinitionTest, TheNineQuestionsOfTheBasicKinds) {
    // solid, fallable, fillable, matchable, stealable, switchable, destroyable, splash, piece hurt
    using Row = std::array<bool, 9>;
    struct Case {
        PanelDefinition::PanelType type;
        std::string kind;
        Row answers;
    } cases[] = {
        {PanelDefinition::PanelType::BASIC, "BasicPanel", {0, 1, 1, 1, 1, 1, 0, 0, 1}},
        {PanelDefinition::PanelType::EMPTY, "EmptyPanel", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION,
         "InvisibleObstructionPanel",
         {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {PanelDefinition::PanelType::LOCKED, "LockedPanel", {0, 1, 1, 1, 1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        PanelDefinition* pnd = GM().GetPanelDefinition(c.type);
        ASSERT_NE(pnd, nullptr) << c.kind;
        EXPECT_EQ(pnd->TypeName(), c.kind);
        // The arrays are compared by position, so this order must match the list above Row.
        // LOCKED, for instance, differs from BASIC in three places: not switchable, destroyable,
        // and its piece is not hurt.
        const Row got = {
            pnd->IsSolid(nullptr),       pnd->IsFallable(nullptr),      pnd->IsFillable(nullptr),
            pnd->IsMatchable(nullptr),   pnd->IsStealable(nullptr),     pnd->IsSwitchable(nullptr),
            pnd->IsDestroyable(nullptr), pnd->IsSplashHitable(nullptr), pnd->IsDestroyablePiece(nullptr)};
        EXPECT_EQ(got, c.answers) << c.kind;
        EXPECT_FALSE(pnd->IsGroupDestroyable(nullptr)) << c.kind;
    }
    // The two closed kinds answer alike but type tests tell them apart.
    PanelDefinition* hole = GM().GetPanelDefinition(PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION);
    // A cast of a null pointer would pass here too, but the loop has already asserted that this
    // kind exists.
    EXPECT_EQ(dynamic_cast<EmptyPanel*>(hole), nullptr);
}

TEST_F(PanelDefinitionTest, EntryParametersAndBadTexts) {
    PanelDefinition* basic = GM().GetPanelDefinition(0);
    // The value of p is itself JSON in escaped quotes; it is kept as text in info, not parsed
    // further.
    auto record = basic->ConvertToData(R"({"s":3,"c":4,"p":"{\"t\":1}"})");
    EXPECT_EQ(record->strength, 3);
    EXPECT_EQ(record->color, 4);
    EXPECT_EQ(record->info, std::optional<std::string>("{\"t\":1}"));
    EXPECT_EQ(basic->ConvertToData("")->strength, 0);  // no parameters: the defaults, quietly
    // Has to come before the broken text below, which logs an error of its own.
    EXPECT_EQ(Log().Count(engine::LogType::Error), 0u);
    // Malformed text still yields a record with default values, so the result can be dereferenced.
    EXPECT_EQ(basic->ConvertToData("{broken")->strength, 0);
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "ExtraData : malformed parameter text - {broken"));
    EXPECT_FALSE(basic->ConvertToPanelInfo("{}").has_value());
}

}  // namespace
