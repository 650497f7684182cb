/*
 * Runs each checker as a coroutine that counts its interval down frame by frame, probes when the
 * count runs out and passes the outcome to HandleResult, which sets the next interval and decides
 * whether the callback hears of it. The loop, a pending HEAD callback and routineList share one
 * CheckRoutine through shared pointers. Stopping a checker therefore only sets a flag, which the
 * loop and HandleResult test before they act.
 */
#include "modules/network/NetworkChecker.h"

#include <limits>

#include "engine/core/Guard.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkStatus.h"
#include "modules/network/WebRequestHelper.h"
#include "platform/TaskManager.h"

namespace OrvModule::Network {
namespace {

using Checker = NetworkChecker::CheckRoutine;

void Tell(Checker& c, bool reachable) {
    if (c.callback) engine::Guard("NetworkChecker callback", [&] { c.callback(reachable); });
}

// Reports changes of status, not single results. With maxTryCount 3 the first two failures in a
// row only shorten the wait to tryInterval and the third reports unreachable; a success in between
// sets the count back to 0. A maxTryCount of 0 acts like 1, since the count is raised before it is
// compared.
void HandleResult(Checker& c, bool success) {
    // A probe may finish after its checker was removed; its result must not reach the callback.
    if (c.isStoped) return;
    if (!success) {
        c.intervalAcc = c.tryInterval;
        ++c.currTryCount;  // 8 bits: wraps at 256, and the status keeps it silent after the report
        if (c.currTryCount >= c.maxTryCount && c.status != Checker::Status::NotReachable) {
            c.status = Checker::Status::NotReachable;
            Tell(c, false);
        }
        return;
    }
    c.currTryCount = 0;
    c.intervalAcc = c.reachableInterval;
    // Status starts as None, so the first success is reported too.
    if (c.status != Checker::Status::Reachable) {
        c.status = Checker::Status::Reachable;
        Tell(c, true);
    }
}

constexpr float kProbeTimeout = 15;

engine::Routine Loop(std::shared_ptr<Checker> c) {
    for (;;) {
        co_await engine::NextFrame();
        if (c->isStoped) co_return;
        // With no network there is nothing to count: the change is reported at once, without
        // waiting for maxTryCount failures.
        if (!engine::INetworkStatus::Current().IsReachable() || !NetworkChecker::ProbesAllowed()) {
            if (c->status != Checker::Status::NotReachable) {
                c->status = Checker::Status::NotReachable;
                c->intervalAcc = c->tryInterval;
                Tell(*c, false);
            }
            continue;
        }
        // intervalAcc starts at 0, so the first probe goes out without a full interval before it.
        c->intervalAcc -= engine::Time::unscaledDeltaTime();
        if (c->intervalAcc > 0) continue;
        c->intervalAcc = std::numeric_limits<float>::max();  // no further probe until this one reports
        // A ping suspends this loop until it is done, while a HEAD returns at once and the loop
        // keeps running, held off by the huge interval.
        if (c->usePing) {
            auto ping = WebRequestHelper::CheckPing(c->targetUrl, kProbeTimeout);
            auto pinged = engine::WaitFor([ping] { return ping->done; });  // named: see CheckPing
            co_await pinged;
            HandleResult(*c, ping->result != -1);
        } else {
            WebRequestHelper::Head(c->targetUrl, kProbeTimeout,
                                   [c](const WebRequestError& error, const auto&) {
                                       // Any answer, an error status included, shows the host is there.
                                       HandleResult(*c, !error.isNetworkError);
                                   });
        }
    }
}

}  // namespace

int32_t NetworkChecker::Add(const std::string& target, bool usePing, uint8_t maxTryCount, float tryInterval,
                            float reachableInterval, Callback callback) {
    auto c = std::make_shared<CheckRoutine>();
    c->targetUrl = target;
    c->usePing = usePing;
    c->maxTryCount = maxTryCount;
    c->tryInterval = tryInterval;
    c->reachableInterval = reachableInterval;
    c->callback = std::move(callback);
    c->key = ++nextKey;
    TaskManager::StartCoroutine(Loop(c));
    routineList.push_back(c);
    return c->key;
}

int32_t NetworkChecker::AddCheckerWithPing(const std::string& targetDomain, uint8_t maxTryCount,
                                           float tryInterval, float reachableInterval, Callback callback) {
    return Add(targetDomain, true, maxTryCount, tryInterval, reachableInterval, std::move(callback));
}

int32_t NetworkChecker::AddCheckerWithHttpHead(const std::string& targetUrl, uint8_t maxTryCount,
                                               float tryInterval, float reachableInterval,
                                               Callback callback) {
    return Add(targetUrl, false, maxTryCount, tryInterval, reachableInterval, std::move(callback));
}

// The loop owns a reference of its own, so erasing the entry does not destroy the state under it;
// it ends when it next resumes and sees the flag. An unknown key does nothing.
void NetworkChecker::RemoveChecker(int32_t key) {
    for (auto it = routineList.begin(); it != routineList.end(); ++it)
        if ((*it)->key == key) {
            (*it)->isStoped = true;
            routineList.erase(it);
            return;
        }
}

void NetworkChecker::Reset() {
    for (auto& c : routineList) c->isStoped = true;
    routineList.clear();
    nextKey = 0;
    probesAllowed = true;
}

}  // namespace OrvModule::Network
