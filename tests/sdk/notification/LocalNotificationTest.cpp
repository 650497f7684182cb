/*
 * Registers, replaces, cancels and delivers local notifications through a FileLocalNotification,
 * and checks both its Scheduled list and the JSON file in the data folder. The tests hand
 * DeliverDue the time themselves, so none of them waits for a clock. The last test plants a
 * damaged file first and follows it through to a schedule that works again.
 */
#include "sdk/notification/LocalNotification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Culture.h"
#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

using sdk::FileLocalNotification;

class LocalNotificationTest : public support::ServicesTest {
  protected:
    std::filesystem::path File() const { return engine::DataFolder::Path() / "notifications.json"; }
    FileLocalNotification device;
};

TEST_F(LocalNotificationTest, DueEntriesAreShownOnceAndDroppedTheRestStay) {
    ASSERT_TRUE(device.registNotification("Lives are full", "Quillmere", "12/28/2026 18:40:00", false, 0));
    ASSERT_TRUE(device.registNotification("Come back", "Quillmere", "12/29/2026 19:00:00", true, 1));
    ASSERT_TRUE(device.registNotification("Earlier", "Quillmere", "12/28/2026 09:00:00", false, 2));
    ASSERT_TRUE(std::filesystem::exists(File()));

    // Exactly the first entry's date, so an entry due at this very second counts. 09:00 that day
    // is past and 12/29 is still ahead, hence 2.
    auto at = *engine::Culture::ParseDateTime("12/28/2026 18:40:00");
    EXPECT_EQ(device.DeliverDue(at), 2);
    const auto lines = Log().Messages(engine::LogType::Log);
    std::vector<std::string> shown;
    for (const auto& l : lines)
        if (l.rfind("LocalNotification: ", 0) == 0) shown.push_back(l);
    // Shown by date, not by index or order of registration: "Earlier" came in last with index 2.
    EXPECT_EQ(shown, (std::vector<std::string>{"LocalNotification: Quillmere: Earlier",
                                               "LocalNotification: Quillmere: Lives are full"}));
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].index, 1);
    EXPECT_EQ(device.DeliverDue(at), 0);
}

TEST_F(LocalNotificationTest, UnreadableDateIsRefusedAndAnIndexIsReplaced) {
    // Year first does not parse, and the refusal must come before anything reaches the disk.
    EXPECT_FALSE(device.registNotification("m", "t", "2026-12-28 18:40", false, 0));
    EXPECT_FALSE(std::filesystem::exists(File()));
    ASSERT_TRUE(device.registNotification("first", "t", "12/28/2026 18:40:00", false, 3));
    ASSERT_TRUE(device.registNotification("second", "t", "12/30/2026 18:40:00", false, 3));
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].message, "second");
    EXPECT_TRUE(device.unregistNotification(3));
    EXPECT_TRUE(device.unregistNotification(3)) << "cancelling what is not scheduled is no failure";
    EXPECT_TRUE(device.Scheduled().empty());
}

TEST_F(LocalNotificationTest, CorruptScheduleIsSetAsideNotOverwritten) {
    std::filesystem::create_directories(File().parent_path());
    // Valid JSON, but the index is a text, so it is the shape that is rejected.
    std::ofstream(File()) << "[{\"index\": \"zero\"}]";
    EXPECT_TRUE(device.Scheduled().empty());
    EXPECT_TRUE(Log().ContainsSubstring("is not a schedule"));
    std::filesystem::path aside = File();
    // Appends to the file name, giving notifications.json.corrupt.
    aside += ".corrupt";
    EXPECT_TRUE(std::filesystem::exists(aside));
    ASSERT_TRUE(device.registNotification("m", "t", "12/28/2026 18:40:00", false, 0));
    EXPECT_EQ(device.Scheduled().size(), 1u);
}

}  // namespace
