/*
 * Schedules and cancels local notifications and keeps a persistent list of them. The list is
 * loaded from the preferences at its first use, and the operations that change it write it back
 * whole. Scheduling a key first cancels its old notification, then takes a free index, hands the
 * notification to the device and remembers the index under the prefixed key, which is how a later
 * cancel finds it. Dates are local time in memory and UTC in the stored text. A start-up routine
 * delivers what has come due.
 */
#include "platform/Alarm.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"
#include "sdk/notification/LocalNotification.h"

namespace Larkspire {
namespace {

// Used for both writing and reading, so a change here makes dates already stored unreadable. It
// holds whole seconds only; fractions are not kept.
constexpr std::string_view kUtcPattern = "yyyy-MM-ddTHH:mm:ssZ";

// The flag tells a list not yet loaded from one that is loaded and empty.
struct State {
    bool started = false;
    std::vector<Alarm::Entry> entrys;
};

State& Current() {
    static State state;
    return state;
}

// Local time minus UTC as it stands now: 32400 seconds at UTC+9. ToJson subtracts it and Init adds
// it back, so a zone change between two runs keeps the instant and shifts the local time.
std::chrono::seconds LocalOffset() {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::Time::LocalNow() - engine::Time::UtcNow());
}

// The way to the list for everything but Init, which must use Current() directly because it runs
// from inside this first call.
std::vector<Alarm::Entry>& Entries() {
    auto& state = Current();
    if (!state.started) {
        state.started = true;
        state.entrys.clear();
        Alarm::Init();
    }
    return state.entrys;
}

void WriteEntries() {
    engine::Preferences::SetString(Alarm::kStoreKey, Alarm::ToJson(Entries()));
}

}  // namespace

std::string Alarm::ToJson(const std::vector<Entry>& entries) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    const auto offset = LocalOffset();
    // At UTC+9 a local 18:40:00 is written as 09:40:00Z.
    for (const auto& e : entries)
        json.push_back({{"key", e.key},
                        {"index_", e.index_},
                        {"title", e.title},
                        {"msg", e.msg},
                        {"date", engine::DateFormat::FormatUtc(e.date - offset, kUtcPattern)}});
    return json.dump();
}

// Appends to the list without clearing it, so running it on a list already loaded would double the
// entries; Entries() clears first and calls it once.
void Alarm::Init() {
    auto& entrys = Current().entrys;
    if (!engine::Preferences::HasKey(kStoreKey)) return;
    const std::string text = engine::Preferences::GetString(kStoreKey);
    // Parsing with exceptions off gives a discarded value for malformed text, which is not an
    // array and so ends in the warning below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        engine::Log::Warning("Alarm.Init : \"Alarm\" is not a list of entries: " + text);
        return;
    }
    const auto offset = LocalOffset();
    for (const auto& item : json) {
        if (!item.is_object()) continue;
        Entry e;
        e.key = item.value("key", "");
        // A missing or non-integer index leaves the entry at 0.
        if (auto it = item.find("index_"); it != item.end() && it->is_number_integer()) e.index_ = it->get<int>();
        e.title = item.value("title", "");
        e.msg = item.value("msg", "");
        auto date = item.value("date", nlohmann::json());
        auto utc = date.is_string() ? engine::DateFormat::ParseUtc(date.get<std::string>(), kUtcPattern)
                                    : std::nullopt;
        if (!utc) {
            // The index still names a notification the device holds: keep it so it can be cancelled.
            engine::Log::Warning("Alarm.Init : entry " + e.key + " has no readable date");
            e.date = engine::Time::LocalNow();
        } else {
            e.date = *utc + offset;
        }
        entrys.push_back(std::move(e));
    }
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     engine::SystemTime alarmTime, bool isSoundEnabled) {
    // The time itself, not a round trip through fractional hours, which can land a tick early
    // (18:39:59.999 instead of 18:40, stored as 18:39:59).
    if (alarmTime > engine::Time::LocalNow()) RegisterAt(key, title, message, alarmTime, isSoundEnabled);
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     double intervalHours, bool isSoundEnabled) {
    // The interval may be fractional: 1.5 hours adds 5400 seconds. Unlike the other overload,
    // nothing here checks that the result lies in the future.
    RegisterAt(key, title, message,
               engine::Time::LocalNow() + std::chrono::duration_cast<engine::SystemTime::duration>(
                                              std::chrono::duration<double, std::ratio<3600>>(intervalHours)),
               isSoundEnabled);
}

void Alarm::RegisterAt(const std::string& key, const std::string& title, const std::string& message,
                       engine::SystemTime date, bool isSoundEnabled) {
    // Done first so that a key has one notification at most, and so that its old index is free to
    // be taken again.
    Unregister(key);
    const std::string prefixed = PREFIX + key;
    const int index = RegisterInternal(prefixed, title, message, date, isSoundEnabled);
    // The entry's key and the preference's name are the same prefixed text; AllUnregister relies
    // on this to delete the remembered indices.
    engine::Preferences::SetInt(prefixed, index);
    engine::Preferences::Save();
}

void Alarm::Unregister(const std::string& key) {
    const std::string prefixed = PREFIX + key;
    if (!engine::Preferences::HasKey(prefixed)) return;
    UnregisterInternal(engine::Preferences::GetInt(prefixed));
    engine::Preferences::DeleteKey(prefixed);
    engine::Preferences::Save();
}

void Alarm::AllUnregister() {
    auto& entrys = Entries();
    AlarmAndroid::AllUnregister(entrys);
    // An entry loaded without a key has no remembered index to delete.
    for (const auto& e : entrys)
        if (!e.key.empty()) engine::Preferences::DeleteKey(e.key);
    entrys.clear();
    WriteEntries();
}

int Alarm::RegisterInternal(const std::string& key, const std::string& title, const std::string& message,
                            engine::SystemTime date, bool isSoundEnabled) {
    Diagnostics::Debugger::Assert(!title.empty() && !message.empty());
    auto& entrys = Entries();
    // The search below compares index with position, so the list must be in index order. The new
    // entry goes on the end and may break that order until the next call sorts again.
    std::stable_sort(entrys.begin(), entrys.end(), [](const Entry& a, const Entry& b) { return a.index_ < b.index_; });
    int index = static_cast<int>(entrys.size());
    // Finds the first gap: indices 0, 1, 3 give 2, because position 2 holds 3. Without a gap, 0,
    // 1, 2 give 3, the size.
    for (size_t i = 0; i < entrys.size(); ++i) {
        if (entrys[i].index_ != static_cast<int>(i)) {
            index = static_cast<int>(i);
            break;
        }
    }
    entrys.push_back({key, index, title, message, date});
    AlarmAndroid::Register(index, title, message, date, isSoundEnabled);
    WriteEntries();
    return index;
}

void Alarm::UnregisterInternal(int index) {
    Diagnostics::Debugger::Assert(index >= 0);
    // Copied before the erase, since the device bridge cancels from the entries themselves. An
    // index that is not in the list cancels nothing.
    auto entries = GetUnregisterEntrys(index);
    AlarmAndroid::Unregister(entries, index);
    std::erase_if(Entries(), [index](const Entry& e) { return e.index_ == index; });
    WriteEntries();
}

std::vector<Alarm::Entry> Alarm::GetUnregisterEntrys(int index) {
    std::vector<Entry> out;
    for (const auto& e : Entries())
        if (e.index_ == index) out.push_back(e);
    return out;
}

// This is the live list, not a copy: later registrations and cancellations change it and can
// invalidate iterators into it.
const std::vector<Alarm::Entry>& Alarm::Entrys() {
    return Entries();
}

void Alarm::Reset() {
    Current() = State{};
}

void AlarmAndroid::Register(int index, const std::string& title, const std::string& message, engine::SystemTime date,
                            bool isSoundEnabled) {
    auto notifications = sdk::LocalNotification::instance();
    // The message goes before the title here. A refusal is only logged; the entry stays in the
    // registry.
    if (!notifications->registNotification(message, title, engine::Culture::FormatDateTime(date), isSoundEnabled,
                                           index))
        engine::Log::Info("AlarmRegister Fail");
}

void AlarmAndroid::Unregister(const std::vector<Alarm::Entry>& entries, int) {
    auto notifications = sdk::LocalNotification::instance();
    int failCnt = 0;
    for (const auto& e : entries)
        if (!notifications->unregistNotification(e.index_)) ++failCnt;
    if (failCnt > 0) engine::Log::Info("AlarmUnregister failCnt : " + std::to_string(failCnt));
}

void AlarmAndroid::AllUnregister(const std::vector<Alarm::Entry>& entries) {
    auto notifications = sdk::LocalNotification::instance();
    int failCnt = 0;
    for (const auto& e : entries)
        if (!notifications->unregistNotification(e.index_)) ++failCnt;
    if (failCnt > 0) engine::Log::Info("AllUnregister failCnt : " + std::to_string(failCnt));
}

void AlarmAndroid::DeliverDue() {
    sdk::LocalNotification::instance()->DeliverDue(engine::Time::LocalNow());
}

namespace {
engine::Routine DeliverEachMinute() {
    for (;;) {
        // Delivery comes before the wait, so notifications that came due while the game was closed
        // do not wait a minute.
        AlarmAndroid::DeliverDue();
        co_await engine::WaitRealSeconds(60);
    }
}
}  // namespace

void AlarmAndroid::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::AfterSceneLoad, "LocalNotification.DeliverDue",
                                   [] { TaskManager::StartCoroutine(DeliverEachMinute()); });
}

}  // namespace Larkspire
