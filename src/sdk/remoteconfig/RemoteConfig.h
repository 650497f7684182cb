#pragma once
// The remote-configuration service: defaults, a fetch that completes on a thread of its own,
// activation of the fetched values, values by key and the last fetch's status. The desktop's
// reads remote_config.json in the data folder (an object of texts); the fake scripts the outcome.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"

namespace sdk {

// How an asynchronous task ended.
enum class TaskEnd { Completed, Canceled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    engine::SystemTime throttledEndTime{};
    engine::SystemTime fetchTime{};  // when the last successful fetch ended
};

class RemoteConfig {
  public:
    using Done = std::function<void(TaskEnd)>;
    virtual ~RemoteConfig() = default;

    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // done runs on the service's thread.
    virtual void FetchAsync(Done done) = 0;
    // Makes the fetched values the current ones; false when there was nothing new.
    virtual bool ActivateFetched() = 0;
    // The current value, else the default, else "".
    virtual std::string GetValue(const std::string& key) = 0;
    virtual ConfigInfo Info() = 0;

    static std::shared_ptr<RemoteConfig> DefaultInstance();
    static void Install(std::shared_ptr<RemoteConfig> config);
};

// Common state of the two below: defaults, fetched and active values, the last status.
class StoredRemoteConfig : public RemoteConfig {
  public:
    ~StoredRemoteConfig() override;
    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    bool ActivateFetched() override;
    std::string GetValue(const std::string& key) override;
    ConfigInfo Info() override;
    // Waits for the fetch threads started so far (tests).
    void Join();

  protected:
    // Runs work on a thread of its own, kept until Join or destruction.
    void Start(std::function<void()> work);
    void Finish(ConfigInfo info, const std::map<std::string, std::string>* values);

    std::mutex mutex_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::vector<std::thread> threads_;
};

// remote_config.json in the data folder: an object whose members are texts (others are skipped
// with a warning). A missing file is a failed fetch of reason Error; so is an unreadable one.
class LocalRemoteConfig : public StoredRemoteConfig {
  public:
    static constexpr const char* kFileName = "remote_config.json";
    void FetchAsync(Done done) override;
};

// The fake: each fetch ends as scripted (from a thread of its own); calls are recorded.
class RecordingRemoteConfig : public StoredRemoteConfig {
  public:
    enum class Outcome { Success, Pending, Throttled, Error, Unknown, Canceled, Faulted };
    struct Script {
        Outcome outcome = Outcome::Success;
        std::map<std::string, std::string> values;
        engine::SystemTime throttledEndTime{};
        engine::SystemTime fetchTime{};  // stamped on a success
    };
    Script script;

    void FetchAsync(Done done) override;
    std::vector<std::string> Calls();

  private:
    std::vector<std::string> calls_;
};

}  // namespace sdk
