#pragma once
// The install-attribution service, first cut: in-app events with an ordered map of texts. The
// desktop's appends one JSON line per event to attribution.log in the data folder; the recording
// fake keeps them for tests. Nothing goes over the network.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class Attribution {
  public:
    // Keys in the order they were given.
    using TextMap = std::vector<std::pair<std::string, std::string>>;
    virtual ~Attribution() = default;
    virtual void TrackRichEvent(const std::string& name, const TextMap& values) = 0;

    // The installed service; a FileAttribution until something else is installed.
    static std::shared_ptr<Attribution> Current();
    // nullptr goes back to the file.
    static void Install(std::shared_ptr<Attribution> service);
};

// {"time", "event", "values": {...}} lines; a failed write is reported once and dropped.
class FileAttribution : public Attribution {
  public:
    explicit FileAttribution(std::filesystem::path file = {});
    void TrackRichEvent(const std::string& name, const TextMap& values) override;

  private:
    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
};

class RecordingAttribution : public Attribution {
  public:
    struct Event {
        std::string name;
        TextMap values;
        bool operator==(const Event&) const = default;
    };
    void TrackRichEvent(const std::string& name, const TextMap& values) override;
    std::vector<Event> Events() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace sdk
