/*
 * Checks the folder-backed cloud storage at two levels: how an address turns into a path below
 * cloud/ in the data folder, and how an asynchronous copy reports its progress and its end. The
 * copy test puts its object into that folder itself. Each request is followed by Join, and only
 * then are the results of the callbacks read.
 */
#include "sdk/cloud/CloudStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using sdk::LocalCloudStorage;

class CloudStorageTest : public support::ServicesTest {
  protected:
    std::filesystem::path Cloud() const { return engine::DataFolder::Path() / "cloud"; }
};

TEST_F(CloudStorageTest, AddressesStayInsideTheCloudFolder) {
    struct Case {
        const char* address;
        std::optional<std::string> under;  // the path below cloud/
    };
    const Case cases[] = {
        {"gs://floe-data/levels/levelData.bin", "levels/levelData.bin"},
        {"levels/levelData.bin", "levels/levelData.bin"},
        {"gs://bucket-only", std::nullopt},
        {"../preferences.db", std::nullopt},
        {"gs://b/levels/../../secret", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto resolved = LocalCloudStorage::Resolve(c.address);
        if (c.under) {
            ASSERT_TRUE(resolved.has_value()) << c.address;
            EXPECT_EQ(*resolved, Cloud() / *c.under) << c.address;
        } else {
            EXPECT_FALSE(resolved.has_value()) << c.address;
        }
    }
}

TEST_F(CloudStorageTest, CopiesWithProgressAndFailsWithoutTheObject) {
    std::filesystem::create_directories(Cloud() / "levels");
    // One chunk plus 10 bytes takes two steps, so progress is expected as (kChunk, kChunk + 10)
    // and then (kChunk + 10, kChunk + 10).
    const std::string bytes(LocalCloudStorage::kChunk + 10, 'L');
    std::ofstream(Cloud() / "levels" / "data.bin", std::ios::binary) << bytes;
    const auto target = engine::DataFolder::Path() / "out.bin";

    LocalCloudStorage storage;
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::vector<sdk::TaskEnd> ends;
    storage.GetFileAsync("gs://floe/levels/data.bin", target,
                         [&](int64_t done, int64_t total) { progress.emplace_back(done, total); },
                         [&](sdk::TaskEnd end) { ends.push_back(end); });
    // The callbacks hold progress and ends by reference, and both are destroyed before storage, so
    // the copy has to be over before the test goes on.
    storage.Join();
    const int64_t total = static_cast<int64_t>(bytes.size());
    EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{LocalCloudStorage::kChunk, total}, {total, total}}));
    std::ifstream in(target, std::ios::binary);
    std::stringstream copied;
    copied << in.rdbuf();
    EXPECT_EQ(copied.str(), bytes);

    // A null progress callback is accepted. A missing object and an address that does not resolve
    // both end as Faulted through the end callback.
    storage.GetFileAsync("gs://floe/levels/none.bin", target, nullptr, [&](sdk::TaskEnd end) { ends.push_back(end); });
    storage.Join();
    storage.GetFileAsync("gs://floe/../x", target, nullptr, [&](sdk::TaskEnd end) { ends.push_back(end); });
    storage.Join();
    EXPECT_EQ(ends, (std::vector<sdk::TaskEnd>{sdk::TaskEnd::Completed, sdk::TaskEnd::Faulted, sdk::TaskEnd::Faulted}));
}

}  // namespace
