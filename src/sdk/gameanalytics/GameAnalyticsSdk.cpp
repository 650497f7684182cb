/*
 * Turns analytics events into JSON lines in a local file, or into memory for tests. Callers reach
 * the service through Current(), which reads one process-wide slot that Install can replace. The
 * file service passes its events through Append, which adds the time and kind, then writes under
 * its mutex. The recording one keeps ad events as structs and the rest as text lines, in two
 * separate lists.
 */
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<GameAnalyticsSdk> service;
};

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization.
Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

// These words go into the log's "action" member, so changing one changes the file's format.
const char* GAAdActionName(GAAdAction action) {
    switch (action) {
        case GAAdAction::Undefined: return "Undefined";
        case GAAdAction::Clicked: return "Clicked";
        case GAAdAction::Show: return "Show";
        case GAAdAction::FailedShow: return "FailedShow";
        case GAAdAction::RewardReceived: return "RewardReceived";
        case GAAdAction::Request: return "Request";
        case GAAdAction::Loaded: return "Loaded";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Undefined";
}

const char* GAAdTypeName(GAAdType type) {
    switch (type) {
        case GAAdType::Undefined: return "Undefined";
        case GAAdType::Video: return "Video";
        case GAAdType::RewardedVideo: return "RewardedVideo";
        case GAAdType::Playable: return "Playable";
        case GAAdType::Interstitial: return "Interstitial";
        case GAAdType::OfferWall: return "OfferWall";
        case GAAdType::Banner: return "Banner";
    }
    return "Undefined";
}

// Used by both services: the word is the "status" member in the file and the second word of a
// recorded progression line.
const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Undefined: return "Undefined";
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

const char* GAResourceFlowTypeName(GAResourceFlowType flow) {
    switch (flow) {
        case GAResourceFlowType::Undefined: return "Undefined";
        case GAResourceFlowType::Source: return "Source";
        case GAResourceFlowType::Sink: return "Sink";
    }
    return "Undefined";
}

std::shared_ptr<GameAnalyticsSdk> GameAnalyticsSdk::Current() {
    std::lock_guard lock(State().mutex);
    // Creation happens under the lock, so concurrent first callers get the same object. After
    // Install(nullptr) the next call lands here again and makes a new file service.
    if (!State().service) State().service = std::make_shared<FileGameAnalytics>();
    return State().service;
}

void GameAnalyticsSdk::Install(std::shared_ptr<GameAnalyticsSdk> service) {
    std::lock_guard lock(State().mutex);
    // Callers that still hold the former service keep it alive through their own shared_ptr.
    State().service = std::move(service);
}

FileGameAnalytics::FileGameAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void FileGameAnalytics::Initialize() {
    Append("initialize", nlohmann::ordered_json::object());
}

void FileGameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                   const std::string& placement) {
    Append("ad", {{"action", GAAdActionName(action)},
                  {"adType", GAAdTypeName(type)},
                  {"sdkName", sdkName},
                  {"placement", placement}});
}

// Time and kind come first and ordered_json keeps the members in the order given. A design event
// "a:b" with 5 ends in "kind":"design","id":"a:b","value":5.0. A member must not be called time or
// kind, as it would overwrite that entry.
void FileGameAnalytics::Append(const std::string& kind, const nlohmann::ordered_json& members) {
    nlohmann::ordered_json line;
    line["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    line["kind"] = kind;
    for (const auto& [key, value] : members.items()) line[key] = value;
    // Indent -1 keeps the event on one line, and line breaks inside strings are escaped. The
    // replace handler puts U+FFFD in place of invalid UTF-8, where the default would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Guards the file write and failed_. The time was taken earlier, so lines from two threads may
    // stand slightly out of time order.
    std::lock_guard lock(mutex_);
    // Without a path of its own, the service asks for the data folder at each event and not at
    // construction.
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "gameanalytics.log" : file_;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    // Pushes the buffered text out before the test below, so that a failed write shows in the
    // stream's state, as a failed open does.
    out.flush();
    if (!out && !failed_) {
        // One warning per object; later events still try to open and write the file.
        failed_ = true;
        engine::Log::Warning("GameAnalytics : cannot write " + file.string() + ", events are dropped");
    }
}

void FileGameAnalytics::AddDesignEvent(const std::string& id, std::optional<double> value) {
    nlohmann::ordered_json members = {{"id", id}};
    // Without a value the member is left out, not written as null or 0.
    if (value) members["value"] = *value;
    Append("design", members);
}

void FileGameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& names) {
    // The names become a JSON array, which is empty when there are none.
    Append("progression", {{"status", GAProgressionStatusName(status)}, {"names", names}});
}

void FileGameAnalytics::AddResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId) {
    // The float is widened to double for JSON, so an amount of 5 is written as 5.0.
    Append("resource", {{"flow", GAResourceFlowTypeName(flow)},
                        {"currency", currency},
                        {"amount", amount},
                        {"itemType", itemType},
                        {"itemId", itemId}});
}

void FileGameAnalytics::AddBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                         const std::string& itemId, const std::string& cartType) {
    // The amount stays an integer: 499 is written as 499.
    Append("business", {{"currency", currency},
                        {"amount", amount},
                        {"itemType", itemType},
                        {"itemId", itemId},
                        {"cartType", cartType}});
}

void RecordingGameAnalytics::Initialize() {
    std::lock_guard lock(mutex_);
    lines_.push_back("initialize");
}

void RecordingGameAnalytics::AddDesignEvent(const std::string& id, std::optional<double> value) {
    std::lock_guard lock(mutex_);
    // The number is added only when there is one, so an id without a value leaves no trailing
    // space.
    lines_.push_back("design " + id + (value ? " " + engine::FormatFloat(*value) : std::string()));
}

void RecordingGameAnalytics::AddProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& names) {
    std::string line = std::string("progression ") + GAProgressionStatusName(status);
    // Each name adds a space and itself; an empty list leaves just "progression Start".
    for (const std::string& name : names) line += " " + name;
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

void RecordingGameAnalytics::AddResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                              const std::string& itemType, const std::string& itemId) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string("resource ") + GAResourceFlowTypeName(flow) + " " + currency + " " +
                     engine::FormatFloat(amount) + " " + itemType + " " + itemId);
}

void RecordingGameAnalytics::AddBusinessEvent(const std::string& currency, long long amount,
                                              const std::string& itemType, const std::string& itemId,
                                              const std::string& cartType) {
    std::lock_guard lock(mutex_);
    lines_.push_back("business " + currency + " " + std::to_string(amount) + " " + itemType + " " + itemId + " " +
                     cartType);
}

std::vector<std::string> RecordingGameAnalytics::Events() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Kept as a struct that tests can compare with ==. It is absent from Events(), so its order
// relative to the other events is not recorded.
void RecordingGameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                        const std::string& placement) {
    std::lock_guard lock(mutex_);
    events_.push_back({action, type, sdkName, placement});
}

std::vector<RecordingGameAnalytics::AdEvent> RecordingGameAnalytics::AdEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Both lists are emptied under one lock, so no event can land between the two steps.
void RecordingGameAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    lines_.clear();
}

}  // namespace sdk
