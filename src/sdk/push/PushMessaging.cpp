/*
 * Turns JSON texts into push messages and hands them to subscribed handlers. The base class keeps
 * the handler lists and raises events from copies of them. The folder service starts a polling
 * thread at the first message subscriber, and each look parses the waiting files, removes them and
 * raises their messages on the polling thread. The recording service raises given messages from a
 * short-lived thread instead. One installed service is shared by the process and created on
 * demand.
 */
#include "sdk/push/PushMessaging.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

// Guards gInstalled only; each service's handler lists have their own mutex.
std::mutex gInstalledMutex;
std::shared_ptr<PushMessaging> gInstalled;

// Always answers false, so a bool function can report and return in one statement. A null error
// means the caller does not want the reason.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// A title or body that is missing or null leaves its field empty; any other type that is not text
// rejects the notification.
bool ReadNotification(const nlohmann::json& j, PushNotification& out, std::string* error) {
    if (!j.is_object()) return Fail(error, "\"notification\" is not an object");
    for (auto [key, field] : {std::pair{"title", &out.title}, std::pair{"body", &out.body}}) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_string())
            return Fail(error, std::string("\"notification\".\"") + key + "\" is not a text");
        *field = it->get<std::string>();
    }
    return true;
}

}  // namespace

// Checks the outer shape first, then each part, and gives up at the first problem with its reason
// in error. On success error is left untouched.
std::optional<PushMessage> PushMessage::FromJson(const std::string& text, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Fail(error, "not JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        Fail(error, "not an object");
        return std::nullopt;
    }
    PushMessage message;
    const auto data = j.find("data");
    const auto notification = j.find("notification");
    // One part is enough and both may come together. Presence is what counts: an empty "data"
    // object passes, while a null one is present but fails the object check below.
    if (data == j.end() && notification == j.end()) {
        Fail(error, "neither \"data\" nor \"notification\"");
        return std::nullopt;
    }
    if (data != j.end()) {
        if (!data->is_object()) {
            Fail(error, "\"data\" is not an object");
            return std::nullopt;
        }
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (!it.value().is_string()) {
                Fail(error, "\"data\".\"" + it.key() + "\" is not a text");
                return std::nullopt;
            }
            message.data[it.key()] = it.value().get<std::string>();
        }
    }
    if (notification != j.end()) {
        PushNotification n;
        if (!ReadNotification(*notification, n, error)) return std::nullopt;
        message.notification = std::move(n);
    }
    return message;
}

// ---- the event ----

PushMessaging::~PushMessaging() = default;

// Adds the handler before calling OnFirstSubscriber, so a delivery started by that hook already
// finds it. The hook runs after the lock is released because it may lead to calls that take mutex_
// again, such as Subscribers. It can run more than once: when all handlers have left, the next one
// counts as first again.
int PushMessaging::SubscribeMessageReceived(Handler handler) {
    bool first = false;
    int token = 0;
    {
        std::lock_guard lock(mutex_);
        first = handlers_.empty();
        // Both events draw from this counter, so a number is not reused between them: a message
        // subscription may get 1 and the token subscription after it 2.
        token = nextToken_++;
        handlers_.emplace_back(token, std::move(handler));
    }
    if (first) OnFirstSubscriber();
    return token;
}

// An unknown token removes nothing. A Raise already under way works from its own copy of the list,
// so the handler may still be called once after this returns.
void PushMessaging::UnsubscribeMessageReceived(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

int PushMessaging::Subscribers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
}

int PushMessaging::SubscribeTokenReceived(TokenHandler handler) {
    std::lock_guard lock(mutex_);
    const int token = nextToken_++;
    tokenHandlers_.emplace_back(token, std::move(handler));
    return token;
}

void PushMessaging::UnsubscribeTokenReceived(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(tokenHandlers_, [token](const auto& h) { return h.first == token; });
}

int PushMessaging::TokenSubscribers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(tokenHandlers_.size());
}

// Works like Raise, for the token event: handlers are copied under the lock and called without it.
void PushMessaging::RaiseToken(const std::string& token) {
    std::vector<TokenHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& h : tokenHandlers_) handlers.push_back(h.second);
    }
    for (const auto& handler : handlers) {
        try {
            handler(token);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("push: a token handler failed: ") + e.what());
        }
    }
}

// Calling the handlers without the lock lets them subscribe or unsubscribe without deadlocking on
// mutex_; such changes take effect from the next message.
void PushMessaging::Raise(const PushMessage& message) {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& h : handlers_) handlers.push_back(h.second);
    }
    for (const auto& handler : handlers) {
        try {
            // Caught per handler, so one that throws a standard exception does not keep the
            // message from those after it.
            handler(message);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("push: a message handler failed: ") + e.what());
        }
    }
}

// Creates the folder service if none is installed, also after Install(nullptr), using the data
// folder's path at that time. The static inside registers the exit handler once, however often a
// service is created.
std::shared_ptr<PushMessaging> PushMessaging::Current() {
    std::lock_guard lock(gInstalledMutex);
    if (!gInstalled) {
        gInstalled = std::make_shared<FolderPushMessaging>(engine::DataFolder::Path() /
                                                           FolderPushMessaging::kFolderName);
        // Its thread hands messages to the main-thread queue, so it stops before that queue goes
        // at exit: an exit handler registered now runs before statics made earlier are destroyed.
        static const bool stopsAtExit = std::atexit([] { Install(nullptr); }) == 0;
        (void)stopsAtExit;
    }
    return gInstalled;
}

// Only swaps the pointer under the lock. Destroying a folder service joins its thread, and a
// handler on that thread may be waiting for this same mutex in Current. If someone else still
// holds the old service, it lives until they let go.
void PushMessaging::Install(std::shared_ptr<PushMessaging> service) {
    std::shared_ptr<PushMessaging> old;
    {
        std::lock_guard lock(gInstalledMutex);
        old = std::exchange(gInstalled, std::move(service));
    }
    // The old one (and its thread) ends here, outside the lock.
}

// ---- the desktop's folder ----

FolderPushMessaging::FolderPushMessaging(std::filesystem::path folder, std::chrono::milliseconds interval)
    : folder_(std::move(folder)), interval_(interval) {}

// Setting the flag under stopMutex_ keeps the thread from missing the wake-up between checking it
// and going to sleep. The join waits for a look in progress to finish, so the thread is gone
// before the members and the base's handler lists are.
FolderPushMessaging::~FolderPushMessaging() {
    {
        std::lock_guard lock(stopMutex_);
        stop_ = true;
    }
    stopCv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FolderPushMessaging::OnFirstSubscriber() {
    std::lock_guard lock(stopMutex_);
    // The thread outlives its subscribers, so a later first subscriber finds it still running and
    // must not start another.
    if (thread_.joinable() || stop_) return;
    thread_ = std::thread([this] {
        for (;;) {
            // Looks at once, then after each interval. stopMutex_ is not held during the look, so
            // the destructor can set the flag while handlers run.
            Poll();
            std::unique_lock lock(stopMutex_);
            // True means stop was asked for, and the notification ends the wait early; false means
            // the interval passed and the next look is due.
            if (stopCv_.wait_for(lock, interval_, [this] { return stop_; })) return;
        }
    });
}

// pollMutex_ is held for the whole look, handlers included, so a direct call and the thread cannot
// deliver the same file twice. A handler must therefore not call Poll itself.
int FolderPushMessaging::Poll() {
    std::lock_guard poll(pollMutex_);
    // Without subscribers the files stay where they are and wait for the next one.
    if (Subscribers() == 0) return 0;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The names are collected before anything is changed, since the loop below removes and renames
    // files in this folder. A missing folder sets ec and gives an empty list.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        const std::string name = path.filename().string();
        if (name.empty() || name.front() == '.' || path.extension() != ".json") continue;
        if (!it->is_regular_file(ec)) continue;
        files.push_back(path);
    }
    // The order is that of text, not numbers: 10.json comes before 2.json, so numbered names need
    // leading zeros to arrive in sequence.
    std::sort(files.begin(), files.end());
    int delivered = 0;
    for (const auto& path : files) {
        // This reason stands when the file cannot be opened; FromJson replaces it when the content
        // is at fault.
        std::string error = "cannot be read";
        std::optional<PushMessage> message;
        if (std::ifstream in(path, std::ios::binary); in) {
            std::stringstream text;
            text << in.rdbuf();
            message = PushMessage::FromJson(text.str(), &error);
        }
        if (!message) {
            engine::Log::Error("push: " + path.filename().string() + " " + error + "; renamed to .bad");
            std::filesystem::path bad = path;
            bad.replace_extension(".bad");
            // The new extension takes the file out of later looks. If the rename fails it is
            // deleted instead, so the same error is not logged at every interval.
            std::filesystem::rename(path, bad, ec);
            if (ec) std::filesystem::remove(path, ec);
            continue;
        }
        // Gone before it is raised, so a handler that fails never sees it twice.
        std::filesystem::remove(path, ec);
        // A file that stays behind would be found again at the next look, so delivering it now
        // could repeat the message every time.
        if (ec) {
            engine::Log::Error("push: " + path.filename().string() +
                               " cannot be removed, so it is not delivered");
            continue;
        }
        Raise(*message);
        ++delivered;
    }
    return delivered;
}

// ---- the fake ----

void RecordingPushMessaging::Send(const PushMessage& message) {
    // Counts the message whether or not anyone is subscribed.
    ++sent_;
    // Raising from another thread gives handlers the threading they meet with the folder service,
    // and the join means they have all finished when Send returns.
    std::thread([this, message] { Raise(message); }).join();
}

void RecordingPushMessaging::SendToken(const std::string& token) {
    // Joined like Send, but not included in the count of sent messages.
    std::thread([this, token] { RaiseToken(token); }).join();
}

}  // namespace sdk
