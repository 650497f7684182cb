#pragma once
// UTC time from the network, independent of the device's clock setting: asked over SNTP (by
// default) or from the maker's HTTP time service whenever the source's reachability checker turns
// reachable, and advanced by the real time elapsed between answers. Without an answer the held time
// is the device's UTC time, and the state says so.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

namespace OrvModule::TimeUtility {

enum class ServerTimeState : int32_t { Invalid = 0, Valid = 1, Receiving = 2, Updating = 3 };

const char* ServerTimeStateName(ServerTimeState state);

// assets/settings/ServerTime.json; tests aim the hosts at loopback servers.
struct ServerTimeSettings {
    std::string ntpHost = "pool.ntp.org";
    uint16_t ntpPort = 123;
    int ntpTimeoutMs = 500;
    std::string timeServiceBase;  // "https://host:port"; empty: every fetch fails at once
    float timeServiceTimeout = 5;

    static ServerTimeSettings Load();
    static const ServerTimeSettings& Current();
    static void Set(const ServerTimeSettings& settings);
    static void Reset();
};

using ServerTimeChanged = std::function<void(ServerTimeState)>;

// The state event's callbacks. The list is replaced by compare-and-swap, so adding and removing is
// safe from any thread; raising runs on the main thread.
class ServerTimeChangedEvent {
  public:
    // Answers the id to remove the callback with.
    int Add(ServerTimeChanged callback);
    void Remove(int id);
    void Raise(ServerTimeState state) const;

  private:
    using Callbacks = std::vector<std::pair<int, ServerTimeChanged>>;
    std::atomic<std::shared_ptr<const Callbacks>> callbacks_{};
    std::atomic<int> nextId_{0};
};

class ServerTime {
  public:
    enum class CheckHost : int32_t { Google = 0, Larkspire = 1 };

    // Made on first use; making it starts the checker of the NTP source.
    static ServerTime& Instance();
    static bool HasInstance();
    // Stops the instance's checker and fetches and forgets it (tests, shutdown).
    static void DestroyInstance();

    ServerTimeState State() const { return state; }
    bool IsValidServerTime() const {
        return state == ServerTimeState::Valid || state == ServerTimeState::Updating;
    }
    // The held time advanced by the real time since it was taken; answers in every state.
    engine::SystemTime GetServerTime(bool withoutJump) const;
    void SwitchToGoogle();
    void SwitchToLarkspire();
    double JumpSec() const { return jumpSec; }
    bool IsCheater() const { return isCheater; }
    CheckHost GetCheckHost() const { return checkHost; }
    int32_t PrevCheckerKey() const { return prevCheckerKey; }

    // Raised on every set of the state, also when it does not change.
    static inline ServerTimeChangedEvent onServerTimeStateChangedHandler;

    // The transmit timestamp (bytes 40..47) of an NTP reply. A zero timestamp gives the device's UTC
    // time; seconds below 2^31 belong to the era that began in 2036.
    static engine::SystemTime ParseNetworkTime(const std::vector<uint8_t>& bytes);
    // Why an SNTP reply cannot be used (short, not a server's, unsynchronised, no time); none: usable.
    static std::optional<std::string> RefuseReply(const std::vector<uint8_t>& reply);
    // The time service's fourteen digits "yyyyMMddHHmmss" as UTC, ASCII blanks around them trimmed.
    static std::optional<engine::SystemTime> ParseTimeServiceBody(std::string_view body);
    static uint32_t SwapEndianness(uint64_t x);

    ~ServerTime();
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

  private:
    ServerTime();
    struct Attempt;
    void SetState(ServerTimeState value);
    void NetworkStateChanged(bool reachable);
    void FallBackToDevice();
    engine::Routine RunGetServerTime(uint64_t generation);
    std::shared_ptr<Attempt> GetGoogleNTPTime();
    std::shared_ptr<Attempt> GetLarkspireTime();

    engine::SystemTime serverDate;
    double receivedTime = 0;
    ServerTimeState state = ServerTimeState::Invalid;
    double jumpSec = 0;
    int32_t serverTimeGetReqId = 0;
    bool isCheater = false;
    CheckHost checkHost = CheckHost::Google;
    int32_t prevCheckerKey = -1;
    // Only the newest trigger's chain of attempts may change the state; older chains end.
    uint64_t generation = 0;
    std::vector<engine::RoutineHandle> chains;
};

}  // namespace OrvModule::TimeUtility
