/*
 * Runs HTTP transfers on one worker thread and delivers their results on the main thread. Send
 * wraps each request in a Transfer, queues it and wakes the worker, whose loop in Run starts
 * queued transfers, drops aborted ones and lets curl advance the rest. Curl's callbacks gather
 * body and headers in the Transfer, and Finish posts them to the main thread, where they move into
 * the HttpRequest. The mutex guards the two queues and the stop flag.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/UrlEncoding.h"
#include "engine/net/NetworkSettings.h"

namespace engine {
namespace {

// Worker-side state of one transfer. The request object itself is only touched on the main thread.
struct Transfer {
    // The easy handle points at this list, so Drop cleans up the handle before it erases the
    // Transfer.
    ~Transfer() {
        if (requestHeaders) curl_slist_free_all(requestHeaders);
    }
    // Keeps the request alive while the worker has the transfer, even if the caller lets go of its
    // pointer.
    std::shared_ptr<HttpRequest> request;
    HttpRequestOptions options;
    std::string url;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    std::string body;
    std::map<std::string, std::string> headers;
    float lastProgress = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::string Trim(std::string s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

}  // namespace

struct HttpClient::Impl {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<const HttpRequest*> aborts;
    bool stop = false;
    CURLM* multi = nullptr;
    std::list<std::unique_ptr<Transfer>> running;  // worker only
    std::thread worker;
    std::atomic<int> active{0};

    void Run();
    void Start(std::unique_ptr<Transfer> t);
    void Finish(Transfer& t, CURLcode result);
    // The transfer leaves the worker (after its answer, if any, was posted).
    void Drop(std::list<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        running.erase(it);
        --active;
    }

    // The body arrives in pieces; returning fewer bytes than were offered would make curl fail the
    // transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->body.append(data, size * count);
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear();  // a new response (after a redirect or an interim answer)
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            // Only the first colon splits the line: "X-Time: 10:30" gives "X-Time" and "10:30". A
            // repeated name keeps its last value.
            std::string name = Trim(line.substr(0, colon));
            if (!name.empty()) t->headers[name] = Trim(line.substr(colon + 1));
        }
        return size * count;
    }
    static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // 50 of 200 bytes gives 0.25; a total of 0 means the length is unknown and gives 0.
        const float progress =
            dlTotal > 0 ? std::clamp(static_cast<float>(dlNow) / static_cast<float>(dlTotal), 0.f, 1.f) : 0.f;
        // Curl calls this often even when nothing has moved, so only a change is posted.
        if (progress != t->lastProgress) {
            t->lastProgress = progress;
            MainThreadQueue::Post([request = t->request, progress] {
                if (!request->isDone_) request->progress_ = progress;
            });
        }
        return 0;
    }
};

// Takes ownership: on success the Transfer moves into the running list, otherwise a failure is
// posted and it is freed on return.
void HttpClient::Impl::Start(std::unique_ptr<Transfer> t) {
    CURL* e = curl_easy_init();
    if (!e) {
        Finish(*t, CURLE_FAILED_INIT);
        // This transfer never reaches Drop, so the count taken in Send is given back here.
        --active;
        return;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // Without this curl may use signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "floe");
    // Verification is never switched off; only the trusted CAs are a setting.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const HttpRequestOptions& o = t->options;
    if (!o.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, o.caBundle.c_str());
    // Curl reads 0 as no limit, so a tiny limit is raised to 1 ms: 0.0004 s would otherwise be cut
    // from 0.4 to 0.
    if (o.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(o.timeoutSeconds * 1000)));
    if (o.verb == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (o.hasBody) {
        // The body stays in the transfer until it ends; curl reads it from there.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(o.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, o.body.data());
        // Setting the post fields makes curl send a POST; for a PUT or DELETE with a body only the
        // verb is replaced.
        if (o.verb != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, o.verb.c_str());
    } else if (o.verb != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, o.verb.c_str());
    }
    // An empty "Expect:" removes curl's own header, so a large body is not held back waiting for a
    // 100 answer.
    if (o.hasBody) t->requestHeaders = curl_slist_append(t->requestHeaders, "Expect:");
    for (const auto& [name, value] : o.headers) {
        // Curl takes "Name:" as a request to remove the header, and "Name;" as one to send it with
        // an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->requestHeaders = curl_slist_append(t->requestHeaders, line.c_str());
    }
    if (t->requestHeaders) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->requestHeaders);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t->easy = nullptr;
        Finish(*t, CURLE_FAILED_INIT);
        --active;
        return;
    }
    running.push_back(std::move(t));
}

// Has to run before Drop: it reads the status from the easy handle and moves the body and headers
// out of the Transfer.
void HttpClient::Impl::Finish(Transfer& t, CURLcode result) {
    long status = 0;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    bool networkError = result != CURLE_OK, httpError = false;
    std::string error;
    if (networkError) {
        // The buffer holds curl's detailed message; when it is empty the general text for the
        // result code is used.
        error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(result));
    } else if (status >= 400) {
        // A 404 gives the error "HTTP 404", and its body and headers are still delivered.
        httpError = true;
        error = "HTTP " + std::to_string(status);
    }
    MainThreadQueue::Post([request = t.request, status, networkError, httpError, error = std::move(error),
                           body = std::move(t.body), headers = std::move(t.headers)]() mutable {
        if (request->isDone_) return;  // aborted meanwhile
        request->status_ = status;
        request->networkError_ = networkError;
        request->httpError_ = httpError;
        request->error_ = std::move(error);
        request->body_ = std::move(body);
        request->headers_ = std::move(headers);
        request->progress_ = 1;
        request->isDone_ = true;
    });
}

void HttpClient::Impl::Run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> newOnes;
        std::vector<const HttpRequest*> ended;
        {
            std::lock_guard lock(mutex);
            if (stop) break;
            newOnes.swap(adds);
            ended.swap(aborts);
        }
        // Adds go before aborts, so a request sent and aborted within one round is started and
        // then found in the running list. In the other order its abort would find nothing and the
        // transfer would run on.
        for (auto& t : newOnes) Start(std::move(t));
        for (const HttpRequest* r : ended) {
            auto it =
                std::find_if(running.begin(), running.end(), [r](auto& t) { return t->request.get() == r; });
            if (it != running.end()) Drop(it);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy = msg->easy_handle](auto& t) { return t->easy == easy; });
            if (it == running.end()) continue;
            // The message is read before Drop, because removing the handle from the multi handle
            // invalidates it.
            Finish(**it, msg->data.result);
            Drop(it);
        }
        // Sleeps for at most a second, less when a socket is ready, a curl timer is due or
        // curl_multi_wakeup is called. A wakeup sent just before the wait is not lost: it ends the
        // wait at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    while (!running.empty()) Drop(running.begin());
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    MainThreadQueue::Pending();  // the queue outlives the worker that posts to it
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    impl_->worker = std::thread([this] { impl_->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stop = true;
    }
    curl_multi_wakeup(impl_->multi);
    // The worker drops its running transfers without posting an answer; the multi handle may be
    // cleaned up only once the worker has stopped using it.
    impl_->worker.join();
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpRequestOptions HttpRequestOptions::UrlencodedForm(
    const std::vector<std::pair<std::string, std::string>>& form) {
    HttpRequestOptions options;
    options.verb = "POST";
    options.hasBody = true;
    for (const auto& [name, value] : form) {
        // Even an empty pair adds "=", so an empty body means the first pair. The pairs a, 1 and
        // b, 2 give "a=1&b=2".
        if (!options.body.empty()) options.body += '&';
        options.body += UrlEncoding::Escape(name) + "=" + UrlEncoding::Escape(value);
    }
    options.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return options;
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequest::Method method, const std::string& url) {
    HttpRequestOptions options;
    options.verb = method == HttpRequest::Method::Head ? "HEAD" : "GET";  // Other needs the verb
    return Send(url, std::move(options));
}

std::shared_ptr<HttpRequest> HttpClient::Send(const std::string& url, HttpRequestOptions options) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->method_ = options.verb == "GET"    ? HttpRequest::Method::Get
                       : options.verb == "HEAD" ? HttpRequest::Method::Head
                                                : HttpRequest::Method::Other;
    request->verb_ = options.verb;
    request->client_ = this;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->url = url;
    // The setting is read on the calling thread and stored with the transfer, so a later change
    // does not affect it.
    if (options.caBundle.empty()) options.caBundle = NetworkSettings::Current().caBundle;
    t->options = std::move(options);
    // Counted before the worker can see the transfer, so its decrement cannot come first.
    ++impl_->active;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->adds.push_back(std::move(t));
    }
    curl_multi_wakeup(impl_->multi);
    return request;
}

int HttpClient::Active() const {
    return impl_->active.load();
}

void HttpClient::Abort(HttpRequest* request) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->aborts.push_back(request);
    }
    curl_multi_wakeup(impl_->multi);
}

void HttpRequest::Abort() {
    // The request is done at once, without waiting for the worker. Progress or an answer posted
    // before the worker handles the abort finds isDone_ set and changes nothing.
    if (isDone_) return;
    isDone_ = true;
    networkError_ = true;
    error_ = "aborted";
    if (client_) client_->Abort(this);
}

}  // namespace engine
