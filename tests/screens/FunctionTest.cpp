#include "screens/Function.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/SqlitePreferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

using engine::Preferences;

class FunctionTest : public support::LevelDataTest {
  protected:
    void TearDown() override {
        Root::SetPostfix("");
        LevelDataTest::TearDown();
    }
};

// The advertising ids of the table sum to 1049 (index 49) and 1050 (index 50).
const std::string kSum1049 = std::string(10, 'd') + "1";
const std::string kSum1050 = std::string(10, 'd') + "2";

TEST_F(FunctionTest, DataSetChoiceTable) {
    struct Case {
        std::optional<std::string> stored;
        std::string id;
        std::string chosen;
    };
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
    Preferences::Install(engine::SqlitePreferences::Open(file));  // as after a crash
    EXPECT_EQ(Function::DataSet(), "B");
}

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
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        Function::InitScale();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(Function::BlockScale(), aspect / 0.5633803f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(Function::ControlAspect(), c.controlAspect) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(Function::NormalBlockScale(),
                        c.controlAspect * 1.0857143f * aspect / 0.5633803f / 0.76f);
        Function::ResetScale();
    }
}

TEST(FunctionScaleTest, WithoutACameraTheScalesStayAsTheyWere) {
    floe_test::TestEngine env;
    Function::InitScale();
    EXPECT_FLOAT_EQ(Function::BlockScale(), 1);
    EXPECT_FLOAT_EQ(Function::ControlAspect(), 1);
}

}  // namespace
