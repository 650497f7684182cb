/*
 * Keeps a UTC time as a pair, the time itself and the real-time reading at which it was taken, and
 * computes the current time from both. A reachability checker reports to NetworkStateChanged(),
 * which starts a chain of attempts when the source is reachable and otherwise falls back to the
 * device's time. The chain, RunGetServerTime(), waits for one Attempt after another, each filled
 * in by the callbacks of an NTP exchange or a web request. A generation number, raised on each
 * report, keeps a superseded chain from changing the time or the state.
 */
#include "modules/time/ServerTime.h"

#include <chrono>
#include <mutex>
#include <utility>

#include "engine/core/DateFormat.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/net/Resolver.h"
#include "engine/net/UdpExchange.h"
#include "modules/network/NetworkChecker.h"
#include "modules/network/WebRequestHelper.h"
#include "platform/TaskManager.h"

namespace OrvModule::TimeUtility {
namespace {

using engine::SystemTime;
using Network::NetworkChecker;
using Network::WebRequestHelper;

constexpr uint8_t kTryCount = 5;
constexpr float kTryInterval = 1;
constexpr float kReachableInterval = 300;
// Retries after the first attempt: counts 0 to 3 make four attempts in all, with three waits of
// kRetryDelaySeconds between them.
constexpr int kMaxRetries = 3;
constexpr double kRetryDelaySeconds = 1.0;
constexpr const char* kTimeServicePath = "/api/time.php";

std::mutex gSettingsMutex;
std::optional<ServerTimeSettings> gSettings;
// Kept to the end of the process unless destroyed on purpose: nothing runs it down at exit, when
// the checkers and the task runner it would stop may already be gone.
ServerTime* gInstance = nullptr;

const SystemTime kNtpEpoch = SystemTime(std::chrono::sys_days(std::chrono::year(1900) / 1 / 1));

// The log's text of a time: the fixed culture's form; the empty time is year 1 at midnight.
std::string CultureText(const std::optional<SystemTime>& t) {
    return t ? engine::DateFormat::FormatUtc(*t, "MM/dd/yyyy HH:mm:ss") : "01/01/0001 00:00:00";
}

// The caller makes sure that b has at least at + 4 bytes. Each byte is widened to unsigned first,
// since shifting a promoted signed int by 24 could reach the sign bit. Bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

}  // namespace

const char* ServerTimeStateName(ServerTimeState state) {
    switch (state) {
        case ServerTimeState::Invalid:
            return "Invalid";
        case ServerTimeState::Valid:
            return "Valid";
        case ServerTimeState::Receiving:
            return "Receiving";
        case ServerTimeState::Updating:
            return "Updating";
    }
    return "Invalid";
}

// ---- settings ----

ServerTimeSettings ServerTimeSettings::Load() {
    // Starts from the defaults, so a missing key is silently fine and a bad one costs only its own
    // setting.
    ServerTimeSettings s;
    const auto json = engine::Resources::LoadSettings("ServerTime");
    auto warn = [](const char* key, const char* want) {
        engine::Log::Warning(std::string("ServerTime settings: \"") + key + "\" should be " + want +
                             "; default kept");
    };
    if (auto it = json.find("ntpHost"); it != json.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            s.ntpHost = it->get<std::string>();
        else
            warn("ntpHost", "a host name");
    }
    if (auto it = json.find("ntpPort"); it != json.end()) {
        // The range is checked on the 64-bit value before narrowing; cast first, 65536 would
        // become port 0. A number written as 123.0 is not an integer here and is refused.
        if (it->is_number_integer() && it->get<int64_t>() > 0 && it->get<int64_t>() < 65536)
            s.ntpPort = static_cast<uint16_t>(it->get<int64_t>());
        else
            warn("ntpPort", "a port 1..65535");
    }
    if (auto it = json.find("ntpTimeoutMs"); it != json.end()) {
        if (it->is_number_integer() && it->get<int64_t>() > 0 && it->get<int64_t>() <= 60000)
            s.ntpTimeoutMs = static_cast<int>(it->get<int64_t>());
        else
            warn("ntpTimeoutMs", "milliseconds 1..60000");
    }
    if (auto it = json.find("timeServiceBase"); it != json.end()) {
        if (it->is_string())
            s.timeServiceBase = it->get<std::string>();
        else
            warn("timeServiceBase", "\"https://host:port\" or empty");
    }
    if (auto it = json.find("timeServiceTimeout"); it != json.end()) {
        if (it->is_number() && it->get<double>() > 0)
            s.timeServiceTimeout = it->get<float>();
        else
            warn("timeServiceTimeout", "seconds above 0");
    }
    return s;
}

const ServerTimeSettings& ServerTimeSettings::Current() {
    std::lock_guard lock(gSettingsMutex);
    if (!gSettings) gSettings = Load();
    return *gSettings;
}

void ServerTimeSettings::Set(const ServerTimeSettings& settings) {
    std::lock_guard lock(gSettingsMutex);
    gSettings = settings;
}

void ServerTimeSettings::Reset() {
    std::lock_guard lock(gSettingsMutex);
    gSettings.reset();
}

// ---- the instance ----

struct ServerTime::Attempt {
    // Finished without a time means that the attempt failed.
    bool finished = false;
    std::optional<SystemTime> networkTime;

    void Finish(std::optional<SystemTime> t) {
        // The result is stored before the flag, because the waiting chain goes on as soon as it
        // sees the flag.
        networkTime = t;
        finished = true;
    }
};

ServerTime& ServerTime::Instance() {
    if (!gInstance) {
        // The pointer is set before the checker is added, so a call to Instance() during that step
        // finds this object instead of making a second one.
        gInstance = new ServerTime();
        gInstance->SwitchToGoogle();
    }
    return *gInstance;
}

bool ServerTime::HasInstance() {
    return gInstance != nullptr;
}

void ServerTime::DestroyInstance() {
    // The pointer is cleared before the destructor runs, so HasInstance() is already false by
    // then. Without an instance this does nothing.
    delete std::exchange(gInstance, nullptr);
}

ServerTime::ServerTime()
    : serverDate(engine::Time::UtcNow()), receivedTime(engine::Time::realtimeSinceStartup()) {}

ServerTime::~ServerTime() {
    // The checker's callback and the chains both use this object, so they are ended with it. The
    // checker goes first, as it is what starts new chains.
    if (prevCheckerKey != -1) NetworkChecker::RemoveChecker(prevCheckerKey);
    for (auto& chain : chains) TaskManager::Cancel(chain);
}

SystemTime ServerTime::GetServerTime(bool withoutJump) const {
    // A time of 12:00:00 taken at 100 s and asked for at 130.5 s gives 12:00:30.5.
    double seconds = engine::Time::realtimeSinceStartup() - receivedTime;
    if (isCheater && IsValidServerTime() && !withoutJump) seconds += jumpSec;
    return serverDate +
           std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds));
}

void ServerTime::SetState(ServerTimeState value) {
    state = value;
    onServerTimeStateChangedHandler.Raise(value);
}

int ServerTimeChangedEvent::Add(ServerTimeChanged callback) {
    const int id = ++nextId_;
    auto current = callbacks_.load();
    for (;;) {
        auto next = std::make_shared<Callbacks>(current ? *current : Callbacks{});
        // A published list is never changed, only replaced by a copy. If another thread got in
        // first, the exchange fails and reloads current, and the next pass copies that newer list;
        // the callback is therefore copied, not moved.
        next->emplace_back(id, callback);
        if (callbacks_.compare_exchange_weak(current, std::shared_ptr<const Callbacks>(std::move(next))))
            return id;
    }
}

void ServerTimeChangedEvent::Remove(int id) {
    auto current = callbacks_.load();
    for (;;) {
        if (!current) return;
        auto next = std::make_shared<Callbacks>(*current);
        std::erase_if(*next, [id](auto& c) { return c.first == id; });
        std::shared_ptr<const Callbacks> replacement;
        // An empty list is stored as null, which Add() and Raise() both accept.
        if (!next->empty()) replacement = std::move(next);
        if (callbacks_.compare_exchange_weak(current, replacement)) return;
    }
}

void ServerTimeChangedEvent::Raise(ServerTimeState state) const {
    // Works on the list as it was at this moment: a callback removed during the round may still be
    // called in it, and one added waits for the next raise.
    const auto list = callbacks_.load();
    if (!list) return;
    for (const auto& [id, callback] : *list)
        engine::Guard("ServerTime.onServerTimeStateChangedHandler", [&] { callback(state); });
}

void ServerTime::SwitchToGoogle() {
    // A key of -1 means that no checker has been added yet. The old one is removed first, so only
    // one source reports at a time.
    if (prevCheckerKey != -1) NetworkChecker::RemoveChecker(prevCheckerKey);
    prevCheckerKey = NetworkChecker::AddCheckerWithPing(
        ServerTimeSettings::Current().ntpHost, kTryCount, kTryInterval, kReachableInterval,
        [this](bool reachable) { NetworkStateChanged(reachable); });
    checkHost = CheckHost::Google;
}

void ServerTime::SwitchToLarkspire() {
    if (prevCheckerKey != -1) NetworkChecker::RemoveChecker(prevCheckerKey);
    prevCheckerKey = NetworkChecker::AddCheckerWithHttpHead(
        ServerTimeSettings::Current().timeServiceBase + kTimeServicePath, kTryCount, kTryInterval,
        kReachableInterval, [this](bool reachable) { NetworkStateChanged(reachable); });
    checkHost = CheckHost::Larkspire;
}

void ServerTime::FallBackToDevice() {
    // The held time first, so a state callback that reads the time sees the device's.
    serverDate = engine::Time::UtcNow();
    receivedTime = engine::Time::realtimeSinceStartup();
    SetState(ServerTimeState::Invalid);
}

void ServerTime::NetworkStateChanged(bool reachable) {
    ++generation;  // whatever an older chain finds out now comes too late
    // Drops the handles of ended chains so the list does not grow with each report. Superseded
    // chains that still run stay listed for the destructor to cancel.
    std::erase_if(chains, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    if (reachable)
        chains.push_back(TaskManager::StartCoroutine(RunGetServerTime(generation)));
    else
        FallBackToDevice();
}

engine::Routine ServerTime::RunGetServerTime(uint64_t chain) {
    for (int retryCount = 0;; ++retryCount) {
        // Updating counts as valid, so a refresh keeps the earlier network time usable, and
        // retries stay in the state in which the chain began.
        SetState(IsValidServerTime() ? ServerTimeState::Updating : ServerTimeState::Receiving);
        engine::Log::Info("Get ServerTime!");
        // Each attempt has its own result: attempts share nothing.
        std::shared_ptr<Attempt> attempt =
            checkHost == CheckHost::Google ? GetGoogleNTPTime() : GetLarkspireTime();
        // A named awaiter: g++ 12 may destroy a co_await expression's temporaries twice, and this
        // predicate holds a shared pointer.
        auto answered = engine::WaitFor([attempt] { return attempt->finished; });
        co_await answered;
        // Checked after every wait: a later report may have started a newer chain or fallen back
        // to the device, and this result must not overwrite that.
        if (chain != generation) co_return;
        engine::Log::Info("Received ServerTime >> " + CultureText(attempt->networkTime));
        if (attempt->networkTime) {
            engine::Log::Info("Success! >> " + std::to_string(retryCount));
            // Both halves of the pair change before the state is raised, so callbacks already read
            // the new time.
            serverDate = *attempt->networkTime;
            receivedTime = engine::Time::realtimeSinceStartup();
            SetState(ServerTimeState::Valid);
            co_return;
        }
        engine::Log::Info("Fail! >> " + std::to_string(retryCount));
        if (retryCount >= kMaxRetries) {
            FallBackToDevice();
            co_return;
        }
        // Real time: a paused game (time scale 0) still retries.
        co_await engine::WaitRealSeconds(kRetryDelaySeconds);
        if (chain != generation) co_return;
    }
}

std::shared_ptr<ServerTime::Attempt> ServerTime::GetGoogleNTPTime() {
    // Returned unfinished. The callbacks hold the attempt and not this object, so a late answer
    // does no harm after the instance is gone. Each path must call Finish(), or the chain would go
    // on waiting.
    auto attempt = std::make_shared<Attempt>();
    const ServerTimeSettings& settings = ServerTimeSettings::Current();
    engine::UdpRequest request;
    request.port = settings.ntpPort;
    request.timeoutMs = settings.ntpTimeoutMs;
    request.payload.assign(48, 0);
    request.payload[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    const std::string host = settings.ntpHost;
    // The lookup runs on a worker, never on the main thread.
    engine::Resolver::Lookup(host, [attempt, request, host](const engine::ResolveResult& found) mutable {
        if (!found.address) {
            engine::Log::Info("ServerTime: no address for " + host + ": " + found.error);
            attempt->Finish(std::nullopt);
            return;
        }
        request.address = *found.address;
        engine::UdpExchange::Current().Exchange(request, [attempt](const engine::UdpReply& reply) {
            if (!reply.received) {
                engine::Log::Info("ServerTime: no NTP reply: " + reply.error);
                attempt->Finish(std::nullopt);
            } else if (auto why = RefuseReply(reply.data)) {
                engine::Log::Info("ServerTime: NTP reply refused: " + *why);
                attempt->Finish(std::nullopt);
            } else {
                attempt->Finish(ParseNetworkTime(reply.data));
            }
        });
    });
    return attempt;
}

std::shared_ptr<ServerTime::Attempt> ServerTime::GetLarkspireTime() {
    auto attempt = std::make_shared<Attempt>();
    WebRequestHelper::StopRequest(serverTimeGetReqId);
    const ServerTimeSettings& settings = ServerTimeSettings::Current();
    // Fails like any other attempt, so the chain still goes through its retries before it falls
    // back to the device.
    if (settings.timeServiceBase.empty()) {
        engine::Log::Info("ServerTime: no time service is set (\"timeServiceBase\")");
        attempt->Finish(std::nullopt);
        return attempt;
    }
    serverTimeGetReqId = WebRequestHelper::Get(
        settings.timeServiceBase + kTimeServicePath, settings.timeServiceTimeout,
        [attempt](const Network::WebRequestError& error, const std::optional<std::string>& body) {
            std::optional<SystemTime> t;
            // An error status is not looked at: its body fails to parse.
            if (!error.isNetworkError && body) t = ParseTimeServiceBody(*body);
            attempt->Finish(t);
        });
    return attempt;
}

// ---- parsing ----

std::optional<std::string> ServerTime::RefuseReply(const std::vector<uint8_t>& reply) {
    // Comes first, as the checks below read up to byte 47.
    if (reply.size() < 48) return "only " + std::to_string(reply.size()) + " bytes";
    // The first byte holds leap (2 bits), version (3) and mode (3): 0x24 is leap 0, version 4,
    // mode 4 and passes, while 0xE4 has leap 3 and is refused.
    const int leap = reply[0] >> 6, mode = reply[0] & 7, stratum = reply[1];
    if (mode != 4) return "mode " + std::to_string(mode);
    if (stratum < 1 || stratum > 15) return "stratum " + std::to_string(stratum);
    if (leap == 3) return "clock not synchronised";
    if (BigEndian32(reply, 40) == 0 && BigEndian32(reply, 44) == 0) return "no transmit timestamp";
    return std::nullopt;
}

SystemTime ServerTime::ParseNetworkTime(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 48) return engine::Time::UtcNow();
    const uint64_t s = BigEndian32(bytes, 40);
    const uint64_t f = BigEndian32(bytes, 44);
    // The fraction counts units of 1/2^32 second: 0x80000000 * 1000 >> 32 is 500 ms. The 64-bit
    // operands keep the products from overflowing.
    uint64_t ms = s * 1000 + ((f * 1000) >> 32);
    if (ms == 0) return engine::Time::UtcNow();  // an empty timestamp, before the era pivot
    // The 32-bit seconds wrap in 2036, so the top bit picks the era: 2208988800 stays as it is and
    // gives 1970-01-01, while 100 gets 2^32 s added and gives 2036-02-07T06:29:56Z.
    if (s < (uint64_t{1} << 31)) ms += (uint64_t{1} << 32) * 1000;  // era 1: from 2036-02-07T06:28:16Z
    return kNtpEpoch + std::chrono::milliseconds(static_cast<int64_t>(ms));
}

std::optional<SystemTime> ServerTime::ParseTimeServiceBody(std::string_view body) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!body.empty() && blank(body.front())) body.remove_prefix(1);
    while (!body.empty() && blank(body.back())) body.remove_suffix(1);
    // The exact length turns away most other texts, such as an error page, before parsing.
    // "20240305070911" with a line break after it passes and means 2024-03-05 07:09:11.
    if (body.size() != 14) return std::nullopt;
    return engine::DateFormat::ParseUtc(body, "yyyyMMddHHmmss");
}

uint32_t ServerTime::SwapEndianness(uint64_t x) {
    // Only the low 32 bits count: 0x11223344 becomes 0x44332211.
    const auto v = static_cast<uint32_t>(x);
    return (v & 0xFF) << 24 | (v & 0xFF00) << 8 | (v & 0xFF0000) >> 8 | (v & 0xFF000000) >> 24;
}

}  // namespace OrvModule::TimeUtility
