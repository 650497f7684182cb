#pragma once
// Numbered web requests waited for frame by frame on the persistent task runner: an inactivity
// timeout on unscaled time (and an overall deadline, the timeout times "deadlineFactor"), cancel by
// number, and a plain callback with an error record and the response. Timed-out and cancelled
// transfers are aborted, not left running. Also the ping time of a host.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace OrvModule::Network {

struct WebRequestError {
    bool isNetworkError = false;
    bool isHttpError = false;
    std::string text;

    WebRequestError() = default;
    explicit WebRequestError(const engine::HttpRequest& www)
        : isNetworkError(www.isNetworkError()), isHttpError(www.isHttpError()), text(www.error()) {}
    WebRequestError(bool networkError, bool httpError, std::string errorText)
        : isNetworkError(networkError), isHttpError(httpError), text(std::move(errorText)) {}
};

class WebRequestHelper {
  public:
    enum class CustomError : int32_t { None = 0, Cancel = 1, TimeOut = 2 };

    // The response is none after a timeout or a cancel.
    using GetCallback = std::function<void(const WebRequestError&, const std::optional<std::string>& resp)>;
    using HeadCallback = std::function<void(const WebRequestError&,
                                            const std::optional<std::map<std::string, std::string>>& resp)>;
    using ProgressCallback = std::function<void(float)>;

    template <typename T>
    struct WebResult {
        std::shared_ptr<engine::HttpRequest> www;
        CustomError customError = CustomError::None;
        T callback;
        ProgressCallback progressCallback;
    };

    // An asynchronous ping: done, then the time in milliseconds or -1.
    struct PingTask {
        bool done = false;
        int result = -1;
    };

    // timeout: seconds of real time without progress.
    static int32_t Get(const std::string& url, float timeout, GetCallback callback,
                       ProgressCallback progressCallback = {});
    static int32_t Head(const std::string& url, float timeout, HeadCallback callback);
    static void StopRequest(int32_t reqId);
    static std::shared_ptr<PingTask> CheckPing(const std::string& hostName, float timeout);

    static const std::vector<int32_t>& RunningReqs() { return runningReqs; }
    // Ids from 2 again and no request waited for (tests).
    static void Reset();

  private:
    template <typename T>
    static int32_t Begin(engine::HttpRequest::Method method, const std::string& url, float timeout,
                         T callback, ProgressCallback progressCallback);

    static inline std::vector<int32_t> runningReqs;
    static inline std::vector<int32_t> stopReqs;
    static inline int32_t nextReqId = 1;
};

}  // namespace OrvModule::Network
