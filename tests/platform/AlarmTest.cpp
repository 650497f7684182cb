/*
 * Checks the alarm registry against a recording notification device. An entry lives in three
 * places that must agree: the registry in memory, the device's schedule, and the preferences,
 * which hold the whole list under "Alarm" and one index under "LS_ALARM_" plus the key.
 * Alarm::Reset drops only what is in memory, so the next use reads the stored list again, as a new
 * process would. Registry and device are global, so the fixture resets both before and after a
 * test. The clock stands still at 18:40 local time, which makes the expected dates exact.
 */
#include "platform/Alarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateFormat.h"
#include "engine/storage/Preferences.h"
#include "sdk/notification/LocalNotification.h"
#include "support/Services.h"

namespace {

using Larkspire::Alarm;
using Scheduled = sdk::RecordingLocalNotification::Scheduled;
using namespace std::chrono_literals;

class AlarmTest : public support::ServicesTest {
  protected:
    AlarmTest() {
        // 28 Dec 2026 16:40 UTC on a device at UTC+2: local 18:40.
        env.clock->SetUtc(*engine::DateFormat::ParseUtc("2026-12-28T16:40:00Z", "yyyy-MM-ddTHH:mm:ssZ"));
        env.clock->SetLocalOffset(2h);
        sdk::LocalNotification::Install(device);
        Alarm::Reset();
    }
    ~AlarmTest() override {
        Alarm::Reset();
        sdk::LocalNotification::Install(nullptr);
    }
    // Uses the overload that takes hours from now as a double: 5 hours after 18:40 is 23:40. Other
    // tests pass a local point in time instead.
    static void Schedule(const std::string& key, double hours = 1) {
        Alarm::Register(key, "Quillmere", key + " text", hours, false);
    }
    // The indices come in ascending order, not in order of registration: D, registered last with
    // index 1, is expected between 0 and 2.
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const auto& s : device->Schedule()) out.push_back(s.index);
        return out;
    }
    std::shared_ptr<sdk::RecordingLocalNotification> device = std::make_shared<sdk::RecordingLocalNotification>();
};

TEST_F(AlarmTest, NewEntriesTakeTheSmallestFreeIndex) {
    Schedule("A");
    Schedule("B");
    Schedule("C");
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(engine::Preferences::GetInt("LS_ALARM_B", -1), 1);

    // Unregistering frees index 1 and its preference, and the next new key takes that gap, not 3.
    Alarm::Unregister("B");
    EXPECT_EQ(Indices(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(engine::Preferences::HasKey("LS_ALARM_B"));
    Schedule("D");
    EXPECT_EQ(engine::Preferences::GetInt("LS_ALARM_D", -1), 1);
    EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
}

TEST_F(AlarmTest, RegisteringAScheduledKeyCancelsItFirst) {
    Schedule("A");
    Schedule("B");
    // The cancel gives index 0 back before the new entry looks for a free one, so A keeps 0
    // although B holds 1.
    Schedule("A", 5);
    const auto calls = device->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], "unregistNotification [0]");
    EXPECT_EQ(calls[3], R"(registNotification ["A text","Quillmere","12/28/2026 23:40:00",false,0])");
    EXPECT_EQ(Alarm::Entrys().size(), 2u);
}

TEST_F(AlarmTest, DeviceGetsTextBeforeTitleAndTheLocalDateInTheGeneralForm) {
    // 28 Dec 18:40 plus 26 h 30 min is 29 Dec 21:10 local, which the device gets. The store holds
    // the same moment two hours lower, at 19:10 UTC.
    Alarm::Register("Daily1", "Quillmere", "Your puzzle waits", engine::Time::LocalNow() + 26h + 30min, true);
    EXPECT_EQ(device->Calls(), std::vector<std::string>{
                                   R"(registNotification ["Your puzzle waits","Quillmere","12/29/2026 21:10:00",true,0])"});
    // Stored as UTC with a Z.
    EXPECT_EQ(engine::Preferences::GetString("Alarm"),
              R"([{"key":"LS_ALARM_Daily1","index_":0,"title":"Quillmere","msg":"Your puzzle waits","date":"2026-12-29T19:10:00Z"}])");
}

TEST_F(AlarmTest, ADateIsScheduledToTheSecondNotThroughFractionalHours) {
    // 34 h 40 min is no exact number of hours in a double: the old round trip gave 03:19:59.
    Alarm::Register("Daily2", "Quillmere", "text", engine::Time::LocalNow() + 34h + 40min, false);
    EXPECT_EQ(Alarm::Entrys().at(0).date, engine::Time::LocalNow() + 34h + 40min);
    EXPECT_NE(engine::Preferences::GetString("Alarm").find("\"date\":\"2026-12-30T03:20:00Z\""), std::string::npos)
        << engine::Preferences::GetString("Alarm");
}

// The present moment itself already counts as too late. The time must be tested before the old
// entry is cancelled; otherwise the device would show a cancel call and the player would lose the
// earlier notification.
TEST_F(AlarmTest, ATimeNotInTheFutureKeepsTheEarlierNotification) {
    Schedule("Heart");
    for (auto when : {engine::Time::LocalNow(), engine::Time::LocalNow() - 1h}) {
        Alarm::Register("Heart", "Quillmere", "later", when, false);
        EXPECT_EQ(device->Calls().size(), 1u);
        EXPECT_EQ(Indices(), std::vector<int>{0});
        EXPECT_EQ(Alarm::Entrys().at(0).msg, "Heart text");
    }
}

TEST_F(AlarmTest, ALaterRunCancelsTheEarlierRunsNotifications) {
    Schedule("A");
    Schedule("B");
    Alarm::Reset();  // the next process
    device->ClearCalls();
    Alarm::AllUnregister();
    EXPECT_EQ(device->Calls(), (std::vector<std::string>{"unregistNotification [0]", "unregistNotification [1]"}));
    EXPECT_EQ(engine::Preferences::GetString("Alarm"), "[]");
    EXPECT_FALSE(engine::Preferences::HasKey("LS_ALARM_A"));
    EXPECT_FALSE(engine::Preferences::HasKey("LS_ALARM_B"));
    EXPECT_TRUE(Alarm::Entrys().empty());
}

// A refusal is only logged. The entry stays listed when the device will not register it, and is
// dropped when the device will not cancel it, so AllUnregister counts one failure, for B alone.
TEST_F(AlarmTest, DeviceRefusalsAreLoggedAndTheRegistryGoesOn) {
    device->registResult = false;
    Schedule("A");
    EXPECT_TRUE(Log().Contains("AlarmRegister Fail"));
    EXPECT_EQ(Alarm::Entrys().size(), 1u);
    device->unregistResult = false;
    Schedule("B");
    Alarm::Unregister("A");
    EXPECT_TRUE(Log().Contains("AlarmUnregister failCnt : 1"));
    Alarm::AllUnregister();
    EXPECT_TRUE(Log().Contains("AllUnregister failCnt : 1"));
    EXPECT_TRUE(Alarm::Entrys().empty());
}

TEST_F(AlarmTest, AnUnreadableStoreStartsEmptyWithAWarning) {
    engine::Preferences::SetString("Alarm", "{oops");
    Alarm::Reset();
    EXPECT_TRUE(Alarm::Entrys().empty());
    EXPECT_TRUE(Log().ContainsSubstring("Alarm.Init : \"Alarm\" is not a list of entries"));
}

}  // namespace
