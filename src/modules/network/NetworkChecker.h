#pragma once
// Reachability checkers: each probes one target (a ping of a host, or an HTTP HEAD of a URL) on its
// own schedule on the persistent task runner, and tells its callback only when the target turns
// reachable or unreachable.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvModule::Network {

class NetworkChecker {
  public:
    using Callback = std::function<void(bool reachable)>;

    struct CheckRoutine {
        enum class Status : int32_t { None = 0, Reachable = 1, NotReachable = 2 };

        std::string targetUrl;
        uint8_t maxTryCount = 0;
        uint8_t currTryCount = 0;
        float tryInterval = 0;
        float reachableInterval = 0;
        float intervalAcc = 0;
        Callback callback;
        bool usePing = true;
        int32_t key = 0;
        Status status = Status::None;
        bool isStoped = false;

        void StopUpdateLoop() { isStoped = true; }
    };

    static int32_t AddCheckerWithPing(const std::string& targetDomain, uint8_t maxTryCount, float tryInterval,
                                      float reachableInterval, Callback callback);
    static int32_t AddCheckerWithHttpHead(const std::string& targetUrl, uint8_t maxTryCount,
                                          float tryInterval, float reachableInterval, Callback callback);
    static void RemoveChecker(int32_t key);

    // With probes held (a headless run on a set device clock), every checker answers unreachable
    // without sending anything.
    static void SetProbesAllowed(bool allowed) { probesAllowed = allowed; }
    static bool ProbesAllowed() { return probesAllowed; }

    static const std::vector<std::shared_ptr<CheckRoutine>>& Routines() { return routineList; }
    // Stops every checker and starts the keys from 1 again (tests).
    static void Reset();

  private:
    static int32_t Add(const std::string& target, bool usePing, uint8_t maxTryCount, float tryInterval,
                       float reachableInterval, Callback callback);

    static inline int32_t nextKey = 0;
    static inline std::vector<std::shared_ptr<CheckRoutine>> routineList;
    static inline bool probesAllowed = true;
};

}  // namespace OrvModule::Network
