/*
 * Checks the static helpers of Function against tables of inputs: which level data set a player
 * gets, how screen shape turns into board scales, small comparisons, and the popup and starter
 * bundle conditions. The helpers keep their results in process-wide state, namely the preferences,
 * the Root postfix and the scale values, so a test sets up its inputs, calls the helper and reads
 * the result back through getters or stored keys. That state outlives a test body, which is why
 * the fixture and several tests put it back before they end.
 */
#include "screens/Function.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/SqlitePreferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "support/Catalogue.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

using engine::Preferences;

class FunctionTest : public support::LevelDataTest {
  protected:
    void TearDown() override {
        // The postfix is static. The "B" left by the InitLevelData test would otherwise still be
        // selected when a later test writes and reloads Data.Root.bin.
        Root::SetPostfix("");
        LevelDataTest::TearDown();
    }
};

// The advertising ids of the table sum to 1049 (index 49) and 1050 (index 50).
const std::string kSum1049 = std::string(10, 'd') + "1";
// In ASCII ten 'd' give 10 * 100 = 1000, then '1' adds 49 and '2' adds 50. The two ids thus sit on
// either side of the switch from MASTER to B.
const std::string kSum1050 = std::string(10, 'd') + "2";

TEST_F(FunctionTest, DataSetChoiceTable) {
    struct Case {
        std::optional<std::string> stored;
        std::string id;
        std::string chosen;
    };
    // A stored MASTER or B wins over the id, even one that would pick the other set. "A" and the
    // lower-case "master" are not accepted names, so there the id decides as if no choice had been
    // stored.
    const std::vector<Case> cases = {
        {std::nullopt, kSum1049, "MASTER"},
        {std::nullopt, kSum1050, "B"},
        {"", kSum1050, "B"},
        {"A", kSum1049, "MASTER"},
        {"master", kSum1050, "B"},
        {"MASTER", kSum1050, "MASTER"},
        {"B", kSum1049, "B"},
        {std::nullopt, "", "MASTER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)") + " / " + c.id);
        // ChooseDataSet stores its answer, so the MASTER from the first row would otherwise
        // override the id of the second.
        Preferences::Install(nullptr);
        if (c.stored) Preferences::SetString(Function::kDataSetKey, *c.stored);
        sdk::Device::SetAdvertisingIdSetting(c.id);
        EXPECT_EQ(Function::ChooseDataSet(), c.chosen);
        EXPECT_EQ(Function::DataSet(), c.chosen) << "stored for the next runs";
    }
}

TEST_F(FunctionTest, SettingTheDataSetSavesTheStore) {
    const auto file = dir.Path() / "prefs.db";
    Preferences::Install(engine::SqlitePreferences::Open(file));
    EXPECT_EQ(Function::DataSet(), "");
    Function::DataSet("B");
    // The argument is evaluated first, so the file is reopened while the old store is still
    // installed. A setter that left the write to the old store's destruction would be too late.
    Preferences::Install(engine::SqlitePreferences::Open(file));  // as after a crash
    EXPECT_EQ(Function::DataSet(), "B");
}

// The chosen set's name becomes part of the asset name. With themes of 3 and 2 levels the total is
// 5, and the second theme's baseIndex is 3, the number of levels before it.
TEST_F(FunctionTest, InitLevelDataLoadsTheChosenSet) {
    Preferences::SetString(Function::kDataSetKey, "B");
    WriteAsset("Data.Root.B.bin", LevelWriter::Write(*support::MakeRoot({3, 2})));
    auto root = Function::InitLevelData();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->TotalLevelCount(), 5);
    EXPECT_EQ(Root::GetPostfix(), "B");
    EXPECT_EQ((*root->themes)[1]->baseIndex, 3) << "initialised";
    EXPECT_EQ(Preferences::GetString("Theme_0"), R"({"IsOpened":true})");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "DataContainer.SetPostfix : B"));
}

TEST(FunctionScaleTest, CellScaleFollowsTheCameraAspect) {
    struct Case {
        int width, height;
        float controlAspect;
    } cases[] = {
        {540, 960, 1.225f},   // tall
        {600, 1000, 1.225f},  // exactly 0.6 is still tall
        {720, 1080, 1.1f},
        {768, 1024, 0.95f},  // wide: the board must shrink to fit
    };
    for (const Case& c : cases) {
        floe_test::TestEngine env;
        engine::Screen::SetResolution(c.width, c.height);
        // InitScale changes nothing without a camera, so each row's new engine needs its own.
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        Function::InitScale();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(Function::BlockScale(), aspect / 0.5633803f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(Function::ControlAspect(), c.controlAspect) << c.width << "x" << c.height;
        // For 540x960 the aspect is 0.5625 and the block scale about 0.9984, giving 1.225 *
        // 1.0857143 * 0.9984 / 0.76, about 1.747.
        EXPECT_FLOAT_EQ(Function::NormalBlockScale(),
                        c.controlAspect * 1.0857143f * aspect / 0.5633803f / 0.76f);
        // The scales are static and outlive the engine; the tests that expect untouched scales of
        // 1 depend on this reset.
        Function::ResetScale();
    }
}

// Fit grows on both sides of a middle range. 1080x1920 is narrower than 0.5633803 and gets
// 0.5633803 / 0.5625, about 1.0016; 740x1000 is wider than 0.6760563 and gets 0.74 / 0.6760563,
// about 1.0946; 600x1000 lies between them and stays at 1. The last row also shows that 0.74 still
// takes the middle control aspect of 1.1, while the tablet's 0.75 takes 0.95.
TEST(FunctionScaleTest, FitScaleTable) {
    struct Case {
        int width, height;
        float fit, block, control;
    } cases[] = {
        {1080, 1920, 0.5633803f / 0.5625f, 0.5625f / 0.5633803f, 1.225f},  // a phone: taller than the design
        {1536, 2048, 1536.f / (2048.f * 0.6760563f), 0.75f / 0.5633803f, 0.95f},  // a tablet
        {600, 1000, 1, 0.6f / 0.5633803f, 1.225f},                                // aspect 0.6 exactly
        {740, 1000, 740.f / 676.0563f, 0.74f / 0.5633803f, 1.1f},                 // aspect 0.74 exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        floe_test::TestEngine env;
        engine::Screen::SetResolution(c.width, c.height);
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        Function::Init();
        EXPECT_NEAR(Function::FitScale(), c.fit, 1e-5);
        EXPECT_NEAR(Function::BlockScale(), c.block, 1e-5);
        EXPECT_FLOAT_EQ(Function::ControlAspect(), c.control);
        Function::ResetScale();
    }
}

// Width over height would be 0/0 here, a NaN that would spread into the scales. The camera is
// present so that only the screen size can be what leaves them at 1.
TEST(FunctionScaleTest, AZeroSizedScreenLeavesTheScales) {
    floe_test::TestEngine env;
    engine::Screen::SetResolution(0, 0);
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    Function::InitScale();
    EXPECT_FLOAT_EQ(Function::FitScale(), 1);
    EXPECT_FLOAT_EQ(Function::BlockScale(), 1);
    EXPECT_FLOAT_EQ(Function::ControlAspect(), 1);
}

TEST(FunctionRulesTest, ComparisonsIncludeTheirBoundsAndTiesGoFirst) {
    // 4 and 6 are both 1 away from 5, so the earlier argument wins, as the swapped call confirms.
    // In the third call 6 is nearer than 3 and wins from second place.
    EXPECT_FLOAT_EQ(Function::Closest(5, 4, 6), 4);
    EXPECT_FLOAT_EQ(Function::Closest(5, 6, 4), 6);
    EXPECT_FLOAT_EQ(Function::Closest(5, 3, 6), 6);
    EXPECT_TRUE(Function::Between(3, 3, 5));
    EXPECT_TRUE(Function::Between(5, 3, 5));
    EXPECT_FALSE(Function::Between(6, 3, 5));
    // With two arguments the bound is a magnitude: -2 lies within 2, while 2.5 does not.
    EXPECT_TRUE(Function::Between(-2.f, 2.f));
    EXPECT_FALSE(Function::Between(2.5f, 2.f));
    EXPECT_TRUE(Function::Similar(1.05f, 1.f, 0.06f));
    EXPECT_FALSE(Function::Similar(1.1f, 1.f, 0.05f));
    EXPECT_FALSE(Function::IsBundlePopupShowTime());
}

TEST_F(FunctionTest, RefreshPopupShowTimeIsLocalNowPlusSixHoursOrHalfAnHour) {
    floe_test::TestEngine env;
    env.clock->SetUtc(*engine::DateFormat::ParseUtc("2024-05-06T10:00:00Z", "yyyy-MM-ddTHH:mm:ssZ"));
    // 10:00 UTC is 19:00 local time. Six hours more crosses midnight to 01:00 on the 7th, and half
    // an hour gives 19:30 on the 6th, so a result based on UTC would fail both checks.
    env.clock->SetLocalOffset(std::chrono::hours(9));
    Function::RefreshPopupShowTime(true);
    EXPECT_EQ(Preferences::GetString("BUNDLE_POPUP_SHOW_TIME"), "20240507010000");
    Function::RefreshPopupShowTime(false);
    EXPECT_EQ(Preferences::GetString("BUNDLE_POPUP_SHOW_TIME"), "20240506193000");
}

TEST_F(FunctionTest, StarterBundleFromThirtyClearedLevelsWithoutAStarterPack) {
    floe_test::TestEngine env;
    auto store = engine::GameObject::Create("TillboxContext");
    store->AddComponent<TillboxContext>(support::ShippedCatalogue());
    for (int cleared : {29, 30}) {
        SCOPED_TRACE(cleared);
        auto root = support::MakeRoot({40});
        WriteAsset("Data.Root.bin", LevelWriter::Write(*root));
        // Root holds the data it has loaded, so the newly written file has to be reloaded before
        // levels are marked, or the second pass would work on the first pass's records.
        Root::Reload();
        auto data = Root::Data();
        ASSERT_TRUE(data);
        data->Initialize();
        for (int i = 0; i < cleared; ++i) data->ThemeAt(0)->LevelAt(i)->record().Cleared = true;
        EXPECT_EQ(Function::IsStarterBundlePurchasable(), cleared >= 30);
    }
    // The 30 cleared levels of the last pass are still in place, so owning the pack is the only
    // thing that can turn the answer to false.
    Larkspire::Wallet::Gain("starter_pkg", 1);
    EXPECT_FALSE(Function::IsStarterBundlePurchasable());
    engine::GameObject::DestroyImmediate(store.get_if());
    Larkspire::Wallet::Reset();
}

// The expected 1 is the reset value, not something InitScale computes, so a scale test that
// skipped ResetScale could make this one fail.
TEST(FunctionScaleTest, WithoutACameraTheScalesStayAsTheyWere) {
    floe_test::TestEngine env;
    Function::InitScale();
    EXPECT_FLOAT_EQ(Function::BlockScale(), 1);
    EXPECT_FLOAT_EQ(Function::ControlAspect(), 1);
}

}  // namespace
