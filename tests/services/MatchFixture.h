/*
 * Joins two match sides through one in-process hub and turns what each caller hears into short
 * strings, so a test can compare a whole exchange with one vector. A side subscribes to its
 * context when built, while the answers to open, ready and rematch arrive through its own
 * wrappers. Messages wait in the hub until it is pumped, so a change that depends on the peer
 * needs a Pump after the call. Finished builds on Playing and Playing on Opened, and their lines
 * stay in the journals until Forget or Take.
 */
#pragma once
// Two sides of a two-player match in one process: each with its own MatchContext and a
// MatchGPGS101 over a room of one RoomHub ("host" joins first, so it is the master). Each side
// keeps a journal of what its caller heard: "open:true", "ready:guest/hello from guest",
// "recv:move 1", "fin:result 30/3", "rematch:false", "close:true".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/gameservices/RoomHub.h"
#include "services/Match.h"
#include "services/MatchGPGS101.h"
#include "services/PacketCodec.h"
#include "services/demo/MatchDemo.h"
#include "support/Services.h"

namespace match_test {

namespace mp = Larkspire::MultiPlayer;
using STATE = mp::MatchImplBase::STATE;

// Recurses into a ready packet, so nested payloads show as well: Int 1 with an empty text gives
// "ready(1,)". A record other than the two listed falls through to its type name, without its
// fields being read here.
inline std::string Describe(const mp::Payload& p) {
    if (p.IsNone()) return "none";
    if (auto* v = p.AsInt()) return std::to_string(*v);
    if (auto* v = p.AsText()) return *v;
    if (auto* v = p.As<MatchMove>()) return "move " + std::to_string(v->turn);
    if (auto* v = p.As<MatchResult>())
        return "result " + std::to_string(v->score) + "/" + std::to_string(v->turns);
    if (auto* v = p.AsReady()) return "ready(" + Describe(v->userData) + "," + Describe(v->message) + ")";
    return p.TypeName();
}

inline std::string Flag(bool b) {
    return b ? "true" : "false";
}

inline mp::Payload Move(int turn) {
    return mp::Payload::Record(MatchMove{turn});
}
inline mp::Payload Result(int score = 30, int turns = 3) {
    return mp::Payload::Record(MatchResult{score, turns});
}

// The bytes a peer would send.
inline std::vector<uint8_t> Bytes(mp::PACKET cmd, const mp::Payload& payload) {
    // The result of Encode is dereferenced unchecked, so the payload must be one the codec
    // accepts; malformed packets are written as raw bytes by the tests instead.
    return *mp::PacketCodec::Encode(cmd, payload);
}

struct MatchSide {
    std::string id;
    // Declared before impl, which is given its address: members are destroyed in reverse order, so
    // this side's reference to impl goes first.
    mp::MatchContext ctx;
    std::shared_ptr<sdk::FakeRoom> room;
    std::shared_ptr<mp::GPGS::MatchGPGS101> impl;
    std::vector<std::string> journal;
    std::vector<engine::Subscription> subs;

    MatchSide(const std::shared_ptr<sdk::RoomHub>& hub, std::string name) : id(std::move(name)) {
        room = hub->Join(id);
        impl = std::make_shared<mp::GPGS::MatchGPGS101>(room, &ctx);
        ctx.SetActive(impl);
        subs.push_back(ctx.OnRecv.Subscribe([this](const mp::Payload& m) { Note("recv:" + Describe(m)); }));
        subs.push_back(ctx.OnFin.Subscribe([this](const mp::Payload& m) { Note("fin:" + Describe(m)); }));
        subs.push_back(ctx.OnClose.Subscribe([this](bool opponent) { Note("close:" + Flag(opponent)); }));
    }
    // The subscriptions are given up before the context is reset, because their handlers capture
    // this and write to the journal.
    ~MatchSide() {
        subs.clear();
        ctx.Reset();
    }
    // The handlers hold this, so a side must stay where it was built; deleting the copy operations
    // also keeps the compiler from supplying moves.
    MatchSide(const MatchSide&) = delete;
    MatchSide& operator=(const MatchSide&) = delete;

    void Note(std::string what) { journal.push_back(std::move(what)); }
    STATE State() const { return ctx.state; }

    void Open() {
        ctx.Open(0, [this](bool ok) { Note("open:" + Flag(ok)); });
    }
    void Ready() {
        ctx.Ready(mp::Payload::Text(id), mp::Payload::Text("hello from " + id),
                  [this](std::shared_ptr<mp::MatchUser> opponent, const mp::Payload& message) {
                      Note("ready:" + (opponent ? Describe(opponent->userData) : std::string("null")) + "/" +
                           Describe(message));
                  });
    }
    void ReMatch(bool yes) {
        ctx.ReMatch(yes, [this](bool again) { Note("rematch:" + Flag(again)); });
    }
    // Leaves an empty journal behind, so each call returns just the lines added since the last
    // Take or clear.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

struct MatchPair {
    // Member order is part of the setup: initialisers run in declaration order, so the hub exists
    // before the sides join it, and swapping the two sides would make the guest the first
    // participant.
    std::shared_ptr<sdk::RoomHub> hub = sdk::RoomHub::Create();
    MatchSide host{hub, "host"};
    MatchSide guest{hub, "guest"};

    void Pump() { hub->PumpAll(); }
    // Both OPENED.
    void Opened() {
        host.Open();
        guest.Open();
        Pump();
    }
    // Both PLAY, each ready callback heard.
    void Playing() {
        Opened();
        host.Ready();
        guest.Ready();
        Pump();
    }
    // Both FIN with the master's result.
    void Finished() {
        Playing();
        host.ctx.Fin(Result());
        Pump();
    }
    void Forget() {
        host.journal.clear();
        guest.journal.clear();
    }
};

class MatchTestBase : public support::ServicesTest {
  protected:
    // The codec's registrations and its seal are static and can outlive a test, so both are
    // cleared before the demo records are registered; after a match has opened, registration is
    // refused.
    MatchTestBase() {
        mp::PacketCodec::Reset();
        MatchDemo::RegisterRecords();
    }
    ~MatchTestBase() override { mp::PacketCodec::Reset(); }

    // Warnings written since the last call.
    std::vector<std::string> NewWarnings() {
        auto all = Log().Messages(engine::LogType::Warning);
        // With 3 warnings seen and 5 in the log, this copies the last two. The min keeps the start
        // inside the list if the log has become shorter since the last call, which then gives an
        // empty result.
        std::vector<std::string> out(all.begin() + static_cast<long>(std::min(seenWarnings_, all.size())),
                                     all.end());
        seenWarnings_ = all.size();
        return out;
    }

  private:
    size_t seenWarnings_ = 0;
};

}  // namespace match_test
