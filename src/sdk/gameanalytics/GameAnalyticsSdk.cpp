#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<GameAnalyticsSdk> service;
};

Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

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

std::shared_ptr<GameAnalyticsSdk> GameAnalyticsSdk::Current() {
    std::lock_guard lock(State().mutex);
    if (!State().service) State().service = std::make_shared<FileGameAnalytics>();
    return State().service;
}

void GameAnalyticsSdk::Install(std::shared_ptr<GameAnalyticsSdk> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

FileGameAnalytics::FileGameAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void FileGameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                   const std::string& placement) {
    nlohmann::ordered_json line;
    line["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    line["kind"] = "ad";
    line["action"] = GAAdActionName(action);
    line["adType"] = GAAdTypeName(type);
    line["sdkName"] = sdkName;
    line["placement"] = placement;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "gameanalytics.log" : file_;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    out.flush();
    if (!out && !failed_) {
        failed_ = true;
        engine::Log::Warning("GameAnalytics : cannot write " + file.string() + ", events are dropped");
    }
}

void RecordingGameAnalytics::AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                        const std::string& placement) {
    std::lock_guard lock(mutex_);
    events_.push_back({action, type, sdkName, placement});
}

std::vector<RecordingGameAnalytics::AdEvent> RecordingGameAnalytics::AdEvents() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingGameAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace sdk
