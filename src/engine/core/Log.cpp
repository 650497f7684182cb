/*
 * Fans each log entry out to the registered handlers, and to stderr when the echo is on, from one
 * process-wide state behind a mutex. Write takes what it needs under that lock and calls the
 * handlers after releasing it. LogCapture is such a handler: it registers on construction, gathers
 * entries under a mutex of its own and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Handler>> handlers;
    int nextId = 1;
    // Read once, when the state is first used: the variable turns the echo on by being set at all,
    // so "0" does too. SetEcho overrides it later.
    bool echo = std::getenv("FLOE_LOG_STDERR") != nullptr;
};

LogState& State() {
    // Built on the first call, so logging already works while other files' static objects are
    // being constructed.
    static LogState state;
    return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
        case LogType::Assert:
            return "Assert";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogEntry entry{type, std::string(message), std::string(stackTrace)};
    std::vector<Handler> handlers;
    bool echo;
    {
        std::lock_guard lock(State().mutex);
        // Copied so the handlers run unlocked: the mutex is not recursive, and a handler calling
        // AddHandler or RemoveHandler would otherwise deadlock. A handler added during the calls
        // below first sees the next entry.
        for (auto& [id, h] : State().handlers) handlers.push_back(h);
        echo = State().echo;
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), entry.message.c_str());
    // A throwing handler must not take the log down with it, nor recurse into the log.
    for (auto& h : handlers) {
        try {
            h(entry);
        } catch (...) {
        }
    }
}

int Log::AddHandler(Handler handler) {
    std::lock_guard lock(State().mutex);
    // Ids are not handed out again after a removal: with 1, 2 and 3 given out and 2 removed, the
    // next is 4.
    int id = State().nextId++;
    State().handlers.emplace_back(id, std::move(handler));
    return id;
}

void Log::RemoveHandler(int id) {
    std::lock_guard lock(State().mutex);
    auto& hs = State().handlers;
    // An unknown id removes nothing, and the remaining handlers keep their registration order.
    hs.erase(std::remove_if(hs.begin(), hs.end(), [id](auto& p) { return p.first == id; }), hs.end());
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

std::string Log::CurrentStackTrace(int skipFrames) {
    void* frames[32];
    // Holds at most the 32 innermost frames. Frame 0 is this function, so with skipFrames 1 and n
    // = 5 the text lists frames 1 to 4.
    int n = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, n);
    std::string text;
    // backtrace_symbols answers null when it cannot allocate; the loop then runs zero times and
    // the text stays empty.
    for (int i = skipFrames; i < n && symbols; ++i) {
        text += symbols[i];
        text += '\n';
    }
    // The array and its strings are one malloc block, so a single free releases them.
    std::free(symbols);
    return text;
}

LogCapture::LogCapture() {
    id_ = Log::AddHandler([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveHandler(id_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.message == message; });
}

bool LogCapture::Contains(LogType type, std::string_view message) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e.type == type && e.message == message; });
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
    std::lock_guard lock(mutex_);
    // An empty part is found in every message, so it answers true once anything has been captured.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e.message.find(part) != std::string::npos; });
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    return std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.type == type; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
