#pragma once
// The engine log: every message the engine or the game writes goes through here, so tests can
// check exact lines and the diagnostics facade can attach one hook.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType type);

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    std::string stackTrace;
};

class Log {
  public:
    using Handler = std::function<void(const LogEntry&)>;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(std::string_view message) { Write(LogType::Exception, message); }

    // Handlers run in registration order; returns an id for RemoveHandler.
    static int AddHandler(Handler handler);
    static void RemoveHandler(int id);

    // Mirror entries to stderr (the game does; tests keep quiet unless FLOE_LOG_STDERR is set).
    static void SetEcho(bool echo);

    // A text for an entry's stack trace: the current call stack when available.
    static std::string CurrentStackTrace(int skipFrames = 1);
};

// Captures every entry written while it lives; tests query it for exact lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(std::string_view message) const;  // exact message, any type
    bool Contains(LogType type, std::string_view message) const;
    bool ContainsSubstring(std::string_view part) const;
    size_t Count(LogType type) const;
    void Clear();

  private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
