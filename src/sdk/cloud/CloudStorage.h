#pragma once
// The cloud-storage service: downloads the object at an address to a local file, reporting
// progress, and completes on a thread of its own. The desktop's copies from cloud/ in the data
// folder ("gs://bucket/path" and "path" both name cloud/path there; nothing outside it); the fake
// scripts the outcome and its bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

class CloudStorage {
  public:
    using Progress = std::function<void(int64_t transferred, int64_t total)>;
    using Done = std::function<void(TaskEnd)>;
    virtual ~CloudStorage() = default;

    // Writes the object to destination (replacing it); progress and done run on the service's
    // thread. A failed download may leave a partial file at destination.
    virtual void GetFileAsync(const std::string& address, const std::filesystem::path& destination,
                              Progress progress, Done done) = 0;

    static std::shared_ptr<CloudStorage> DefaultInstance();
    static void Install(std::shared_ptr<CloudStorage> storage);
};

// Threads kept until Join or destruction.
class ThreadedCloudStorage : public CloudStorage {
  public:
    ~ThreadedCloudStorage() override;
    void Join();

  protected:
    void Start(std::function<void()> work);

  private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

class LocalCloudStorage : public ThreadedCloudStorage {
  public:
    static constexpr const char* kFolder = "cloud";
    static constexpr int64_t kChunk = 64 * 1024;

    // The file an address names under cloud/; none when it would leave the folder.
    static std::optional<std::filesystem::path> Resolve(const std::string& address);

    void GetFileAsync(const std::string& address, const std::filesystem::path& destination, Progress progress,
                      Done done) override;
};

class RecordingCloudStorage : public ThreadedCloudStorage {
  public:
    struct Script {
        TaskEnd end = TaskEnd::Completed;
        std::string bytes;
        // A failure after writing this many bytes (when the end is not Completed).
        size_t writtenBeforeFailure = 0;
    };
    Script script;

    void GetFileAsync(const std::string& address, const std::filesystem::path& destination, Progress progress,
                      Done done) override;
    // "GetFileAsync [address,destination]".
    std::vector<std::string> Calls();

  private:
    std::mutex callsMutex_;
    std::vector<std::string> calls_;
};

}  // namespace sdk
