// The daily wheel: the weighted draw, when a spin is offered, the idle turn, the stop onto the
// drawn slot with its reward (saved before the day is stored), and the ways out of the popup.
#include "metagame/DailyWheelPopupHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/UniformRandom.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/GameData.h"
#include "leveldata/Root.h"
#include "metagame/Wallet.h"
#include "screens/popups/PopupsFixture.h"
#include "support/ForwardingPreferences.h"

namespace {

using engine::Preferences;
using std::chrono::hours;
using std::chrono::minutes;
using W = DailyWheelPopupHandler;

// The SQLite store, with what each Save made durable: the wallet's text and the stored day.
class SaveJournal : public support::ForwardingPreferences {
  public:
    // One entry for each Save, holding the two values whose order matters: the wallet with the
    // gain and the day that uses up the spin.
    struct Written {
        std::string wallet;
        bool dayStored;
    };
    using ForwardingPreferences::ForwardingPreferences;
    bool Save() override {
        // The entry is taken just before the call is passed on, so it shows what this save is
        // about to write. It is recorded even if the save itself fails.
        saves.push_back({inner().GetString("wallet_inventory", ""), inner().HasKey("DAILY_REWARD_KEY")});
        return ForwardingPreferences::Save();
    }
    std::vector<Written> saves;
};

// The device is 9 h ahead of UTC: 14:30 UTC on 10 March is 23:30 local, half an hour before the
// local date changes while the UTC date stays.
constexpr hours kOffset{9};
// The result is local time held in a SystemTime, so it must go through SetLocal or kOffset before
// it is used as the UTC clock.
engine::SystemTime Local(int day, int hour, int minute = 0) {
    using namespace std::chrono;
    return sys_days{year{2026} / March / day} + hours(hour) + minutes(minute);
}

// The popup runs over a journaled SQLite store and a clock that tests set in local time. Tests
// either call its static rules directly or open it and let frames pass, then compare the wallet,
// the stored day and the order of the saves.
class DailyWheelTest : public popups_test::PopupsTest {
  protected:
    DailyWheelTest() {
        env.clock->SetLocalOffset(kOffset);
        SetLocal(Local(10, 23, 30));
        // SQLite creates the database file but not its folder, so the folder has to exist first.
        std::filesystem::create_directories(dir.Path() / "data");
        auto store = std::make_unique<SaveJournal>(
            engine::SqlitePreferences::Open(dir.Path() / "data" / "preferences.db"));
        // Preferences takes ownership in the next line, so the plain pointer is kept now for
        // reading the journal later.
        journal = store.get();
        Preferences::Install(std::move(store));
        MakeStoreContext();  // the wallet read from this store
        // 20 cleared levels is the least for which a spin is offered, so tests start with the
        // wheel available.
        Cleared(20);
        popup = Get<W>(W::NAME);
    }
    // Takes the 9 hours off again: 23:30 local is set as 14:30 UTC.
    void SetLocal(engine::SystemTime local) { env.clock->SetUtc(local - kOffset); }
    static void Cleared(int n) { Root::Data()->gameData->record().TotalClearedLevelCount = n; }
    engine::Transform& Wheel() { return popup->transWheel->transform(); }
    // The angle comes back as it was set, with its full turns, so a stopped wheel reads 1847.5 and
    // not 47.5.
    float Turn() { return Wheel().localEulerAngles().z; }
    // Looks the slot's item up by name in the wallet. The balance may already be above zero, so
    // tests compare it with an earlier reading.
    int Count(int slot) { return Larkspire::Wallet::GetItemCount(W::itemName[static_cast<size_t>(slot)]); }

    SaveJournal* journal = nullptr;
    W* popup = nullptr;
};

// The three empty classes only group the tests by name. They share the fixture's setup unchanged.
class DailyWheelDraw : public DailyWheelTest {};
class DailyWheelAvailability : public DailyWheelTest {};
class DailyWheelPopup : public DailyWheelTest {};

// A draw between 0 and 1 is scaled to 27, rounded to a whole number, and matched to the slot whose
// range holds it. Thus 9.4 becomes 9, the last number of slot 2, while 9.6 becomes 10, the first
// of slot 3.
TEST_F(DailyWheelDraw, EachDrawFallsOnItsWeightedSlot) {
    struct Case {
        float r;
        int slot;
    };
    // r * 27 rounds half to even: 4.5 -> 4 (still slot 1), 0.5 -> 0, 1.5 -> 2.
    for (const Case& c : {Case{0.f, 0}, Case{1.f, 7}, Case{4.5f / 27, 1}, Case{9.4f / 27, 2},
                          Case{9.6f / 27, 3}, Case{0.5f / 27, 0}, Case{1.5f / 27, 1}, Case{23.4f / 27, 5},
                          Case{23.6f / 27, 6}, Case{24.6f / 27, 7}}) {
        EXPECT_EQ(W::ItemIndexFor(c.r), c.slot) << c.r * 27;
    }
    // The 1800 degrees are five full turns before the stop, and slots lie 45 degrees apart. Slot 3
    // stops at 1800 + 47.5 + 135 = 1982.5.
    for (int slot = 0; slot < W::kSlotCount; ++slot)
        EXPECT_FLOAT_EQ(W::StopAngle(slot), 1800.f + 47.5f + 45.f * static_cast<float>(slot));
}

TEST_F(DailyWheelDraw, TheEnginesSourceGivesTheSlotsTheirShares) {
    // 1.5, 3, 5, 6, 5, 3, 1 and 2.5 in 27: the ends hold half a weight each.
    const double expected[] = {1.5, 3, 5, 6, 5, 3, 1, 2.5};
    // A fixed seed makes the counts the same on every run, so the tolerance below cannot fail by
    // chance now and then.
    engine::UniformRandom::Seed(11);
    std::vector<int> counts(W::kSlotCount, 0);
    // 54000 is 2000 times 27, so a weight of 1 should come up about 2000 times and the half weight
    // at each end about 1000 times.
    constexpr int kDraws = 54000;
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(popup->GetRandomItem())];
    for (int slot = 0; slot < W::kSlotCount; ++slot)
        EXPECT_NEAR(counts[static_cast<size_t>(slot)] / double(kDraws), expected[slot] / 27, 0.006) << slot;
}

// The spin needs 20 cleared levels and a local date later than the stored one. A stored date ahead
// of the clock therefore blocks it through the whole of that day: no spin at 23:59 on the 15th, a
// spin at midnight.
TEST_F(DailyWheelAvailability, TwentyClearsThenOnceALocalDay) {
    struct Case {
        int cleared;
        const char* stored;  // nullptr: no key
        engine::SystemTime now;
        bool offered;
    };
    const Case cases[] = {
        {19, nullptr, Local(10, 23, 30), false},  // under 20 clears, whatever is stored
        {19, "01/01/2020 00:00:00", Local(10, 23, 30), false},
        {20, nullptr, Local(10, 23, 30), true},  // the first time
        {20, "", Local(10, 23, 30), true},
        {20, "03/10/2026 00:00:00", Local(10, 23, 30), false},  // spun today
        {20, "03/10/2026 00:00:00", Local(11, 0, 1), true},     // local midnight passed, UTC date has not
        {20, "03/09/2026 00:00:00", Local(10, 0, 0), true},
        {20, "03/15/2026 00:00:00", Local(10, 23, 30), false},  // a date ahead (the clock went back)
        {20, "03/15/2026 00:00:00", Local(15, 23, 59), false},
        {20, "03/15/2026 00:00:00", Local(16, 0, 0), true},
        {35, "2026-03-10", Local(10, 23, 30), true},  // unreadable: as if never spun
    };
    // The rows share one store and one clock, so each sets the cleared count, the stored day and
    // the time itself before it asks.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " cleared " + std::to_string(c.cleared));
        Cleared(c.cleared);
        // A null entry deletes the key, while an empty string is stored as such. Both must be
        // offered the spin, but they are different inputs.
        if (c.stored)
            Preferences::SetString("DAILY_REWARD_KEY", c.stored);
        else
            Preferences::DeleteKey("DAILY_REWARD_KEY");
        SetLocal(c.now);
        EXPECT_EQ(W::CanShowPopup(), c.offered);
    }
    EXPECT_TRUE(Log().ContainsSubstring("2026-03-10")) << "the unreadable day is warned about";
}

TEST_F(DailyWheelPopup, OpensWithBothButtonsAndTheWheelTurningIdly) {
    Open(W::NAME);
    EXPECT_TRUE(popup->btnStop->activeSelf());
    EXPECT_TRUE(popup->closeBtn->activeSelf());
    EXPECT_FALSE(popup->reward->activeSelf());
    for (int i = 0; i < 4; ++i) {
        const float before = Turn();
        Frames(12);
        // Adding 720 before taking the remainder keeps a passage through 360 positive: from 340 to
        // 50 gives -290, then 430, then 70, which is what 12 frames at 350 degrees a second make.
        const float turned = std::fmod(Turn() - before + 720.f, 360.f);
        EXPECT_NEAR(turned, W::kIdleSpeed * 12 / 60, 0.5f) << "350 degrees a second, round and round";
    }
}

TEST_F(DailyWheelPopup, EachSlotSitsUnderThePointerAtItsStopAngle) {
    Open(W::NAME);
    // The idle tween would go on writing its own angle over the ones set below, so it is ended
    // first.
    engine::TweenManager::Kill(Wheel());
    for (int slot = 0; slot < W::kSlotCount; ++slot) {
        Wheel().SetLocalEulerAngles({0, 0, W::StopAngle(slot)});
        // The slot positions are read in the same step as the turn, so the canvas layout is
        // brought up to date by hand.
        engine::Canvas::ForceUpdateCanvases();
        const engine::Vector3 centre = Wheel().position();
        const engine::Vector3 at =
            Find(W::NAME + std::string("/Wheel/Slot") + std::to_string(slot))->transform().position();
        // The slot must stand straight above the wheel's centre, with the same x and a greater y,
        // and the pointer higher still.
        EXPECT_NEAR(at.x, centre.x, 1e-3f) << slot;
        EXPECT_GT(at.y, centre.y) << slot;
        EXPECT_EQ(Find(W::NAME + std::string("/Pointer"))->transform().position().y > at.y, true) << slot;
    }
}

TEST_F(DailyWheelPopup, TheStopLandsOnTheSlotAndGivesItsRewardSavedBeforeTheDay) {
    for (int slot = 0; slot < W::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // The clock stays on one day for all eight spins, so the stored day is removed to make the
        // next one available.
        Preferences::DeleteKey("DAILY_REWARD_KEY");
        ASSERT_TRUE(W::CanShowPopup());
        Open(W::NAME);
        const int before = Count(slot);
        // The slot is passed in directly, which skips the random draw and lets each slot be tested
        // in turn.
        popup->Wheel(slot);
        EXPECT_FALSE(popup->btnStop->activeSelf());
        EXPECT_FALSE(popup->closeBtn->activeSelf());
        popup->OnEscape();  // while it slows down: nothing
        // The stop turns at a steady speed, so its length is the angle divided by that speed. The
        // checks fall 0.2 s before this moment and 0.1 s after it.
        const double stop = W::StopAngle(slot) / W::kStopSpeed;
        Seconds(stop - 0.2);
        EXPECT_TRUE(IsOpen(W::NAME));
        EXPECT_EQ(Count(slot), before) << "nothing before the wheel stands";
        EXPECT_FALSE(popup->reward->activeSelf());
        // Emptying the journal just before the wheel stands makes its first entry the first save
        // that belongs to this reward.
        journal->saves.clear();
        Seconds(0.3);
        EXPECT_FLOAT_EQ(Turn(), W::StopAngle(slot));
        // Slot 3 pays 50 of its item and the others pay one, which is also why its label reads
        // "50" and not "x1".
        EXPECT_EQ(Count(slot), before + (slot == 3 ? 50 : 1));
        EXPECT_TRUE(popup->reward->activeSelf());
        EXPECT_EQ(popup->rewardImage->sprite()->name, W::rewardSpriteName[static_cast<size_t>(slot)]);
        EXPECT_EQ(popup->rewardCount->text, slot == 3 ? "50" : "x1");
        EXPECT_EQ(Preferences::GetString("DAILY_REWARD_KEY"), "03/10/2026 00:00:00") << "local midnight";
        // The first save holds the gain without the day; the day comes with a later one.
        ASSERT_GE(journal->saves.size(), 2u);
        // With this order, a stop between the two saves leaves the player the reward and at worst
        // another spin. The other way round, the day would be used up with nothing gained.
        EXPECT_FALSE(journal->saves.front().dayStored);
        // The wallet text holds the id in quotes followed by a comma and the count, so the new
        // balance is searched for in that form.
        EXPECT_NE(journal->saves.front().wallet.find(
                      std::string("\"") + W::itemName[static_cast<size_t>(slot)] + "\"," +
                      std::to_string(before + W::itemCount[static_cast<size_t>(slot)])),
                  std::string::npos)
            << journal->saves.front().wallet;
        EXPECT_TRUE(journal->saves.back().dayStored);
        EXPECT_FALSE(W::CanShowPopup());
        popup->OnEscape();  // while the reward shows: nothing
        // Together with the 0.1 s already passed since the stop, this is 1.6 s, before the popup
        // closes itself at 2 s. The next wait brings it to 2.2 s.
        Seconds(1.5);
        EXPECT_TRUE(IsOpen(W::NAME));
        Seconds(0.6);
        Settle();
        EXPECT_FALSE(IsOpen(W::NAME)) << "closed 2 s after the reward";
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->IsNone());
        EXPECT_FLOAT_EQ(Turn(), 0.f) << "the wheel is set back once closed";
    }
    EXPECT_TRUE(WasPlayed("dailywheel_reward"));
}

TEST_F(DailyWheelPopup, TheStopButtonDrawsFromTheEnginesSource) {
    Open(W::NAME);
    engine::UniformRandom::Seed(5);
    // The first draw after the seed is read ahead to learn the slot. Seeding again lets the
    // button's draw repeat it, provided nothing else takes a number from the source in between.
    const int slot = W::ItemIndexFor(engine::UniformRandom::Value());
    engine::UniformRandom::Seed(5);
    std::vector<int> before;
    for (int s = 0; s < W::kSlotCount; ++s) before.push_back(Count(s));
    Click(W::NAME + std::string("/Stop"));
    EXPECT_TRUE(WasPlayed("dailywheel_spin"));
    Seconds(W::StopAngle(slot) / W::kStopSpeed + 0.1);
    // The slots that were not drawn must keep their counts, so a reward given for a neighbouring
    // slot would show here.
    for (int s = 0; s < W::kSlotCount; ++s) {
        if (s != slot) {
            EXPECT_EQ(Count(s), before[static_cast<size_t>(s)]) << s;
        }
    }
    EXPECT_EQ(Count(slot), before[static_cast<size_t>(slot)] + W::itemCount[static_cast<size_t>(slot)]);
}

TEST_F(DailyWheelPopup, ClosingBeforeTheStopSpendsNothing) {
    std::vector<int> before;
    for (int s = 0; s < W::kSlotCount; ++s) before.push_back(Count(s));
    // The close button and the back key are separate ways out, and both must leave the day
    // unstored and the wheel at rest.
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "Close");
        Open(W::NAME);
        // The wheel turns for a third of a second first, so its return to 0 after closing is a
        // real reset.
        Frames(20);
        if (backKey)
            popup->OnEscape();
        else
            Click(W::NAME + std::string("/Close"));
        Settle();
        EXPECT_FALSE(IsOpen(W::NAME));
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->IsNone());
        EXPECT_FALSE(Preferences::HasKey("DAILY_REWARD_KEY"));
        EXPECT_TRUE(W::CanShowPopup()) << "the spin is still there";
        EXPECT_FLOAT_EQ(Turn(), 0.f);
        // The idle turn repeats without end, so closing has to stop it, or it would go on turning
        // a wheel that is no longer shown.
        EXPECT_FALSE(engine::TweenManager::IsTweening(Wheel()));
    }
    for (int s = 0; s < W::kSlotCount; ++s) EXPECT_EQ(Count(s), before[static_cast<size_t>(s)]) << s;
}

}  // namespace
