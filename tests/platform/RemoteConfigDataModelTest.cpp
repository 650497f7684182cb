/*
 * Drives the data model from a remote config fetch to the level data file on disk, using recording
 * services whose scripts decide each outcome. After a successful fetch the app version is checked
 * first, then the MD5 of an existing file is compared with the configured checksum, and a download
 * starts if the file is absent or differs. Results are observed through the two completion events,
 * the log lines, the recorded storage calls and the file itself. The fixture wires the services
 * and handlers before Init(), and Fetch() waits for the background work to end.
 */
#include "platform/RemoteConfigDataModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DateFormat.h"
#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using Outcome = sdk::RecordingRemoteConfig::Outcome;

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RemoteConfigDataModelTest : public support::ServicesTest {
  protected:
    // Member initialisers run before this body, so config and storage already exist here although
    // they are declared after the model. The data folder must exist before Existing() can write
    // into it.
    RemoteConfigDataModelTest() {
        std::filesystem::create_directories(engine::DataFolder::Path());
        model.Use(config, storage);
        model.OnFetchComplete.Add([this](bool ok) { fetched.push_back(ok); });
        model.OnDownloadComplete.Add([this](bool ok) { downloaded.push_back(ok); });
        config->script.values = {{"DataURL", "https://data.example/levels"},
                                 {"ApkVersion", "1.0"},
                                 {"DataVersion", "7"},
                                 {"checksum", "900150983cd24fb0d6963f7d28e17f72"},  // "abc"
                                 {"AndroidURL", "gs://floe-data/levels/levelData.bin"}};
        // The checksum above is the MD5 of these bytes; change one and the other has to follow.
        storage->script.bytes = "abc";
        model.Init();
    }
    // The order of the joins matters: the download is started by the completed fetch, so joining
    // storage first could return before there is anything to wait for.
    void Fetch() {
        model.FetchDataAsync();
        config->Join();
        storage->Join();
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next fetch looks at them.
    void Existing(const std::string& bytes) { std::ofstream(RemoteConfigDataModel::LocalFile(), std::ios::binary) << bytes; }

    RemoteConfigDataModel model;
    std::shared_ptr<sdk::RecordingRemoteConfig> config = std::make_shared<sdk::RecordingRemoteConfig>();
    std::shared_ptr<sdk::RecordingCloudStorage> storage = std::make_shared<sdk::RecordingCloudStorage>();
    std::vector<bool> fetched, downloaded;
};

TEST_F(RemoteConfigDataModelTest, FetchOutcomesGiveTheirLinesEventsAndDownloads) {
    struct Case {
        const char* name;
        Outcome outcome;
        std::string apkVersion;
        std::optional<std::string> existing;  // the file already in the data folder
        // Lines that must be in the log; others may appear beside them.
        std::vector<const char*> lines;
        // Expected arguments of OnFetchComplete. Empty means the event is not raised, as for a
        // pending fetch or a failed version check.
        std::vector<bool> fetched;
        bool downloads;
    };
    const Case cases[] = {
        {"pending", Outcome::Pending, "1.0", {}, {"Fetch completed successfully!", "Latest Fetch call still pending."}, {}, false},
        {"throttled", Outcome::Throttled, "1.0", {}, {"Fetch encountered an error.", "Fetch throttled until 12/28/2026 18:00:00"}, {false}, false},
        {"error", Outcome::Error, "1.0", {}, {"Fetch failed for unknown reason"}, {false}, false},
        {"unknown reason", Outcome::Unknown, "1.0", {}, {"Fetch encountered an error."}, {false}, false},
        {"cancelled", Outcome::Canceled, "1.0", {}, {"Fetch canceled."}, {false}, false},
        {"other app version", Outcome::Success, "1.1", {}, {"ApkVersion check failed"}, {}, false},
        {"no file yet", Outcome::Success, "1.0", {}, {"start download file", "Download finished.", "Data Download Test Succeed"}, {true}, true},
        {"same file", Outcome::Success, "1.0", "abc", {"file already exist", "download file md5 checksum : 900150983cd24fb0d6963f7d28e17f72"}, {true}, false},
        {"other file", Outcome::Success, "1.0", "old", {"file already exist", "start download file"}, {true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().Clear();
        fetched.clear();
        downloaded.clear();
        // An earlier case may have left "abc" behind, which would turn "no file yet" into "same
        // file".
        std::filesystem::remove(RemoteConfigDataModel::LocalFile());
        if (c.existing) Existing(*c.existing);
        config->script.outcome = c.outcome;
        config->script.values["ApkVersion"] = c.apkVersion;
        // Logged in month/day/year order, so this moment appears as "12/28/2026 18:00:00" in the
        // throttled case.
        config->script.throttledEndTime = *engine::DateFormat::ParseUtc("2026-12-28T18:00:00Z", "yyyy-MM-ddTHH:mm:ssZ");
        // The call record grows across the cases, so each one is judged by the difference.
        const size_t downloadsBefore = storage->Calls().size();
        Fetch();
        for (const char* line : c.lines) EXPECT_TRUE(Log().Contains(line)) << line;
        EXPECT_EQ(fetched, c.fetched);
        EXPECT_EQ(storage->Calls().size() - downloadsBefore, c.downloads ? 1u : 0u);
        EXPECT_EQ(downloaded, c.downloads ? std::vector<bool>{true} : std::vector<bool>{});
        if (c.downloads) {
            EXPECT_EQ(Read(RemoteConfigDataModel::LocalFile()), "abc");
        }
    }
    // The log is cleared at the start of each case, so this line comes from the last one, "other
    // file".
    EXPECT_TRUE(Log().Contains("AndroidURL: gs://floe-data/levels/levelData.bin"));
}

TEST_F(RemoteConfigDataModelTest, BrokenDownloadLeavesTheEarlierFileWhole) {
    Existing("old level data");
    storage->script.end = sdk::TaskEnd::Faulted;
    // The task fails after one byte has been written. That byte may not reach the real file, and
    // the ".download" file beside it must be removed.
    storage->script.writtenBeforeFailure = 1;
    Fetch();
    ASSERT_EQ(storage->Calls().size(), 1u);
    EXPECT_EQ(Read(RemoteConfigDataModel::LocalFile()), "old level data");
    EXPECT_FALSE(std::filesystem::exists(RemoteConfigDataModel::LocalFile() + ".download"));
    // A faulted download raises no completion event at all, not even one with false.
    EXPECT_TRUE(downloaded.empty());
    EXPECT_FALSE(Log().Contains("Download finished."));
}

TEST_F(RemoteConfigDataModelTest, DefaultsStandUntilAFetchIsActivatedAndHandlersCanLeave) {
    EXPECT_TRUE(model.isFirebaseInitialized);
    // The script already holds another DataURL, but until a fetch is activated the default set by
    // Init() is what counts.
    EXPECT_EQ(config->GetValue("DataURL"), "default local string");
    RemoteConfigDataModel other;
    other.Use(config, storage);
    // Makes the Firebase check fail for the second model, whose Init() then logs one error and
    // leaves the flag false.
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    other.Init();
    EXPECT_FALSE(other.isFirebaseInitialized);
    EXPECT_EQ(Log().Count(engine::LogType::Error), 1u);

    int calls = 0;
    int id = other.OnFetchComplete.Add([&](bool) { ++calls; });
    // An Error outcome would call the handler with false, as the table above shows, so zero calls
    // proves that the id removed it.
    other.OnFetchComplete.Remove(id);
    config->script.outcome = Outcome::Error;
    other.FetchDataAsync();
    config->Join();
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteConfigDataModelTest, Md5IsLowerCaseHexOfTheFileBytes) {
    struct Case {
        std::string bytes;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},  // many reads
    };
    const auto path = (engine::DataFolder::Path() / "m.bin").string();
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(RemoteConfigDataModel::CalculateMD5(path), c.md5);
    }
    EXPECT_EQ(RemoteConfigDataModel::CalculateMD5(path + ".missing"), "");
    EXPECT_TRUE(RemoteConfigDataModel::VersionCheck("1.0", "1.0"));
    // Versions are compared as they are written, not as numbers: "1.0" and "1.0.0" count as
    // different.
    EXPECT_FALSE(RemoteConfigDataModel::VersionCheck("1.0", "1.0.0"));
}

}  // namespace
