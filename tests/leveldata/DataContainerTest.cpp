/*
 * Checks how Root finds, loads, keeps and reloads the level asset. The postfix picks the file
 * name, Data() loads the asset when none is held, and Reload makes the next use read it again. The
 * postfix, the loaded root and the installed file system are static state shared by all tests, so
 * SetUp and TearDown put them back. The assets are written by LevelWriter into the test's own
 * folder, with different level counts to tell them apart.
 */
#include "leveldata/DataContainer.h"

#include <gtest/gtest.h>

#include "leveldata/LevelWriter.h"
#include "platform/ZeltHelper.h"
#include "platform/ZeltHelperInstance.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "support/LevelData.h"

namespace {

using engine::LogType;

class DataContainerTest : public support::LevelDataTest {
  protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        ZeltHelperInstance::RegisterFactory();  // the event log keeps the prefix in its logger
        // Set names no shipped asset carries, so only this test's folder can answer.
        Root::SetPostfix("TEST");
        Root::Reload();
        // Removed after the Reload, so that a test starts without a storage hook and can see its
        // first load install one.
        JsonFileSystem::SetFileSystem(nullptr);
        // Cleared last, so that the checks see just the lines the test itself causes.
        log.Clear();
    }
    void TearDown() override {
        // The postfix outlives the fixture, so it must be emptied here or the next test would look
        // for this one's names.
        Root::SetPostfix("");
        ZeltHelper::Reset();
        LevelDataTest::TearDown();
    }
    // Each number is the level count of one theme: {2} writes a root with one theme of two levels.
    void WriteRoot(const std::string& name, const std::vector<int>& themes) {
        WriteAsset(name, LevelWriter::Write(*support::MakeRoot(themes)));
    }
};

TEST_F(DataContainerTest, PostfixNamesTheAsset) {
    WriteRoot("Data.Root.TEST.bin", {2});
    WriteRoot("Data.Root.TESTB.bin", {5});
    ASSERT_TRUE(Root::Data());
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 2);
    EXPECT_TRUE(log.Contains(LogType::Log, "Data.Root.TEST Binary Loading done - 0"));

    Root::SetPostfix("TESTB");
    EXPECT_TRUE(log.Contains(LogType::Log, "DataContainer.SetPostfix : TESTB"));
    EXPECT_EQ(Root::GetPostfix(), "TESTB");
    EXPECT_EQ(ZeltHelper::Prefix(), ".TESTB");
    EXPECT_EQ(FirebaseAnalyticsHelper::Prefix(), ".TESTB");
    EXPECT_EQ(ResourceFileSystem::SubPath(), "TESTB");
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 2) << "SetPostfix alone does not reload";

    Root::Reload();
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 5);
}

// Uses a folder of its own that holds just the plain file, so the three levels can't come from
// another asset.
TEST_F(DataContainerTest, EmptyPostfixReadsThePlainName) {
    auto other = dir.Path() / "plain";
    engine::Resources::SetRoot(other);
    support::WriteFile(other / "Data.Root.bin", LevelWriter::Write(*support::MakeRoot({3})));
    Root::SetPostfix("");
    Root::Reload();
    ASSERT_TRUE(Root::Data());
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 3);
    // The log line has a dot after Data.Root even with an empty postfix, unlike the file name.
    EXPECT_TRUE(log.Contains(LogType::Log, "Data.Root. Binary Loading done - 0"));
}

TEST_F(DataContainerTest, FailedLoadHoldsNothingAndIsRetriedAtNextUse) {
    EXPECT_EQ(Root::Data(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "DataContainer.LoadBinary : Data.Root.TEST.bin is missing"));
    EXPECT_TRUE(log.Contains(LogType::Log, "Data.Root.TEST Binary Loading done - 0"))
        << "also after a failure";

    std::string good = LevelWriter::Write(*support::MakeRoot({4}));
    // Half of a good asset makes the reader fail partway, and the records read up to there must
    // not be handed out.
    WriteAsset("Data.Root.TEST.bin", good.substr(0, good.size() / 2));  // truncated
    log.Clear();
    EXPECT_EQ(Root::Data(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring("DataContainer.LoadBinary : Data.Root.TEST.bin is malformed - "));

    WriteAsset("Data.Root.TEST.bin", good);
    // There is no Reload in between: as nothing is held after a failure, Data() tries the file
    // again by itself.
    ASSERT_NE(Root::Data(), nullptr);
    EXPECT_EQ(Root::Data()->TotalLevelCount(), 4);
}

TEST_F(DataContainerTest, FirstLoadInstallsTheStorageHookForGood) {
    EXPECT_FALSE(JsonFileSystem::HasVaileFileSystem());
    Root::Data();  // fails: still installs the hook
    EXPECT_TRUE(JsonFileSystem::HasVaileFileSystem());

    // Answers every key with grade 3. If a later load put the default hook back, the level would
    // read from the empty store and have grade 0.
    struct Recording : IJsonFileSystem {
        std::string Read(const std::string&) override { return ""; }
        void Write(const std::string&, const std::string&) override {}
        std::string LoadContext(const std::string&) override { return R"({"Grade":3})"; }
        void SaveContext(const std::string&, const std::string&) override {}
    };
    JsonFileSystem::SetFileSystem(std::make_shared<Recording>());
    WriteRoot("Data.Root.TEST.bin", {1});
    Root::Reload();
    EXPECT_EQ(Root::Data()->GetThemeFromIndex(1)->LevelAt(0)->record().Grade, 3)
        << "later loads keep the hook";
}

TEST_F(DataContainerTest, ReloadForgetsTheOldRecords) {
    WriteRoot("Data.Root.TEST.bin", {2});
    auto old = Root::Data();
    old->Initialize();
    // Themes are looked up from 1 but levels from 0, so this is the second level of the first
    // theme.
    Data::Level& level = *old->GetThemeFromIndex(1)->LevelAt(1);
    level.record().Score = 50;  // changed but never saved
    // Game data, one theme, two levels and one episode make 5.
    EXPECT_EQ(ContextPool::Count(), 5u);

    // The old root is still held by this test, so its holders are alive. That they leave the pool
    // must be the work of Reload and not of their destructors.
    Root::Reload();
    auto fresh = Root::Data();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(ContextPool::Count(), 5u) << "only the new holders are registered";
    for (auto* holder : ContextPool::Instances()) EXPECT_NE(holder, &level);
    EXPECT_EQ(fresh->GetThemeFromIndex(1)->LevelAt(1)->record().Score, 0) << "read again from the store";
    EXPECT_TRUE(fresh->GetThemeFromIndex(1)->record().IsOpened) << "saved by the old Initialize";
}

TEST_F(DataContainerTest, ResourceFileSystemKeepsToItsFolderAndStore) {
    ResourceFileSystem fs;
    ResourceFileSystem::SubPath("B");
    // The sub-path becomes a folder below Data/text, and Read adds the .txt ending to the name it
    // is given.
    support::WriteFile(dir.Path() / "data" / "Data" / "text" / "B" / "Data.Root.txt", "design text");
    EXPECT_EQ(fs.Read("Data.Root"), "design text");
    EXPECT_EQ(fs.Read("missing"), "");
    EXPECT_TRUE(log.ContainsSubstring("ResourceFileSystem.Read : cannot read "));
    // A name that climbs out of the folder is refused before reading; the caller gets an empty
    // text, as for a missing file, and the log tells the two apart.
    EXPECT_EQ(fs.Read("../../preferences"), "");
    EXPECT_TRUE(log.ContainsSubstring("ResourceFileSystem.Read : refused "));

    fs.Write("Data.Root", "x");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "ResourceFileSystem.Write is not implemented while writing Data.Root"));

    EXPECT_EQ(fs.LoadContext("nothing"), "");
    // Contexts go to Preferences under the same key, and not into the text folder.
    fs.SaveContext("k", "v");
    EXPECT_EQ(engine::Preferences::GetString("k"), "v");
}

}  // namespace
