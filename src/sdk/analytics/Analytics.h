#pragma once
// The mobile analytics service: an asynchronous dependency check answered on a thread of its
// own, the collection switch, the user id, events with text parameters, user properties and the
// release of its app instance; beside it the engine's own report of each processed store
// transaction, which shares its log. The desktop's appends one JSON line per call ("time", "kind", ...)
// to analytics.log in the data folder and answers the check "available" from a worker; the
// recording fake keeps the calls in order and answers the check as the test scripts it.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class Analytics {
  public:
    static constexpr const char* kAvailable = "available";
    // The check's result: "available" or the reason it is not.
    using CheckDone = std::function<void(const std::string& result)>;

    virtual ~Analytics() = default;
    // Answers once, on any thread.
    virtual void CheckAndFixDependencies(CheckDone done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& params) = 0;
    virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    // One processed store transaction, as the engine reports it.
    virtual void LogTransaction(const std::string& productId, double localizedPrice,
                                const std::string& isoCurrencyCode, const std::string& transactionId) = 0;
    // Releases the default app instance (at quit).
    virtual void Release() = 0;

    // The installed service; a FileAnalytics until something else is installed.
    static std::shared_ptr<Analytics> Current();
    static void Install(std::shared_ptr<Analytics> service);
};

class FileAnalytics : public Analytics {
  public:
    explicit FileAnalytics(std::filesystem::path file = {});
    ~FileAnalytics() override;
    void CheckAndFixDependencies(CheckDone done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& id) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& params) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    void LogTransaction(const std::string& productId, double localizedPrice, const std::string& isoCurrencyCode,
                        const std::string& transactionId) override;
    void Release() override;

  private:
    // Writes {"time", "kind", ...members} as one line.
    void Append(const std::string& kind, nlohmann::ordered_json members = nlohmann::ordered_json::object());

    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
    std::thread check_;
};

class RecordingAnalytics : public Analytics {
  public:
    struct Call {
        // "check", "collection", "user_id", "event", "user_property", "transaction", "release"
        std::string kind;
        // the event name, the property key, the user id, "true"/"false" or the product id
        std::string name;
        std::string value;
        // an event's parameters; a transaction's "price", "currency" and "transactionId"
        AnalyticsParameters params;
        bool operator==(const Call&) const = default;
    };

    ~RecordingAnalytics() override;
    // The check answers `result` from a std::thread once `frames` frames have passed after the
    // call; silent: it never answers.
    void ScriptCheck(std::string result, int frames = 0, bool silent = false);

    void CheckAndFixDependencies(CheckDone done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(const std::string& id) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& params) override;
    void SetUserProperty(const std::string& key, const std::string& value) override;
    void LogTransaction(const std::string& productId, double localizedPrice, const std::string& isoCurrencyCode,
                        const std::string& transactionId) override;
    void Release() override;

    std::vector<Call> Calls() const;
    // Calls of one kind.
    std::vector<Call> Calls(const std::string& kind) const;
    void Clear();

  private:
    void Record(Call call);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::string result_ = kAvailable;
    int frames_ = 0;
    bool silent_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace sdk
