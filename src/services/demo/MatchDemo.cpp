/*
 * Plays a scripted two-player match over a TCP room on this machine and reports each stage as a
 * JSON line through the output callback. Parse turns the option's value into Options; Step, called
 * repeatedly, starts the run once the first page is in and then only watches for a stall. From
 * Start on, Match's callbacks drive the run through open, ready, the turns, the end, the rematch
 * question and the close. A close after the rematch answer gives exit code 0, an error gives 1.
 */
#include "services/demo/MatchDemo.h"

#include <nlohmann/json.hpp>

#include "platform/TaskManager.h"
#include "screenfw/PageManager.h"
#include "sdk/gameservices/TcpRoom.h"
#include "services/Match.h"
#include "services/MatchGPGS101.h"
#include "services/PacketCodec.h"

namespace {

using Larkspire::MultiPlayer::Match;
using Larkspire::MultiPlayer::PacketCodec;
using Larkspire::MultiPlayer::Payload;

std::optional<uint16_t> Port(const std::string& text) {
    // At most five digits reach std::stol, so it cannot throw; 99999 is the largest number the
    // range test below sees.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long port = std::stol(text);
    if (port > 65535) return std::nullopt;
    return static_cast<uint16_t>(port);
}

}  // namespace

// why is written without a null test, so the caller has to pass a string.
std::optional<MatchDemo::Options> MatchDemo::Parse(const std::string& value, std::string* why) {
    Options options;
    if (value.rfind("host:", 0) == 0) {
        auto port = Port(value.substr(5));
        if (!port) {
            *why = "host:PORT wants a port 0..65535 (0: any free one), not " + value;
            return std::nullopt;
        }
        options.port = *port;
        return options;
    }
    if (value.rfind("join:", 0) == 0) {
        const std::string rest = value.substr(5);
        const size_t colon = rest.rfind(':');
        auto port = colon == std::string::npos ? std::nullopt : Port(rest.substr(colon + 1));
        if (!port || *port == 0) {
            *why = "join:HOST:PORT wants a port 1..65535, not " + value;
            return std::nullopt;
        }
        options.host = false;
        options.address = rest.substr(0, colon);
        options.port = *port;
        if (!sdk::TcpRoom::IsLoopback(options.address)) {
            *why = "the room is on this machine only: HOST must be 127.0.0.1, not " + options.address;
            return std::nullopt;
        }
        return options;
    }
    *why = "--match wants host:PORT or join:HOST:PORT, not " + value;
    return std::nullopt;
}

// Both sides need the same tags and field order. Repeating it is harmless, as the codec accepts a
// known pair even once sealed, so each MatchDemo can call it.
void MatchDemo::RegisterRecords() {
    PacketCodec::Register<MatchMove>(16, PacketCodec::Layout<MatchMove>().Int32(&MatchMove::turn));
    PacketCodec::Register<MatchResult>(
        17, PacketCodec::Layout<MatchResult>().Int32(&MatchResult::score).Int32(&MatchResult::turns));
}

MatchDemo::MatchDemo(Options options, Output output, std::chrono::milliseconds stall)
    : options_(std::move(options)),
      output_(std::move(output)),
      stall_(stall),
      lastStep_(std::chrono::steady_clock::now()) {
    RegisterRecords();
}

MatchDemo::~MatchDemo() {
    // The handlers capture this, so the subscriptions go before the context is reset.
    onSend_.Reset();
    onRecv_.Reset();
    onFin_.Reset();
    onClose_.Reset();
    // The transport and its room (and the room's worker) go with the run.
    Match::Context().Reset();
}

void MatchDemo::Line(const std::string& json) {
    // Each reported line counts as progress and restarts the stall clock, even with no output set.
    lastStep_ = std::chrono::steady_clock::now();
    if (output_) output_(json);
}

void MatchDemo::Error(const std::string& reason) {
    // Only the first error is reported; later ones would follow from a run that is already over.
    if (finished_) return;
    Line(nlohmann::ordered_json{{"match", "error"}, {"reason", reason}}.dump());
    Done(1);
}

void MatchDemo::Done(int code) {
    finished_ = true;
    exitCode_ = code;
}

void MatchDemo::Step() {
    if (finished_) return;
    if (!started_) {
        // After the boot: the director's first page is in and no page change runs.
        if (!PageManager::CurrentPage() || PageManager::IsChanging()) return;
        started_ = true;
        Start();
        return;
    }
    // The message rounds down to whole seconds: a stall of 2500 ms is reported as 2 s.
    if (std::chrono::steady_clock::now() - lastStep_ > stall_)
        Error("no progress in " + std::to_string(stall_.count() / 1000) + " s");
}

void MatchDemo::Start() {
    lastStep_ = std::chrono::steady_clock::now();
    sdk::TcpRoom::Settings settings = sdk::TcpRoom::LoadSettings();
    settings.role = options_.host ? sdk::TcpRoom::Role::Host : sdk::TcpRoom::Role::Guest;
    settings.port = options_.port;
    if (!options_.host) settings.host = options_.address;
    // The room's calls are passed on to the main thread; the members here have no lock of their
    // own.
    room_ = std::make_shared<sdk::TcpRoom>(
        settings, [](std::function<void()> call) { TaskManager::ExecuteOnMainThread(std::move(call)); });
    Match::SetActive(std::make_shared<Larkspire::MultiPlayer::GPGS::MatchGPGS101>(room_));

    // The handlers are in place before Match::Open, so they miss nothing it raises.
    // As<MatchMove>() is null for other payloads, which leaves the closing MatchResult out of the
    // send lines.
    onSend_ = Match::OnSend().Subscribe([this](const Payload& msg) {
        if (const MatchMove* move = msg.As<MatchMove>())
            Line(nlohmann::ordered_json{{"match", "send"}, {"turn", move->turn}}.dump());
    });
    onRecv_ = Match::OnRecv().Subscribe([this](const Payload& msg) {
        const MatchMove* move = msg.As<MatchMove>();
        if (!move) return;
        Line(nlohmann::ordered_json{{"match", "recv"}, {"turn", move->turn}}.dump());
        if (move->turn == kTurns) gotLastTurn_ = true;
        MaybeFin();
    });
    onFin_ = Match::OnFin().Subscribe([this](const Payload& msg) {
        const MatchResult* result = msg.As<MatchResult>();
        nlohmann::ordered_json line{{"match", "fin"}};
        // A payload that is not a MatchResult is still reported, with zeros.
        line["score"] = result ? result->score : 0;
        line["turns"] = result ? result->turns : 0;
        Line(line.dump());
        // The host would play again; the guest declines.
        Match::ReMatch(options_.host, [this](bool again) {
            Line(nlohmann::ordered_json{{"match", "rematch"}, {"result", again}}.dump());
            rematched_ = true;
            // Waits a frame so that the match is not closed from inside its own rematch callback.
            if (options_.host) TaskManager::DoNextFrame([] { Match::Close(false); });
        });
    });
    onClose_ = Match::OnClose().Subscribe([this](bool opponent) {
        Line(nlohmann::ordered_json{{"match", "close"}, {"opponent", opponent}}.dump());
        // rematched_ tells the planned close from one that cuts the match short.
        if (rematched_)
            Done(0);
        else
            Error("the match closed before its end");
    });

    Match::Open(0, [this](bool ok) {
        Line(nlohmann::ordered_json{{"match", "open"}, {"ok", ok}, {"master", Match::IsMaster()}}.dump());
        if (!ok) {
            Error("the room did not open");
            return;
        }
        const std::string side = Side();
        Match::Ready(Payload::Text(side), Payload::Text("hello from " + side),
                     [this](std::shared_ptr<Match::User> opponent, const Payload& message) {
                         nlohmann::ordered_json line{{"match", "ready"}};
                         const std::string* name = opponent ? opponent->userData.AsText() : nullptr;
                         const std::string* text = message.AsText();
                         line["opponent"] = name ? *name : "";
                         line["message"] = text ? *text : "";
                         Line(line.dump());
                         for (int turn = 1; turn <= kTurns; ++turn) {
                             Match::Send(Payload::Record(MatchMove{turn}));
                             // Counted after the send, so MaybeFin holds back while turns are
                             // still going out.
                             ++sent_;
                         }
                         // Either the last send or the host's last turn can come second, so both
                         // places ask.
                         MaybeFin();
                     });
    });
    // With port 0 the system picks the port, and this line is how the guest's side can learn it.
    if (options_.host && room_->ListeningPort() != 0)
        Line(nlohmann::ordered_json{{"match", "listening"}, {"port", room_->ListeningPort()}}.dump());
}

void MatchDemo::MaybeFin() {
    // The guest asks for the end once its turns are out and the host's last one is in.
    if (options_.host || finAsked_ || sent_ < kTurns || !gotLastTurn_) return;
    finAsked_ = true;
    Match::Fin(Payload::Record(MatchResult{kScore, kTurns}));
}
