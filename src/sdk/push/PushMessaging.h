#pragma once
// The push-messaging service: a message-received event raised on the service's own thread (a
// data map, or a notification's title and body). Receivers hand a message to the main thread
// before it touches game state. The desktop's delivers each *.json file of <data folder>/push/
// ({"data":{...}} of texts, or {"notification":{"title":...,"body":...}}) once something has
// subscribed, then deletes it; an unreadable file is an error and is renamed to *.bad. A file is
// best written elsewhere and moved in, so it is never read half-written; names starting with "."
// are left alone. The fake raises what the test gives it from a std::thread.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

struct PushNotification {
    std::string title, body;
};

struct PushMessage {
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;

    // None, with the reason, unless the text is an object with "data" (an object of texts) or
    // "notification" (an object whose "title" and "body", when present, are texts).
    static std::optional<PushMessage> FromJson(const std::string& text, std::string* error = nullptr);
};

class PushMessaging {
  public:
    using Handler = std::function<void(const PushMessage&)>;
    virtual ~PushMessaging();

    // The message-received event. Handlers run on the service's thread; the token unsubscribes.
    // Delivery starts with the first subscriber.
    int SubscribeMessageReceived(Handler handler);
    void UnsubscribeMessageReceived(int token);
    int Subscribers() const;

    // The token-received event (a registration token as text), raised on the service's thread.
    // The desktop's has no tokens.
    using TokenHandler = std::function<void(const std::string& token)>;
    int SubscribeTokenReceived(TokenHandler handler);
    void UnsubscribeTokenReceived(int token);
    int TokenSubscribers() const;

    // The installed service; by default the desktop's over the data folder in use when first asked.
    static std::shared_ptr<PushMessaging> Current();
    static void Install(std::shared_ptr<PushMessaging> service);

  protected:
    // Calls every handler with the message, on the calling thread.
    void Raise(const PushMessage& message);
    void RaiseToken(const std::string& token);
    // The first subscriber came.
    virtual void OnFirstSubscriber() {}

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    std::vector<std::pair<int, TokenHandler>> tokenHandlers_;
    int nextToken_ = 1;
};

// <folder>/*.json, looked at on a thread of its own every `interval` while subscribed.
class FolderPushMessaging : public PushMessaging {
  public:
    static constexpr const char* kFolderName = "push";

    explicit FolderPushMessaging(std::filesystem::path folder,
                                 std::chrono::milliseconds interval = std::chrono::milliseconds(500));
    ~FolderPushMessaging() override;
    const std::filesystem::path& folder() const { return folder_; }
    // One look at the folder now, on the calling thread: each file in name order; the number
    // delivered.
    int Poll();

  protected:
    void OnFirstSubscriber() override;

  private:
    std::filesystem::path folder_;
    std::chrono::milliseconds interval_;
    std::mutex pollMutex_, stopMutex_;
    std::condition_variable stopCv_;
    bool stop_ = false;
    std::thread thread_;
};

// The fake: Send and SendToken raise on a std::thread of its own and waits for it.
class RecordingPushMessaging : public PushMessaging {
  public:
    void Send(const PushMessage& message);
    // Raises the token event on a std::thread of its own and waits for it.
    void SendToken(const std::string& token);
    // Messages sent so far.
    int Sent() const { return sent_; }

  private:
    int sent_ = 0;
};

}  // namespace sdk
