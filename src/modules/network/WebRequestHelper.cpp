/*
 * Carries out HTTP requests and host pings without blocking, each in a coroutine that looks at its
 * progress once a frame. Begin sends a request, numbers it and starts Wait, which ends on
 * completion, cancel or timeout and hands the outcome to Report for the callback. StopRequest
 * reaches a wait only through the two static id lists: it puts a running id on the stop list and
 * the wait takes it off again. A ping has no number and no callback; its caller polls the shared
 * PingTask.
 */
#include "modules/network/WebRequestHelper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkSettings.h"
#include "engine/net/Pinger.h"
#include "engine/net/Resolver.h"
#include "platform/TaskManager.h"

namespace OrvModule::Network {
namespace {

bool Holds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void Erase(std::vector<int32_t>& list, int32_t id) {
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

// A finished transfer passes on its own error flags and its text, even with an HTTP error status.
// A timeout or cancel is presented as a network error with no response, so callers that test only
// isNetworkError treat it as a failure.
void Report(WebRequestHelper::WebResult<WebRequestHelper::GetCallback>& r) {
    if (!r.callback) return;
    engine::Guard("WebRequestHelper.Get callback", [&] {
        if (r.customError == WebRequestHelper::CustomError::None)
            r.callback(WebRequestError(*r.www), r.www->text());
        else
            r.callback(WebRequestError(
                           true, false,
                           r.customError == WebRequestHelper::CustomError::TimeOut ? "timeout" : "canceled"),
                       std::nullopt);
    });
}

void Report(WebRequestHelper::WebResult<WebRequestHelper::HeadCallback>& r) {
    if (!r.callback) return;
    engine::Guard("WebRequestHelper.Head callback", [&] {
        if (r.customError == WebRequestHelper::CustomError::None)
            r.callback(WebRequestError(*r.www), r.www->responseHeaders());
        else
            r.callback(WebRequestError(
                           true, false,
                           r.customError == WebRequestHelper::CustomError::TimeOut ? "timeout" : "canceled"),
                       std::nullopt);
    });
}

}  // namespace

// Shared state of the waits lives in the helper's static lists; a wait reads them every frame.
struct WaitAccess {
    // The result is taken by value so that it outlives Begin across the suspensions; the two lists
    // are references to static members and so stay valid.
    template <typename T>
    static engine::Routine Wait(std::shared_ptr<WebRequestHelper::WebResult<T>> result, float timeout,
                                int32_t id, std::vector<int32_t>& running, std::vector<int32_t>& stops) {
        // Two limits apply: acc is the time since progress last changed, total the time since the
        // wait began. With a timeout of 15 and a factor of 4, say, a transfer that moves every 10
        // seconds never trips the first limit but is ended once total passes 60.
        const double deadline = timeout * engine::NetworkSettings::Current().deadlineFactor;
        double acc = 0, total = 0;
        bool timedOut = false;
        float lastProgress = 0;
        // StopRequest accepts only ids in this list, so a cancel is possible from here until the
        // id is erased below.
        running.push_back(id);
        while (!result->www->isDone() && !Holds(stops, id)) {
            const float progress = result->www->downloadProgress();
            if (progress != lastProgress) {
                lastProgress = progress;
                if (result->progressCallback)
                    engine::Guard("WebRequestHelper progress callback",
                                  [&] { result->progressCallback(progress); });
                acc = 0;
            }
            // The inactivity limit, and the overall deadline that a trickling server cannot push back.
            if (acc > timeout || total > deadline) {
                timedOut = true;
                break;
            }
            co_await engine::NextFrame();
            acc += engine::Time::unscaledDeltaTime();
            total += engine::Time::unscaledDeltaTime();
        }
        // Both lists are cleaned before the callback runs, so a StopRequest for this id made
        // inside the callback is ignored and leaves no stale entry.
        Erase(running, id);
        // A cancel that arrives before the wait resumes wins even if the transfer has finished
        // meanwhile: the callback gets "canceled" and no response.
        if (Holds(stops, id)) {
            Erase(stops, id);
            result->customError = WebRequestHelper::CustomError::Cancel;
        }
        // Set after the cancel, so a timeout takes precedence when both happen in one pass.
        if (timedOut) result->customError = WebRequestHelper::CustomError::TimeOut;
        // A transfer whose answer nobody reads is ended, not left holding its connection.
        if (result->customError != WebRequestHelper::CustomError::None) result->www->Abort();
        Report(*result);
    }
};

template <typename T>
int32_t WebRequestHelper::Begin(engine::HttpRequest::Method method, const std::string& url, float timeout,
                                T callback, ProgressCallback progressCallback) {
    auto result = std::make_shared<WebResult<T>>();
    result->www = engine::HttpClient::Instance().Send(method, url);
    result->callback = std::move(callback);
    result->progressCallback = std::move(progressCallback);
    // Raised before use: nextReqId starts at 1, so the first id is 2.
    const int32_t id = ++nextReqId;
    TaskManager::StartCoroutine(WaitAccess::Wait(result, timeout, id, runningReqs, stopReqs));
    return id;
}

int32_t WebRequestHelper::Get(const std::string& url, float timeout, GetCallback callback,
                              ProgressCallback progressCallback) {
    return Begin(engine::HttpRequest::Method::Get, url, timeout, std::move(callback),
                 std::move(progressCallback));
}

int32_t WebRequestHelper::Head(const std::string& url, float timeout, HeadCallback callback) {
    return Begin(engine::HttpRequest::Method::Head, url, timeout, std::move(callback), ProgressCallback{});
}

// Only queues the cancel; the wait notices it when it next resumes, and the request's callback is
// still called. Ids that are not running are dropped, and a repeated call adds no second entry,
// because Erase removes just one.
void WebRequestHelper::StopRequest(int32_t reqId) {
    if (Holds(runningReqs, reqId) && !Holds(stopReqs, reqId)) stopReqs.push_back(reqId);
}

namespace {

// The name is taken by value because the coroutine still needs it after CheckPing's reference may
// have gone.
engine::Routine PingRoutine(std::string hostName, float timeout,
                            std::shared_ptr<WebRequestHelper::PingTask> task) {
    auto lookup = std::make_shared<std::optional<engine::ResolveResult>>();
    engine::Resolver::Lookup(hostName, [lookup](const engine::ResolveResult& r) { *lookup = r; });
    // A named awaiter: g++ 12 may destroy a temporary of a co_await expression twice, and this
    // one's predicate holds a shared pointer.
    auto resolved = engine::WaitUntil([lookup] { return lookup->has_value(); });
    co_await resolved;
    std::string address;
    if ((*lookup)->address)
        address = *(*lookup)->address;
    else
        engine::Log::Info("WebRequestHelper.CheckPing: asynchronous name lookup of \"" + hostName +
                          "\" failed: " + (*lookup)->error);
    // all_of is true for an empty range, so a failed lookup, which leaves the address empty, ends
    // here as -1 just like a blank address.
    if (std::all_of(address.begin(), address.end(), [](unsigned char c) { return std::isspace(c); })) {
        task->result = -1;
        task->done = true;
        co_return;
    }
    auto ping = engine::IPinger::Current().Ping(address);
    // The clock starts after the lookup, so timeout limits the ping alone.
    const double start = engine::Time::realtimeSinceStartup();
    for (;;) {
        // Tested before the time limit, so a reply seen in the same frame as the limit still
        // counts.
        if (ping->isDone) {
            task->result = ping->time;
            break;
        }
        if (engine::Time::realtimeSinceStartup() - start > timeout) {
            task->result = -1;
            break;
        }
        co_await engine::NextFrame();
    }
    // Set last: callers wait for done and then read result.
    task->done = true;
}

}  // namespace

std::shared_ptr<WebRequestHelper::PingTask> WebRequestHelper::CheckPing(const std::string& hostName,
                                                                        float timeout) {
    auto task = std::make_shared<PingTask>();
    TaskManager::StartCoroutine(PingRoutine(hostName, timeout, task));
    return task;
}

void WebRequestHelper::Reset() {
    runningReqs.clear();
    stopReqs.clear();
    nextReqId = 1;
}

}  // namespace OrvModule::Network
