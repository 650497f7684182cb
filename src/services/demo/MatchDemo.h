#pragma once
// `floe --match host:PORT` / `--match join:HOST:PORT`: one two-player match over the desktop room
// after the boot, a JSON line a step. Ready with the side's name and a greeting, three turns each
// way, the guest's result settled by the host, a rematch the guest declines, the host closes.
// A failed open, an early close or 20 s (wall clock) with no step: an "error" line, exit code 1.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "services/MatchPayload.h"

namespace sdk {
class TcpRoom;
}

// The demo's play message and result, the game's record types on the wire.
struct MatchMove {
    int32_t turn = 0;
};
struct MatchResult {
    int32_t score = 0;
    int32_t turns = 0;
};

class MatchDemo {
  public:
    struct Options {
        bool host = true;
        std::string address = "127.0.0.1";  // the guest's target
        uint16_t port = 0;
    };
    using Output = std::function<void(const std::string&)>;
    static constexpr int kTurns = 3;
    static constexpr int32_t kScore = 30;

    // "host:PORT" or "join:HOST:PORT" (HOST a loopback address); none with the reason otherwise.
    static std::optional<Options> Parse(const std::string& value, std::string* why);
    // MatchMove as tag 16, MatchResult as 17 (before the first match opens).
    static void RegisterRecords();

    MatchDemo(Options options, Output output, std::chrono::milliseconds stall = std::chrono::seconds(20));
    ~MatchDemo();
    MatchDemo(const MatchDemo&) = delete;
    MatchDemo& operator=(const MatchDemo&) = delete;

    // Once a frame: starts the match when the first page has entered, watches the stall timer.
    void Step();
    bool Finished() const { return finished_; }
    int ExitCode() const { return exitCode_; }

  private:
    void Start();
    void Line(const std::string& json);
    void Error(const std::string& reason);
    void Done(int code);
    void MaybeFin();
    const char* Side() const { return options_.host ? "host" : "guest"; }

    Options options_;
    Output output_;
    std::chrono::milliseconds stall_;
    std::chrono::steady_clock::time_point lastStep_;
    std::shared_ptr<sdk::TcpRoom> room_;
    engine::Subscription onSend_, onRecv_, onFin_, onClose_;
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    int sent_ = 0;
    bool gotLastTurn_ = false;
    bool finAsked_ = false;
    bool rematched_ = false;
};
