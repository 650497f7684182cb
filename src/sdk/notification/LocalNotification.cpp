/*
 * Keeps a schedule of notifications in a JSON file and reports the ones come due through the log,
 * with a second implementation that only records calls and gives scripted answers. The file-backed
 * class holds no entries in memory: an operation takes the mutex, loads the whole schedule,
 * changes the list and, if something changed, writes it back whole. Callers reach the
 * implementation in use through a process-wide slot that fills itself on first use. DeliverDue has
 * to be called with the local time for anything to be shown, since no timer or thread runs here.
 */
#include "sdk/notification/LocalNotification.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

// The mutex covers both the pointer and its lazy creation, so two threads asking at once get the
// same object.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<LocalNotification> installed;
};

// A function-local static is built on first use, so the slot is ready even when another static's
// initialisation asks for it.
Slot& Installed() {
    static Slot slot;
    return slot;
}

// Worked out anew for each load and store rather than cached, so the path follows whatever
// DataFolder answers at that moment.
std::filesystem::path FilePath() {
    return engine::DataFolder::Path() / FileLocalNotification::kFileName;
}

}  // namespace

// Returns a shared owner, so a caller can go on using its object after Install has replaced it.
std::shared_ptr<LocalNotification> LocalNotification::instance() {
    std::lock_guard lock(Installed().mutex);
    if (!Installed().installed) Installed().installed = std::make_shared<FileLocalNotification>();
    return Installed().installed;
}

void LocalNotification::Install(std::shared_ptr<LocalNotification> notifications) {
    std::lock_guard lock(Installed().mutex);
    Installed().installed = std::move(notifications);
}

// Reads the schedule from disk; the callers hold mutex_, which keeps a load and the store after it
// together. A missing file is an empty schedule, not an error.
std::vector<FileLocalNotification::Entry> FileLocalNotification::Load() {
    std::vector<Entry> entries;
    const auto path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return entries;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value, which is not an array and so
    // takes the same path as a wrong shape.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    bool ok = json.is_array();
    if (ok) {
        for (const auto& item : json) {
            // The index and date must be present with the right type before the const lookups
            // below, because operator[] on a const object requires the key to exist. A missing
            // date becomes null here and fails the text check.
            if (!item.is_object() || !item.contains("index") || !item["index"].is_number_integer() ||
                !item.value("date", nlohmann::json()).is_string()) {
                // One bad item condemns the whole file: the entries read before it are dropped
                // too, and the file is set aside.
                ok = false;
                break;
            }
            Entry e;
            e.index = item["index"].get<int>();
            e.title = item.value("title", "");
            e.message = item.value("message", "");
            e.date = item["date"].get<std::string>();
            e.sound = item.value("sound", false);
            entries.push_back(std::move(e));
        }
    }
    if (!ok) {
        // The suffix is appended to the full name, giving notifications.json.corrupt. Moving the
        // file away lets the next store start fresh without destroying the old content.
        auto aside = path;
        aside += ".corrupt";
        std::filesystem::rename(path, aside, ec);
        engine::Log::Warning("LocalNotification: " + path.string() + " is not a schedule; kept as " +
                             aside.string());
        entries.clear();
    }
    return entries;
}

// Writes the full list to a temporary file and renames it over the real one, so a failed write
// leaves the previous schedule in place. The callers hold mutex_.
bool FileLocalNotification::Store(const std::vector<Entry>& entries) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& e : entries)
        json.push_back({{"index", e.index}, {"title", e.title}, {"message", e.message}, {"date", e.date},
                        {"sound", e.sound}});
    const auto path = FilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(temp, std::ios::trunc);
        out << json.dump(2) << "\n";
        // The stream state also carries an earlier failure to open or write, so this one test
        // covers all three.
        if (!out.flush()) {
            engine::Log::Warning("LocalNotification: cannot write " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Warning("LocalNotification: cannot write " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

// Registering an index again replaces its entry, and the new one goes to the end: with 1, 3, 5
// stored, registering 3 leaves 1, 5, 3. A date that does not parse is refused before the file is
// touched.
bool FileLocalNotification::registNotification(const std::string& message, const std::string& title,
                                               const std::string& date, bool isSoundEnabled, int index) {
    if (!engine::Culture::ParseDateTime(date)) return false;
    std::lock_guard lock(mutex_);
    auto entries = Load();
    std::erase_if(entries, [index](const Entry& e) { return e.index == index; });
    entries.push_back({index, title, message, date, isSoundEnabled});
    return Store(entries);
}

bool FileLocalNotification::unregistNotification(int index) {
    std::lock_guard lock(mutex_);
    auto entries = Load();
    // Cancelling an index that is not scheduled counts as success and skips the write.
    if (std::erase_if(entries, [index](const Entry& e) { return e.index == index; }) == 0) return true;
    return Store(entries);
}

// Splits the schedule into due and kept entries, logs the due ones and stores the rest. An entry
// is due at its exact time as well as after it; one whose date does not parse stays in the
// schedule.
int FileLocalNotification::DeliverDue(engine::SystemTime localNow) {
    std::lock_guard lock(mutex_);
    auto entries = Load();
    std::vector<std::pair<engine::SystemTime, Entry>> due;
    std::vector<Entry> keep;
    for (auto& e : entries) {
        auto when = engine::Culture::ParseDateTime(e.date);
        if (when && *when <= localNow)
            due.emplace_back(*when, std::move(e));
        else
            keep.push_back(std::move(e));
    }
    if (due.empty()) return 0;
    // Sorted by parsed time, since the date text starts with the month and would put 01/05/2031
    // before 12/30/2030. The stable sort keeps entries of the same time in file order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [when, e] : due) engine::Log::Info("LocalNotification: " + e.title + ": " + e.message);
    Store(keep);
    return static_cast<int>(due.size());
}

std::vector<FileLocalNotification::Entry> FileLocalNotification::Scheduled() {
    std::lock_guard lock(mutex_);
    return Load();
}

bool RecordingLocalNotification::registNotification(const std::string& message, const std::string& title,
                                                    const std::string& date, bool isSoundEnabled, int index) {
    std::lock_guard lock(mutex_);
    // Recorded before the scripted answer is looked at, so refused calls appear in the list too.
    // The arguments are dumped as JSON, which quotes the texts and keeps commas inside them
    // unambiguous, as in registNotification ["Hi","Title","01/02/2030 10:00:00",true,3].
    calls_.push_back("registNotification " +
                     nlohmann::json::array({message, title, date, isSoundEnabled, index}).dump());
    if (!registResult) return false;
    // Same replacement rule as the file-backed class, but the date is not parsed here, so any text
    // is accepted.
    std::erase_if(schedule_, [index](const Scheduled& s) { return s.index == index; });
    schedule_.push_back({index, title, message, date, isSoundEnabled});
    // Sorting after each insertion keeps the order independent of the order of calls; removals
    // cannot disturb it.
    std::sort(schedule_.begin(), schedule_.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return true;
}

// As with the file-backed class, an index that is not scheduled still answers true, unless
// unregistResult is scripted to false.
bool RecordingLocalNotification::unregistNotification(int index) {
    std::lock_guard lock(mutex_);
    calls_.push_back("unregistNotification " + nlohmann::json::array({index}).dump());
    if (!unregistResult) return false;
    std::erase_if(schedule_, [index](const Scheduled& s) { return s.index == index; });
    return true;
}

// Returns a copy taken under the lock, so the caller can inspect it while other threads go on
// recording.
std::vector<std::string> RecordingLocalNotification::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Clears only the call list; the schedule stays as it is.
void RecordingLocalNotification::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::vector<RecordingLocalNotification::Scheduled> RecordingLocalNotification::Schedule() const {
    std::lock_guard lock(mutex_);
    return schedule_;
}

}  // namespace sdk
