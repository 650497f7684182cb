#pragma once
// The crash-reporting service. The desktop stand-in appends one JSON object per line to crash.log
// in the data folder; the recording fake keeps every call for tests. Nothing here goes over the
// network.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class CrashReporter {
  public:
    virtual ~CrashReporter() = default;
    virtual void Log(const std::string& message) = 0;
    // A non-fatal exception report: its text and the stack it was raised on.
    virtual void RecordNonFatal(const std::string& message, const std::string& stackTrace) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

// JSON lines {"time", "kind", ...} appended to a file; a write that fails is reported once in the
// engine log and the report is dropped.
class FileCrashReporter : public CrashReporter {
  public:
    // By default <data folder>/crash.log, resolved at every write (the folder may be set later).
    explicit FileCrashReporter(std::filesystem::path file = {});
    void Log(const std::string& message) override;
    void RecordNonFatal(const std::string& message, const std::string& stackTrace) override;
    void SetUserId(const std::string& id) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;

  private:
    void Append(const std::string& line);
    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
};

class RecordingCrashReporter : public CrashReporter {
  public:
    struct Call {
        std::string kind;    // "log", "non_fatal", "user_id", "custom_key"
        std::string text;    // the message, the id or the key
        std::string detail;  // the stack trace or the key's value
        bool operator==(const Call&) const = default;
    };
    void Log(const std::string& message) override { Add({"log", message, {}}); }
    void RecordNonFatal(const std::string& message, const std::string& stackTrace) override {
        Add({"non_fatal", message, stackTrace});
    }
    void SetUserId(const std::string& id) override { Add({"user_id", id, {}}); }
    void SetCustomKey(const std::string& key, const std::string& value) override {
        Add({"custom_key", key, value});
    }

    std::vector<Call> Calls() const;
    std::vector<std::string> Logs() const;

  private:
    void Add(Call call);
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

class CrashReports {
  public:
    // The installed reporter; a FileCrashReporter until something else is installed.
    static std::shared_ptr<CrashReporter> Current();
    // nullptr goes back to the file reporter.
    static void Install(std::shared_ptr<CrashReporter> reporter);
};

}  // namespace sdk
