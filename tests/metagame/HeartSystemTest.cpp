// Lives on the fixed clock over SQLite preferences: the catch-up after time away, the cap on a due
// time from a clock set back, infinite lives, the spend and add rules, pause and restart.
#include "metagame/HeartSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/core/GameObject.h"
#include "engine/net/UdpExchange.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "metagame/Wallet.h"
#include "metagame/WalletInstance.h"
#include "modules/time/ServerTime.h"
#include "modules/time/TimerManager.h"
#include "support/NetServices.h"

namespace {

using engine::SystemTime;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using OrvModule::TimeUtility::ServerTime;
using OrvModule::TimeUtility::ServerTimeSettings;
using OrvModule::TimeUtility::ServerTimeState;
using OrvModule::TimeUtility::TimerManager;

// One onChangeTime call kept as a unit, so a whole run of calls can be compared with a single
// EXPECT_EQ through the defaulted memberwise ==.
struct Report {
    bool infinite;
    int h, m, s;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it must stay in the same
// namespace as Report. Without it a failed comparison would print raw bytes instead of the four
// values.
std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << "(" << r.infinite << ", " << r.h << ", " << r.m << ", " << r.s << ")";
}

// A time of 2024-05-16, UTC: "10:10" or "10:10:30".
SystemTime At(const std::string& hm) {
    // Five characters mean the seconds were left out: "10:10" becomes "2024-05-16T10:10:00Z",
    // while "10:10:30" gets just the date and the Z.
    const std::string full = "2024-05-16T" + (hm.size() == 5 ? hm + ":00" : hm) + "Z";
    auto t = engine::DateFormat::ParseUtc(full, "yyyy-MM-ddTHH:mm:ssZ");
    // A mistyped time ends the test here instead of producing a wrong expected value further on.
    if (!t) throw std::invalid_argument(hm);
    return *t;
}

// Expected due times go through the same text form that SetDue writes, so the tests can compare
// them with the preference as exact strings.
std::string Stored(const std::string& hm) {
    return engine::Culture::FormatDateTime(At(hm));
}

// A template over the base, so that the same helpers serve both the plain services fixture and the
// network one. Members inherited from Base need `this->`, because the base depends on the template
// parameter.
template <typename Base>
class LivesFixture : public Base {
  protected:
    LivesFixture() {
        // The clock is set before Restart builds anything, and the data folder must exist before
        // Restart opens preferences.db inside it.
        this->env.clock->SetUtc(At("10:10"));
        std::filesystem::create_directories(this->dir.Path() / "data");
        Restart();
        // Both handlers also append to `order`, which is how a test can tell which of the two
        // events came first within a frame.
        timeToken = HeartSystem::onChangeTime().Subscribe(
            [this](bool inf, int h, int m, int s) { reports.push_back({inf, h, m, s}); order.push_back("time"); });
        heartToken = HeartSystem::onChangeHeart().Subscribe([this](bool inf) {
            hearts.push_back(inf);
            order.push_back("heart");
        });
    }

    // A new process: the store reopened from its file, the wallet loaded from it, no heart system.
    void Restart() {
        // The old heart system goes before the store is swapped, so it cannot act on the new one,
        // and the next Hearts() call makes a fresh one. The first call, from the constructor,
        // finds none.
        if (HeartSystem* h = engine::Engine::Get().FindObjectOfType<HeartSystem>())
            engine::GameObject::DestroyImmediate(&h->gameObject());
        // Save must come before Install: it writes out the store that is being replaced, and Open
        // then reads that same file.
        engine::Preferences::Save();
        engine::Preferences::Install(engine::SqlitePreferences::Open(this->dir.Path() / "data" / "preferences.db"));
        this->MakeStoreContext();
    }
    HeartSystem& Hearts() { return *HeartSystem::Instance(); }
    // The heart system made and its routine past its first, waiting frame.
    void Start() {
        Hearts();
        // The second frame is already a real pass of the routine, so lives and the due time may
        // change in here. Clear drops just the recorded events, and the restart and server time
        // tests check the effects that remain.
        this->Frames(2);
        Clear();
    }
    void Clear() {
        reports.clear();
        hearts.clear();
        order.clear();
    }
    // Writes the count directly rather than through the heart system, so the spend and add rules
    // do not apply and values such as -1 can be set up.
    void SetLives(int n) {
        Larkspire::Wallet::current()->Get("heart")->count = n;
        Larkspire::Wallet::Save();
    }
    int Lives() { return Larkspire::Wallet::GetItemCount("heart"); }
    // A missing key comes back as nullopt, which keeps "no wait stored" apart from a key that
    // holds some text.
    static std::optional<std::string> Due() {
        if (!engine::Preferences::HasKey(HeartSystem::HEART_START_CHARGE_TIME)) return std::nullopt;
        return engine::Preferences::GetString(HeartSystem::HEART_START_CHARGE_TIME);
    }
    static void SetDue(const std::optional<std::string>& text) {
        if (text)
            engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME, *text);
        else
            engine::Preferences::DeleteKey(HeartSystem::HEART_START_CHARGE_TIME);
    }
    // One frame seen just after `hm` (a frame later by the fixed step).
    void FrameAt(const std::string& hm) {
        // Clearing between the clock change and the frame leaves the records with the events of
        // this one frame. The small step past `hm` does not show in the expected values, which are
        // whole seconds.
        this->env.clock->SetUtc(At(hm));
        Clear();
        this->Frames(1);
    }

    std::vector<Report> reports;
    std::vector<bool> hearts;
    std::vector<std::string> order;
    engine::Subscription timeToken, heartToken;
};

using HeartSystemTest = LivesFixture<support::ServicesTest>;

// Lives come back 30 minutes apart, counted from the stored due time and not from now. With 1 life
// and 09:00 stored, the frame at 10:10 grants those of 09:00, 09:30 and 10:00, giving 4, and
// stores 10:30 with 20 minutes left. With 2 lives the same catch-up reaches 5, so the key is
// removed and the countdown is zero.
TEST_F(HeartSystemTest, OneFrameCatchesUpWhatFellDueAndShowsTheNewWait) {
    struct Case {
        const char* name;
        int lives;
        std::optional<std::string> due;
        int livesAfter;
        std::optional<std::string> dueAfter;
        Report countdown;
    };
    const std::string garbage = "16.05.2024 09:00";
    // Six hours late would be 13 lives, yet the count stops at 5. A due time more than one wait
    // ahead is replaced by now plus 30 minutes, so 13:10 becomes 10:40, and so is text that cannot
    // be parsed.
    const Case cases[] = {
        {"three fall due, full", 2, Stored("09:00"), 5, std::nullopt, {false, 0, 0, 0}},
        {"three fall due, ten minutes run", 1, Stored("09:00"), 4, Stored("10:30"), {false, 0, 20, 0}},
        {"six hours late", 0, Stored("04:10"), 5, std::nullopt, {false, 0, 0, 0}},
        {"due as the frame comes", 3, Stored("10:10"), 4, std::nullopt, {false, 0, 30, 0}},
        {"nothing due yet", 4, Stored("10:19:59"), 4, Stored("10:19:59"), {false, 0, 9, 59}},
        {"full with a stale key", 5, Stored("09:00"), 5, std::nullopt, {false, 0, 0, 0}},
        {"none stored", 4, std::nullopt, 4, Stored("10:40"), {false, 0, 30, 0}},
        {"clock set back: three hours ahead", 4, Stored("13:10"), 4, Stored("10:40"), {false, 0, 30, 0}},
        {"unreadable", 4, garbage, 4, Stored("10:40"), {false, 0, 30, 0}},
    };
    Start();
    // The rows share one heart system, so each sets both lives and due time before its frame. The
    // last row has to leave 10:40 behind, because the check after Restart reads it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLives(c.lives);
        SetDue(c.due);
        FrameAt("10:10");
        EXPECT_EQ(Lives(), c.livesAfter);
        EXPECT_EQ(Due(), c.dueAfter);
        // Each frame raises both events once, the time before the heart.
        EXPECT_EQ(order, (std::vector<std::string>{"time", "heart"}));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.countdown);
        EXPECT_EQ(hearts, std::vector<bool>{false});
    }
    EXPECT_TRUE(Log().ContainsSubstring(garbage)) << "the unreadable text is named in a warning";

    // Each change reached the store itself: a new process sees the last case's due time.
    Restart();
    EXPECT_EQ(Due(), Stored("10:40"));
}

// When a life falls due exactly at the frame, no time is left over to carry on. That frame removes
// the key, and the next one starts a full wait from its own now: 10:10:01 plus 30 minutes is
// 10:40:01.
TEST_F(HeartSystemTest, TheFrameAfterALifeWithoutRestStartsAFreshWait) {
    Start();
    SetLives(3);
    SetDue(Stored("10:10"));
    FrameAt("10:10");
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Due(), std::nullopt);
    FrameAt("10:10:01");
    EXPECT_EQ(Due(), Stored("10:40:01"));
    EXPECT_EQ(reports, (std::vector<Report>{{false, 0, 30, 0}}));
}

TEST_F(HeartSystemTest, InfiniteLivesStopTheRefillAndSpendNothing) {
    Start();
    SetLives(2);
    SetDue(Stored("09:00"));
    Hearts().AddHeartInfinityTime(90);
    EXPECT_TRUE(Hearts().IsInfinite());
    EXPECT_FALSE(Hearts().IsCharging());
    FrameAt("10:10");
    EXPECT_EQ(reports, (std::vector<Report>{{true, 1, 30, 0}}));
    EXPECT_EQ(hearts, std::vector<bool>{true});
    EXPECT_EQ(Lives(), 2) << "no refill while infinite";
    EXPECT_EQ(Due(), Stored("09:00")) << "the due time is left as it is";
    Hearts().UseHeart();
    EXPECT_EQ(Lives(), 2);

    Hearts().AddHeartInfinityTime(30);
    FrameAt("10:10");
    EXPECT_EQ(reports, (std::vector<Report>{{true, 2, 0, 0}})) << "a second call extends the end";

    // The end moves on by another 1440 minutes: 120 + 1440 = 1560 minutes, which is 26 hours. The
    // hour field does not wrap at a day.
    Hearts().AddHeartInfinityTime(24 * 60);
    FrameAt("10:10");
    EXPECT_EQ(reports, (std::vector<Report>{{true, 26, 0, 0}})) << "hours counts all of them";
    Hearts().AddHeartInfinityTime(0);
    Hearts().AddHeartInfinityTime(-120);
    FrameAt("10:10");
    EXPECT_EQ(reports, (std::vector<Report>{{true, 26, 0, 0}})) << "no count shortens paid time";

    // The clock set back before the start: paid time is kept.
    FrameAt("08:10");
    EXPECT_TRUE(Hearts().IsInfinite());
    // The end is a fixed moment, 26 hours after 10:10, so from 08:10 it is 28 hours away. Unlike
    // the refill's due time, it is not capped when the clock goes back.
    EXPECT_EQ(reports, (std::vector<Report>{{true, 28, 0, 0}}));
}

// One minute of infinite lives from 10:10 ends at 10:11. The frame that sees the end also starts
// the ordinary refill, so the wait counts from there: 10:11 plus 30 minutes is 10:41.
TEST_F(HeartSystemTest, AtItsEndTheTimerGoesAndTheRefillRunsThatFrame) {
    Start();
    SetLives(2);
    Hearts().AddHeartInfinityTime(1);
    FrameAt("10:11");
    EXPECT_FALSE(Hearts().IsInfinite());
    EXPECT_EQ(engine::Preferences::GetString(TimerManager::GetEndKey(TimerTypeImpl::InfiniteHeart)), "");
    EXPECT_EQ(reports, (std::vector<Report>{{false, 0, 30, 0}}));
    EXPECT_EQ(hearts, std::vector<bool>{false});
    EXPECT_EQ(Due(), Stored("10:41"));
}

TEST_F(HeartSystemTest, AddAndUseKeepLivesBetweenNoneAndFive) {
    std::vector<std::string> changes;
    // Records the id and the amount really gained, so adding 3 to 4 lives must give "heart1" and
    // not "heart3".
    auto token = Larkspire::Wallet::itemChangedCallback().Subscribe(
        [&](const Larkspire::InventoryItem* item, int change) { changes.push_back(item->id + std::to_string(change)); });
    struct Case {
        int lives, add, after;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {4, 3, 5, {"heart1"}},
        {5, 1, 5, {}},  // full: no gain, so no event-log record
        {2, 5, 5, {"heart3"}},
        {2, 0, 2, {}},
        {2, -1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " + " << c.add);
        SetLives(c.lives);
        changes.clear();
        Hearts().AddHeart(c.add, "levelclear");
        EXPECT_EQ(Lives(), c.after);
        EXPECT_EQ(changes, c.changes);
    }
    // The second UseHeart finds no life left and must not take the count below zero, where -1
    // would mean an infinite count.
    SetLives(1);
    Hearts().UseHeart();
    Hearts().UseHeart();
    EXPECT_EQ(Lives(), 0);
    Restart();
    EXPECT_EQ(Lives(), 0) << "each change saved";
}

// A wallet count of -1 is separate from the timed infinite lives: the event's first field stays
// false and the countdown is zero, as with five lives. A stale due time is removed, and neither
// spending nor adding turns the count into an ordinary number.
TEST_F(HeartSystemTest, AnInfiniteHeartCountIsFullLives) {
    Start();
    SetLives(-1);
    SetDue(Stored("09:00"));
    EXPECT_FALSE(Hearts().IsCharging());
    FrameAt("10:10");
    EXPECT_EQ(reports, (std::vector<Report>{{false, 0, 0, 0}}));
    EXPECT_EQ(Due(), std::nullopt);
    Hearts().UseHeart();
    Hearts().AddHeart(2, "levelclear");
    EXPECT_TRUE(Larkspire::Wallet::Get("heart")->IsInfinite());
}

// No frame runs here, so the routine cannot rewrite the due times and the getters are read on
// their own. The time left is in seconds, negative once the due time has passed (10:09 gives -60)
// and 0 when none is stored. The full time is local: three missing lives take 20 + 2 × 30 = 80
// minutes, or 3 × 30 = 90 with nothing stored.
TEST_F(HeartSystemTest, TheTimeLeftAndTheTimeLivesAreFull) {
    env.clock->SetLocalOffset(hours(2));
    SetLives(2);
    EXPECT_EQ(Hearts().GetLeftHeartTime(), 0);
    SetDue(Stored("10:11:30"));
    EXPECT_EQ(Hearts().GetLeftHeartTime(), 90);
    SetDue(Stored("10:09"));
    EXPECT_EQ(Hearts().GetLeftHeartTime(), -60);
    SetDue(Stored("10:30"));
    // Local 12:10, two more lives after the one due in 20 minutes.
    EXPECT_EQ(Hearts().GetHeartFullTime(), At("12:10") + minutes(80));
    EXPECT_TRUE(Hearts().IsCharging());
    SetDue(std::nullopt);  // a life just spent, before the routine stored its due time
    EXPECT_EQ(Hearts().GetHeartFullTime(), At("12:10") + minutes(90));
}

TEST_F(HeartSystemTest, APauseStopsTheRefillAndTheResumeCatchesUp) {
    Start();
    SetLives(2);
    FrameAt("10:10");
    ASSERT_EQ(Due(), Stored("10:40"));
    Engine().SendApplicationPause(true);
    // Events raised up to the pause are dropped, so the emptiness check covers just the paused
    // frames.
    Clear();
    Frames(3);
    EXPECT_TRUE(reports.empty()) << "no routine while paused";
    // 75 minutes later: the 10:40 life, the 11:10 one, and 15 minutes towards the next.
    env.clock->SetUtc(At("11:25"));
    Engine().SendApplicationPause(false);
    Frames(3);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Due(), Stored("11:40"));
    EXPECT_EQ(reports.back(), (Report{false, 0, 15, 0}));
}

TEST_F(HeartSystemTest, ARestartCatchesUpFromTheStoredDueTime) {
    Start();
    SetLives(2);
    FrameAt("10:10");
    ASSERT_EQ(Due(), Stored("10:40"));
    Restart();
    // The clock moves while no heart system exists, so the new one first sees 11:25 and must work
    // from the stored 10:40 alone. It grants the 10:40 and 11:10 lives and stores 11:40.
    env.clock->SetUtc(At("11:25"));
    Start();
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(Due(), Stored("11:40"));
}

// The time base is the server time once it is valid.
class HeartSystemServerTimeTest : public LivesFixture<support::NetServicesTest> {
  protected:
    HeartSystemServerTimeTest() {
        ServerTimeSettings settings;
        settings.ntpHost = "127.0.0.1";
        ServerTimeSettings::Set(settings);
        pinger->result = 5;
        engine::UdpExchange::Install(udp);
    }
    ~HeartSystemServerTimeTest() override {
        // The server time and its settings are static and outlive the fixture, so both are put
        // back for the tests that follow.
        ServerTime::DestroyInstance();
        ServerTimeSettings::Reset();
    }
    // A server's reply carrying `t`.
    static std::vector<uint8_t> NtpReply(SystemTime t) {
        const auto unix = std::chrono::duration_cast<seconds>(t.time_since_epoch()).count();
        // NTP counts seconds from 1900 and Unix time from 1970; the constant is the distance
        // between the two.
        const auto ntp = static_cast<uint32_t>(unix + 2208988800LL);
        std::vector<uint8_t> r(48, 0);
        // Version 4 in server mode, with a stratum of 2 in the next byte, marks this as an answer
        // from a synchronised server.
        r[0] = 0x24;
        r[1] = 2;
        // The seconds of the transmit timestamp go into bytes 40 to 43, highest byte first: i = 0
        // shifts by 24, i = 3 by 0. The fraction after them stays zero.
        for (int i = 0; i < 4; ++i) r[40 + i] = static_cast<uint8_t>(ntp >> (24 - 8 * i));
        return r;
    }
    // The default initialiser runs before the constructor body, which is what allows the body to
    // install it.
    std::shared_ptr<engine::FakeUdpExchange> udp = std::make_shared<engine::FakeUdpExchange>();
};

TEST_F(HeartSystemServerTimeTest, AValidServerTimeAnHourAheadIsTheNow) {
    udp->Reply(NtpReply(At("11:10")));
    ServerTime& st = ServerTime::Instance();
    // The server time must be valid before Start. On the device clock 10:50 would lie more than
    // one wait ahead and be cut to 10:40 with lives still at 4; on the server's 11:10 it has
    // passed, which gives the fifth life.
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return st.State() == ServerTimeState::Valid; }));
    SetLives(4);
    SetDue(Stored("10:50"));  // 40 minutes ahead on the device, 20 minutes past on the server
    Start();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Due(), std::nullopt);
}

}  // namespace
