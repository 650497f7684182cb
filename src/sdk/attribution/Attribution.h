#pragma once
// The install-attribution service: device id, developer key and app id, a start with the name of
// the scene object it reports to (by operation name, one text argument, always on the main
// thread), the stop switch, the install id, the uninstall-measurement token and in-app events with
// an ordered map of texts. The desktop's appends one JSON line per call to attribution.log in the
// data folder ({"time", "kind", ...}); its install id is made once and kept in the preferences
// store, and the first start of an install reports organic conversion data. The recording fake
// keeps the calls in order for tests and reports what the test scripts. No key is ever written,
// and nothing goes over the network.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sdk {

class Attribution {
  public:
    // Keys in the order they were given.
    using TextMap = std::vector<std::pair<std::string, std::string>>;
    virtual ~Attribution() = default;

    virtual void SetCollectDeviceId(bool collect) = 0;
    virtual void SetDeviceId(const std::string& id) = 0;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetAppId(const std::string& id) = 0;
    // From now on the service reports to the scene object of that name.
    virtual void Start(const std::string& key, const std::string& callbackObject) = 0;
    virtual void StopTracking(bool stopped) = 0;
    virtual std::string InstallId() = 0;
    virtual void UpdateUninstallToken(const std::string& token) = 0;
    virtual void TrackRichEvent(const std::string& name, const TextMap& values) = 0;

    // The installed service; a FileAttribution until something else is installed.
    static std::shared_ptr<Attribution> Current();
    // nullptr goes back to the file.
    static void Install(std::shared_ptr<Attribution> service);

    // Main thread: the operation with its text on the named object; an object that is gone or
    // has no such operation is skipped.
    static void Report(const std::string& object, const std::string& operation, const std::string& text);
};

// One JSON line per call; a failed write is reported once and dropped. A token given before the
// start is kept and written at the start.
class FileAttribution : public Attribution {
  public:
    static constexpr const char* kInstallIdKey = "attribution_install_id";
    static constexpr const char* kFirstLaunchReport = R"({"af_status":"Organic","is_first_launch":true})";

    explicit FileAttribution(std::filesystem::path file = {});
    void SetCollectDeviceId(bool collect) override;
    void SetDeviceId(const std::string& id) override;
    void SetDeveloperKey(const std::string& key) override;
    void SetAppId(const std::string& id) override;
    void Start(const std::string& key, const std::string& callbackObject) override;
    void StopTracking(bool stopped) override;
    std::string InstallId() override;
    void UpdateUninstallToken(const std::string& token) override;
    void TrackRichEvent(const std::string& name, const TextMap& values) override;

  private:
    template <typename Json>
    void Write(Json line);

    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
    bool started_ = false;
    std::optional<std::string> pendingToken_;
};

class RecordingAttribution : public Attribution {
  public:
    struct Event {
        std::string name;
        TextMap values;
        bool operator==(const Event&) const = default;
    };
    ~RecordingAttribution() override;

    void SetCollectDeviceId(bool collect) override;
    void SetDeviceId(const std::string& id) override;
    void SetDeveloperKey(const std::string& key) override;
    void SetAppId(const std::string& id) override;
    void Start(const std::string& key, const std::string& callbackObject) override;
    void StopTracking(bool stopped) override;
    std::string InstallId() override;
    void UpdateUninstallToken(const std::string& token) override;
    void TrackRichEvent(const std::string& name, const TextMap& values) override;

    // Every call but events, in order: "start KEY OBJECT", "stop true", "token T", ...
    std::vector<std::string> Calls() const;
    std::vector<Event> Events() const;
    void Clear();
    // Reports the operation to the started callback object from a thread of its own.
    void ReportFromThread(const std::string& operation, const std::string& text);
    // Waits for the reporting threads (their reports are queued for the main thread by then).
    void Join();

    std::string installId = "fake-install-id";
    // Reported as conversion data at the start unless none.
    std::optional<std::string> conversionOnStart;

  private:
    void Note(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<Event> events_;
    std::string callbackObject_;
    std::vector<std::thread> threads_;
};

}  // namespace sdk
