// The reminders' schedule through the notification registry: dates, rotating texts after days
// away (also a clock set back or an unreadable last visit), the lives-full reminder, the stored
// UTC dates on a device east of UTC, the settings, and the texts byte for byte.
#include "metagame/SLMAlarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "metagame/WalletInstance.h"
#include "platform/Alarm.h"
#include "sdk/notification/LocalNotification.h"
#include "support/Services.h"

namespace {

using Larkspire::Alarm;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

// Runs RegisterAlarm against a settable clock and reads the result back from the alarm registry as
// a map from key to date, title and text. The stored preferences carry the state between calls:
// the last visit and two text offsets decide which text comes first. RegisterAlarm reads the visit
// but the tests store it themselves, so StoreVisit has to follow a call for the next one to count
// days from it. A recording device takes the place of the real notifications.
struct Reminder {
    std::string when;  // local "yyyy-MM-dd HH:mm"
    std::string title, text;
};

class SLMAlarmTest : public support::ServicesTest {
  protected:
    SLMAlarmTest() {
        // Every test starts at 06:00 UTC on 16 May 2024; the expected dates below are counted from
        // that day.
        env.clock->SetUtc(*engine::DateFormat::ParseUtc("2024-05-16T06:00:00Z", "yyyy-MM-ddTHH:mm:ssZ"));
        sdk::LocalNotification::Install(device);
        Alarm::Reset();
    }
    ~SLMAlarmTest() override {
        // Undone in the opposite order to the setup: the registry is reset while the recording
        // device is still installed.
        Alarm::Reset();
        sdk::LocalNotification::Install(nullptr);
    }

    // The registry's entries by the game's key (the registry adds its prefix), to the second.
    static std::map<std::string, Reminder> Schedule() {
        std::map<std::string, Reminder> out;
        for (const Alarm::Entry& e : Alarm::Entrys())
            out[e.key.substr(std::string(Alarm::PREFIX).size())] = {
                engine::DateFormat::FormatUtc(std::chrono::round<std::chrono::seconds>(e.date), "yyyy-MM-dd HH:mm"),
                e.title, e.msg};
        return out;
    }
    // What the director does after scheduling: today's local midnight as the last visit.
    static void StoreVisit() {
        engine::Preferences::SetString(
            "LAST_VISIT_DATE", engine::Culture::FormatDateTime(std::chrono::floor<days>(engine::Time::LocalNow())));
    }
    void LaterBy(days d) { env.clock->ShiftUtc(std::chrono::duration_cast<std::chrono::seconds>(d)); }
    static void SetLives(int n) {
        Larkspire::Wallet::current()->Get("heart")->count = n;
        Larkspire::Wallet::Save();
    }

    std::shared_ptr<sdk::RecordingLocalNotification> device = std::make_shared<sdk::RecordingLocalNotification>();
};

TEST_F(SLMAlarmTest, AFirstPauseSchedulesThirtyEveningsAndFiveDormancyDays) {
    SLMAlarm::RegisterAlarm();
    auto s = Schedule();
    // Thirty daily reminders plus five dormancy reminders make 35.
    ASSERT_EQ(s.size(), 35u) << "lives are full: no lives reminder";
    EXPECT_EQ(s.count("HeartAlarm"), 0u);
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(day);
        const Reminder& r = s.at("DailyAlarm" + std::to_string(day));
        EXPECT_EQ(r.title, "Quillmere");
        // Seven daily texts rotate, so day 8 repeats the text of day 1.
        EXPECT_EQ(r.text, SLMAlarm::DAILY_TEXTS[(day - 1) % 7]);
    }
    // The first evening is tomorrow's, although at 06:00 today's 18:40 is still ahead. Thirty days
    // on from 16 May is 15 June.
    EXPECT_EQ(s.at("DailyAlarm1").when, "2024-05-17 18:40");
    EXPECT_EQ(s.at("DailyAlarm30").when, "2024-06-15 18:40");
    // Pairs of days away and text index. There are four dormancy texts for five reminders, so the
    // one on day 28 returns to index 0.
    const std::pair<int, int> dormancy[] = {{3, 0}, {7, 1}, {14, 2}, {21, 3}, {28, 0}};
    for (auto [n, text] : dormancy) EXPECT_EQ(s.at("DormancyAlarm" + std::to_string(n)).text, SLMAlarm::DORMANCY_TEXTS[text]);
    EXPECT_EQ(s.at("DormancyAlarm3").when, "2024-05-19 19:00");
    EXPECT_EQ(engine::Preferences::GetInt("DAILY_ALARM_OFFSET", -1), 0);
    EXPECT_EQ(engine::Preferences::GetInt("DORMANCY_ALARM_OFFSET", -1), 0);

    // A second pause the same day: the same schedule.
    StoreVisit();
    SLMAlarm::RegisterAlarm();
    EXPECT_EQ(Schedule().at("DailyAlarm5").text, s.at("DailyAlarm5").text);
    EXPECT_EQ(Schedule().size(), 35u) << "rescheduled, not added";
}

TEST_F(SLMAlarmTest, DaysAwayTurnTheTextsOn) {
    struct Case {
        const char* name;
        int daily, dormancy;                   // stored offsets
        std::optional<int> daysAgo;            // the last visit; none: never
        std::optional<std::string> lastVisit;  // a stored text instead
        int dailyAfter, dormancyAfter;
    };
    // The daily offset moves by the days away, modulo 7: from 6, thirty days give 36, which is 1.
    // The dormancy offset moves by the number of dormancy days reached, modulo 4: ten days pass 3
    // and 7 and give 2, and thirty days pass all five, so 3 becomes 8 and then 0. Going back three
    // days takes 2 to -1, which wraps to 6, and leaves dormancy alone. With no readable visit both
    // offsets stay.
    const Case cases[] = {
        {"never", 2, 1, std::nullopt, std::nullopt, 2, 1},
        {"same day", 2, 1, 0, std::nullopt, 2, 1},
        {"a day later", 0, 0, 1, std::nullopt, 1, 0},
        {"ten days later", 0, 0, 10, std::nullopt, 3, 2},
        {"thirty days later", 6, 3, 30, std::nullopt, 1, 0},
        {"clock set back three days", 2, 1, -3, std::nullopt, 6, 1},
        {"unreadable last visit", 5, 3, std::nullopt, "16.05.2024", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Preferences::SetInt("DAILY_ALARM_OFFSET", c.daily);
        engine::Preferences::SetInt("DORMANCY_ALARM_OFFSET", c.dormancy);
        // Removes the previous row's visit, so that the row without one really has none.
        engine::Preferences::DeleteKey("LAST_VISIT_DATE");
        if (c.daysAgo) {
            // The visit is stored by moving the clock to that day and back again, so each row
            // schedules from the same present. With -3 the clock goes forward first, which leaves
            // a visit in the future.
            LaterBy(days(-*c.daysAgo));
            StoreVisit();
            LaterBy(days(*c.daysAgo));
        }
        if (c.lastVisit) engine::Preferences::SetString("LAST_VISIT_DATE", *c.lastVisit);
        SLMAlarm::RegisterAlarm();
        EXPECT_EQ(engine::Preferences::GetInt("DAILY_ALARM_OFFSET", -1), c.dailyAfter);
        EXPECT_EQ(engine::Preferences::GetInt("DORMANCY_ALARM_OFFSET", -1), c.dormancyAfter);
        // The offset is the index of the first reminder's text, so day 1 shows the stored value
        // directly.
        EXPECT_EQ(Schedule().at("DailyAlarm1").text, SLMAlarm::DAILY_TEXTS[c.dailyAfter]);
        EXPECT_EQ(Schedule().at("DormancyAlarm3").text, SLMAlarm::DORMANCY_TEXTS[c.dormancyAfter]);
    }
    EXPECT_TRUE(Log().ContainsSubstring("16.05.2024"));
}

TEST_F(SLMAlarmTest, ACalendarDayKeepsItsTextAcrossReschedules) {
    SLMAlarm::RegisterAlarm();
    StoreVisit();
    std::map<std::string, std::string> first;
    for (const auto& [key, r] : Schedule())
        if (key.rfind("DailyAlarm", 0) == 0) first[r.when] = r.text;
    // Four days later the offset is 4. Day 1 is now 21 May with text 4, the same text that day 5
    // had for that date in the first schedule.
    LaterBy(days(4));
    SLMAlarm::RegisterAlarm();
    int compared = 0;
    for (const auto& [key, r] : Schedule()) {
        if (key.rfind("DailyAlarm", 0) != 0 || !first.count(r.when)) continue;
        EXPECT_EQ(r.text, first[r.when]) << r.when;
        ++compared;
    }
    // The first schedule covers 17 May to 15 June and the second 21 May to 19 June, so 30 - 4 = 26
    // dates are in both. The exact count also keeps the loop from passing with nothing compared.
    EXPECT_EQ(compared, 26);
}

TEST_F(SLMAlarmTest, TheLivesReminderComesOnlyWhileLivesRecharge) {
    env.clock->SetLocalOffset(hours(2));
    SetLives(2);
    // Due in 20 minutes, then two more lives of 30: full at 07:20 UTC, 09:20 local.
    engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME,
                                   engine::Culture::FormatDateTime(engine::Time::UtcNow() + minutes(20)));
    SLMAlarm::RegisterAlarm();
    auto s = Schedule();
    ASSERT_EQ(s.count("HeartAlarm"), 1u);
    EXPECT_EQ(s.at("HeartAlarm").when, "2024-05-16 09:20");
    EXPECT_EQ(s.at("HeartAlarm").text, SLMAlarm::HEART_TEXT);
    EXPECT_EQ(s.at("HeartAlarm").title, "Quillmere");
    EXPECT_TRUE(Log().Contains("--------------alarm heart: 05/16/2024 09:20:00"));

    struct Case {
        const char* name;
        int lives;
        int infiniteMinutes;
        int dueInMinutes;
    };
    // Each row takes away one condition for the reminder: no life is lacking, the one lacking life
    // was due three hours ago, or infinite lives are running. The infinite row comes last because
    // the loop does not take the added minutes away again.
    const Case none[] = {
        {"lives full", 5, 0, 20},
        {"full time already past", 4, 0, -180},
        {"infinite lives", 2, 60, 20},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.name);
        // Clears the reminder scheduled in the first half, so that a leftover entry cannot be
        // taken for a new one.
        Alarm::AllUnregister();
        SetLives(c.lives);
        if (c.infiniteMinutes) HeartSystem::Instance()->AddHeartInfinityTime(c.infiniteMinutes);
        engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME,
                                       engine::Culture::FormatDateTime(engine::Time::UtcNow() + minutes(c.dueInMinutes)));
        SLMAlarm::RegisterAlarm();
        EXPECT_EQ(Schedule().count("HeartAlarm"), 0u);
        EXPECT_EQ(Schedule().size(), 35u);
    }
}

TEST_F(SLMAlarmTest, EastOfUtcTheRegistryStoresUtcDates) {
    env.clock->SetLocalOffset(hours(2));
    SLMAlarm::RegisterAlarm();
    auto stored = nlohmann::json::parse(engine::Preferences::GetString(Alarm::kStoreKey));
    std::map<std::string, std::string> dates;
    for (const auto& e : stored) dates[e["key"].get<std::string>().substr(std::string(Alarm::PREFIX).size())] = e["date"];
    // The local times stay 18:40 and 19:00; two hours east of UTC they are stored as 16:40 and
    // 17:00.
    EXPECT_EQ(dates["DailyAlarm1"], "2024-05-17T16:40:00Z");
    EXPECT_EQ(dates["DormancyAlarm28"], "2024-06-13T17:00:00Z");
}

TEST_F(SLMAlarmTest, TitleAndHoursAreSettings) {
    std::filesystem::create_directories(dir.Path() / "data" / "settings");
    // The file has to exist before RegisterAlarm runs. Its values are judged one by one: hour 20
    // is taken although minute 75 is refused, and the dormancy hour, which the file does not name,
    // stays at 19.
    std::ofstream(dir.Path() / "data" / "settings" / "SLMAlarm.json")
        << R"({"TITLE": "Floe", "DAILY_ALARM_HOUR": 20, "DAILY_ALARM_MIN": 75})";
    SLMAlarm::RegisterAlarm();
    auto s = Schedule();
    EXPECT_EQ(s.at("DailyAlarm1").title, "Floe");
    EXPECT_EQ(s.at("DailyAlarm1").when, "2024-05-17 20:40") << "a minute out of range keeps 40";
    EXPECT_EQ(s.at("DormancyAlarm3").when, "2024-05-19 19:00");
    EXPECT_TRUE(Log().ContainsSubstring("DAILY_ALARM_MIN"));
}

TEST(SLMAlarmTexts, AreTheseBytes) {
    EXPECT_EQ(std::string(SLMAlarm::DAILY_TEXTS[0]), "\xE2\x9C\xA8Ready to start quillmere? Come and Play\xE2\x9C\xA8");
    EXPECT_EQ(std::string(SLMAlarm::DAILY_TEXTS[3]), "\xE2\xAD\x90Spin the wheel to earn lucky reward\xE2\xAD\x90");
    // The literal is split after the escape because C is a hexadecimal digit: joined, the compiler
    // would read it as part of the same escape.
    EXPECT_EQ(std::string(SLMAlarm::DORMANCY_TEXTS[1]), "\xE2\x98\x80" "Come Back to the Fun trip : Quillmere\xE2\x98\x80");
    EXPECT_EQ(std::string(SLMAlarm::HEART_TEXT),
              "\xE2\x9B\xBDYour lives are full!\xE2\x9D\xA4\xE2\x9D\xA4\xE2\x9D\xA4\xE2\x9D\xA4\xE2\x9D\xA4"
              " Tap here to keep your trip! \xE2\x9B\xBD");
}

}  // namespace
