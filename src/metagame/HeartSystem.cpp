#include "metagame/HeartSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/Culture.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/time/ServerTime.h"
#include "modules/time/TimerManager.h"

using OrvModule::TimeUtility::ServerTime;
using OrvModule::TimeUtility::TimerManager;
using Seconds = std::chrono::duration<double>;

const TimerTypeImpl TimerTypeImpl::InfiniteHeart{0, "InfiniteHeart"};

namespace {

constexpr auto kCharge = std::chrono::minutes(HeartSystem::HEART_CHARGE_MINUTES);

// The stored due time; none when absent or unreadable (the parse warns).
std::optional<engine::SystemTime> StoredDue() {
    if (!engine::Preferences::HasKey(HeartSystem::HEART_START_CHARGE_TIME)) return std::nullopt;
    return engine::Culture::ParseDateTime(engine::Preferences::GetString(HeartSystem::HEART_START_CHARGE_TIME));
}

void StoreDue(engine::SystemTime due) {
    engine::Preferences::SetString(HeartSystem::HEART_START_CHARGE_TIME, engine::Culture::FormatDateTime(due));
}

void DeleteDue() {
    engine::Preferences::DeleteKey(HeartSystem::HEART_START_CHARGE_TIME);
}

// The lives the wallet holds now; an infinite count is full lives. None without a "heart" item.
std::optional<int> Lives() {
    const Larkspire::InventoryItem* item = Larkspire::Wallet::Get("heart");
    if (!item) return std::nullopt;
    return item->IsInfinite() ? HeartSystem::MAX_HEART_COUNT : item->count;
}

// A span split into hours, minutes and seconds. A part of a second counts as a whole one, so a
// countdown shows 20:00 at its start and 00:01 in its last second, never 00:00 while time is left.
void RaiseTime(bool infinite, engine::SystemTime::duration span, bool allHours) {
    const long long total = std::max<long long>(0, std::chrono::ceil<std::chrono::seconds>(span).count());
    const long long hours = allHours ? total / 3600 : total / 3600 % 24;
    HeartSystem::onChangeTime().Raise(infinite, static_cast<int>(hours), static_cast<int>(total / 60 % 60),
                                      static_cast<int>(total % 60));
}

}  // namespace

engine::Event<bool>& HeartSystem::onChangeHeart() {
    static engine::Event<bool> event;
    return event;
}

engine::Event<bool, int, int, int>& HeartSystem::onChangeTime() {
    static engine::Event<bool, int, int, int> event;
    return event;
}

engine::SystemTime HeartSystem::Now() {
    if (ServerTime::HasInstance() && ServerTime::Instance().IsValidServerTime())
        return ServerTime::Instance().GetServerTime(false);
    return engine::Time::UtcNow();
}

void HeartSystem::Init() {
    routine = StartRoutine(CoChargeHeart());
}

void HeartSystem::OnApplicationPause(bool paused) {
    if (paused) {
        if (routine) StopRoutine(routine);
        routine = {};
    } else if (!routine.IsRunning()) {
        routine = StartRoutine(CoChargeHeart());
    }
}

engine::Routine HeartSystem::CoChargeHeart() {
    co_await engine::NextFrame();
    while (true) {
        Step(Now());
        co_await engine::NextFrame();
    }
}

void HeartSystem::Step(engine::SystemTime now) {
    TimerManager& timers = TimerManager::Instance();
    if (timers.IsRunning(TimerTypeImpl::InfiniteHeart)) {
        const auto end = timers.GetEndTime(TimerTypeImpl::InfiniteHeart);
        if (end && *end > now) {
            // The refill waits while infinite lives last; its due time stays as it is.
            RaiseTime(true, *end - now, true);
            onChangeHeart().Raise(true);
            return;
        }
        // Over by this frame's clock: the timer goes and the refill runs at once.
        timers.RemoveTimer(TimerTypeImpl::InfiniteHeart);
    }
    const std::optional<int> lives = Lives();
    if (!lives) return;
    if (*lives < MAX_HEART_COUNT) {
        Refill(*lives, now);
    } else {
        if (engine::Preferences::HasKey(HEART_START_CHARGE_TIME)) {
            DeleteDue();
            engine::Preferences::Save();
        }
        onChangeTime().Raise(false, 0, 0, 0);
    }
    onChangeHeart().Raise(false);
}

void HeartSystem::Refill(int lives, engine::SystemTime now) {
    std::optional<engine::SystemTime> due = StoredDue();
    const engine::SystemTime latest = now + kCharge;
    if (!due || *due > latest) {
        // None yet, unreadable, or further off than one life can be: a clock set back never hides
        // more than one life's wait.
        due = latest;
        StoreDue(*due);
        engine::Preferences::Save();
    }
    const auto left = *due - now;
    if (left > engine::SystemTime::duration::zero()) {
        RaiseTime(false, left, false);
        return;
    }
    const double minutes = std::chrono::duration_cast<std::chrono::duration<double, std::ratio<60>>>(now - *due).count();
    const double whole = std::floor(minutes);
    const int gained = static_cast<int>(std::min<double>(MAX_HEART_COUNT, std::floor(minutes / HEART_CHARGE_MINUTES) + 1));
    const int rest = static_cast<int>(std::fmod(whole, HEART_CHARGE_MINUTES));
    if (rest > 0 && lives + gained < MAX_HEART_COUNT)
        StoreDue(now + std::chrono::minutes(HEART_CHARGE_MINUTES - rest));
    else
        DeleteDue();
    engine::Preferences::Save();
    AddHeart(gained, "heartchared");
    // The countdown of this frame already shows the new wait: to the stored due time, a fresh
    // life's whole wait when the next frame stores one, none when lives are full.
    const int after = Lives().value_or(lives);
    if (after >= MAX_HEART_COUNT) {
        onChangeTime().Raise(false, 0, 0, 0);
    } else if (const auto next = StoredDue()) {
        RaiseTime(false, *next - now, false);
    } else {
        RaiseTime(false, kCharge, false);
    }
}

void HeartSystem::UseHeart() {
    if (IsInfinite()) return;
    Larkspire::Wallet::Use("heart", 1, std::nullopt, 0);
    Larkspire::Wallet::Save();
}

void HeartSystem::AddHeart(int count, const std::string& where) {
    const std::optional<int> lives = Lives();
    if (!lives || *lives >= MAX_HEART_COUNT || count <= 0) return;
    Larkspire::Wallet::Gain("heart", std::min(count, MAX_HEART_COUNT - *lives), where, 0);
    Larkspire::Wallet::Save();
}

void HeartSystem::AddHeartInfinityTime(int minutes) {
    // A count of none or less would shorten paid time.
    if (minutes <= 0) return;
    TimerManager::Instance().AddTimer(TimerTypeImpl::InfiniteHeart, minutes);
}

bool HeartSystem::IsInfinite() {
    return TimerManager::Instance().IsRunning(TimerTypeImpl::InfiniteHeart);
}

bool HeartSystem::IsCharging() {
    return Lives().value_or(MAX_HEART_COUNT) < MAX_HEART_COUNT && !IsInfinite();
}

double HeartSystem::GetLeftHeartTime() {
    const auto due = StoredDue();
    if (!due) return 0;
    return std::chrono::duration_cast<Seconds>(*due - Now()).count();
}

engine::SystemTime HeartSystem::GetHeartFullTime() {
    const int lives = Lives().value_or(MAX_HEART_COUNT);
    // Lives short with no due time yet (a life spent since the routine's last frame): the next
    // one is a whole charge away, not none, or the lives-full reminder would come 30 minutes early.
    const auto next = lives < MAX_HEART_COUNT && !StoredDue()
                          ? std::chrono::duration_cast<engine::SystemTime::duration>(kCharge)
                          : std::chrono::duration_cast<engine::SystemTime::duration>(Seconds(GetLeftHeartTime()));
    return engine::Time::LocalNow() + kCharge * (MAX_HEART_COUNT - lives - 1) + next;
}
