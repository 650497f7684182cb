// The match's state machine over a room hub: the state table case by case, the ready race, the
// end of the game, the rematch, and every hostile packet dropped without a trace in the state.
#include "services/MatchImplBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MatchFixture.h"

namespace {

using namespace match_test;
using mp::PACKET;
using mp::Payload;
using Journal = std::vector<std::string>;

class MatchImplBase : public MatchTestBase {};

// One row of the state table: a pair brought to `from` on the side under test, one event, the
// state it leaves and what that side's caller heard (after a frame, for next-frame calls).
struct Row {
    const char* name;
    // Picks the side whose state and journal are checked; the event itself may act on either side,
    // or on the hub.
    bool onHost;
    std::function<void(MatchPair&)> setup;
    STATE from;
    std::function<void(MatchPair&)> event;
    STATE to;
    // Compared as a whole, so an extra line or a different order fails the row just as a missing
    // line does.
    Journal heard;
};

TEST_F(MatchImplBase, FollowsTheStateTable) {
    auto none = [](MatchPair&) {};
    auto opening = [](MatchPair& p) { p.host.Open(); };
    // Both opens are requested but not pumped, so the host is still in OPEN and the row's own pump
    // delivers the room's answer.
    auto bothOpening = [](MatchPair& p) {
        p.host.Open();
        p.guest.Open();
    };
    auto opened = [](MatchPair& p) { p.Opened(); };
    auto hostReady = [](MatchPair& p) {
        p.Opened();
        p.host.Ready();
    };
    // The pump matters here: the guest's ready has reached the host, which remembers it while
    // staying in OPENED. The host's own Ready can then go straight to PLAY.
    auto guestReadyFirst = [](MatchPair& p) {
        p.Opened();
        p.guest.Ready();
        p.Pump();
    };
    auto playing = [](MatchPair& p) { p.Playing(); };
    auto finished = [](MatchPair& p) { p.Finished(); };
    // Not pumped, and the guest has not answered, so the host waits in REMATCH.
    auto hostAnswered = [](MatchPair& p) {
        p.Finished();
        p.host.ReMatch(true);
    };
    // The guest's answer is delivered but does not move the host, which stays in FIN until it
    // gives its own.
    auto guestAnswered = [](MatchPair& p) {
        p.Finished();
        p.guest.ReMatch(true);
        p.Pump();
    };
    auto pump = [](MatchPair& p) { p.Pump(); };
    // Rows that act on the peer pump inside the event; rows that leave the pump out check what the
    // local call does by itself. The non-master's Fin, for example, leaves it in PLAY with nothing
    // heard until the master replies.
    const std::vector<Row> rows = {
        {"open", true, none, STATE::NONE, [](MatchPair& p) { p.host.Open(); }, STATE::OPEN, {}},
        {"room open", true, bothOpening, STATE::OPEN, pump, STATE::OPENED, {"open:true"}},
        {"room fails",
         true,
         [](MatchPair& p) {
             // The failure is arranged after the open request but before any pump, so the host is
             // still in OPEN when the row starts and learns of it during the event.
             p.host.Open();
             p.hub->FailRooms();
         },
         STATE::OPEN,
         pump,
         STATE::NONE,
         {"open:false"}},
        {"local ready", true, opened, STATE::OPENED, [](MatchPair& p) { p.host.Ready(); }, STATE::READY, {}},
        {"opponent's ready",
         true,
         opened,
         STATE::OPENED,
         [](MatchPair& p) {
             // One ready is not enough to start: the host's state and journal stay as they were
             // until it calls Ready too.
             p.guest.Ready();
             p.Pump();
         },
         STATE::OPENED,
         {}},
        {"local ready after the opponent's",
         true,
         guestReadyFirst,
         STATE::OPENED,
         [](MatchPair& p) { p.host.Ready(); },
         STATE::PLAY,
         {"ready:guest/hello from guest"}},
        {"opponent's ready when ready",
         true,
         hostReady,
         STATE::READY,
         [](MatchPair& p) {
             p.guest.Ready();
             p.Pump();
         },
         STATE::PLAY,
         {"ready:guest/hello from guest"}},
        {"master's fin",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) { p.host.ctx.Fin(Result()); },
         STATE::FIN,
         {"fin:result 30/3"}},
        {"fin at the other side",
         false,
         playing,
         STATE::PLAY,
         [](MatchPair& p) {
             // The master ends at once on its own Fin; the guest ends when the pump brings it the
             // FIN packet.
             p.host.ctx.Fin(Result());
             p.Pump();
         },
         STATE::FIN,
         {"fin:result 30/3"}},
        {"reqfin at the master",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) {
             // A Fin on the non-master acts as a request. The master ends with the guest's
             // figures, 12/2, and not with any of its own.
             p.guest.ctx.Fin(Result(12, 2));
             p.Pump();
         },
         STATE::FIN,
         {"fin:result 12/2"}},
        {"other side's fin",
         false,
         playing,
         STATE::PLAY,
         [](MatchPair& p) { p.guest.ctx.Fin(Result()); },
         STATE::PLAY,
         {}},
        {"local rematch first",
         true,
         finished,
         STATE::FIN,
         [](MatchPair& p) { p.host.ReMatch(true); },
         STATE::REMATCH,
         {}},
        {"opponent's rematch first",
         true,
         finished,
         STATE::FIN,
         [](MatchPair& p) {
             p.guest.ReMatch(true);
             p.Pump();
         },
         STATE::FIN,
         {}},
        {"second answer, local",
         true,
         guestAnswered,
         STATE::FIN,
         [](MatchPair& p) { p.host.ReMatch(true); },
         STATE::OPENED,
         {"rematch:true"}},
        {"second answer, opponent's",
         true,
         hostAnswered,
         STATE::REMATCH,
         [](MatchPair& p) {
             p.guest.ReMatch(true);
             p.Pump();
         },
         STATE::OPENED,
         {"rematch:true"}},
        {"close while opening",
         true,
         opening,
         STATE::OPEN,
         [](MatchPair& p) { p.host.ctx.Close(false); },
         STATE::NONE,
         {"open:false", "close:false"}},
        {"close when opened",
         true,
         opened,
         STATE::OPENED,
         [](MatchPair& p) { p.host.ctx.Close(false); },
         STATE::NONE,
         {"close:false"}},
        {"close when ready",
         true,
         hostReady,
         STATE::READY,
         [](MatchPair& p) { p.host.ctx.Close(false); },
         STATE::NONE,
         {"close:false"}},
        {"close in play",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) { p.host.ctx.Close(true); },
         STATE::NONE,
         {"close:true"}},
        {"close in fin",
         true,
         finished,
         STATE::FIN,
         [](MatchPair& p) { p.host.ctx.Close(false); },
         STATE::NONE,
         {"close:false"}},
        {"close in rematch",
         true,
         hostAnswered,
         STATE::REMATCH,
         [](MatchPair& p) { p.host.ctx.Close(false); },
         STATE::NONE,
         {"close:false"}},
        {"room left",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) {
             // Here the host's own room leaves, so the close does not name the opponent as cause,
             // unlike the two rows after this one.
             p.host.room->LeaveRoom();
             p.Pump();
         },
         STATE::NONE,
         {"close:false"}},
        {"participant left",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) {
             p.hub->ParticipantLeaves("guest");
             p.Pump();
         },
         STATE::NONE,
         {"close:true"}},
        {"peers disconnected",
         true,
         playing,
         STATE::PLAY,
         [](MatchPair& p) {
             p.hub->Disconnect("guest");
             p.Pump();
         },
         STATE::NONE,
         {"close:true"}},
    };
    // Each row gets a new pair, so no state or journal line carries over from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MatchPair pair;
        row.setup(pair);
        // Lets callbacks deferred by the setup run now. Otherwise a ready answer due in the next
        // frame could land in the journal after Forget and be taken for the event's effect.
        Frames();
        MatchSide& side = row.onHost ? pair.host : pair.guest;
        // Stops the test if the setup did not reach the starting state, since the rest of the row
        // would then say nothing about the transition.
        ASSERT_EQ(side.State(), row.from);
        pair.Forget();
        row.event(pair);
        // A ready call that finds the opponent ready is answered one frame later, so the journal
        // is complete only after this.
        Frames();
        EXPECT_EQ(side.State(), row.to);
        EXPECT_EQ(side.journal, row.heard);
    }
}

// Each side has already sent its own ready when the other's arrives, so both take the path from
// READY to PLAY by message and neither takes the deferred one.
TEST_F(MatchImplBase, ReadyRaceReachesPlayOnceOnEachSide) {
    MatchPair p;
    p.Opened();
    p.Forget();
    p.host.Ready();
    p.guest.Ready();  // both READY before either message arrives
    p.Pump();
    // Extra frames give a wrongly scheduled second callback time to show up; the journals must
    // still hold one line each.
    Frames(2);
    EXPECT_EQ(p.host.Take(), Journal{"ready:guest/hello from guest"});
    EXPECT_EQ(p.guest.Take(), Journal{"ready:host/hello from host"});
    EXPECT_EQ(p.host.State(), STATE::PLAY);
    EXPECT_EQ(p.guest.State(), STATE::PLAY);
    // Counts transitions in the log, because the final state cannot tell one entry into PLAY from
    // two. One for each side makes 2, and a repeated entry on either side would make 3.
    size_t toPlay = 0;
    for (const auto& line : Log().Messages(engine::LogType::Log))
        if (line.find("->PLAY") != std::string::npos) ++toPlay;
    EXPECT_EQ(toPlay, 2u);
}

// Covers the other path into PLAY, where the state changes inside the host's Ready but its
// callback waits for the next frame. Callers may therefore rely on Ready returning before the
// callback runs.
TEST_F(MatchImplBase, OpponentReadyFirstAnswersInTheNextFrame) {
    MatchPair p;
    p.Opened();
    p.guest.Ready();
    p.Pump();
    p.Forget();
    // The early ready is stored on the opponent's user object while the host's own state stays
    // OPENED; Ready reads the situation from there.
    ASSERT_TRUE(p.host.ctx.Opponent->ready);
    EXPECT_EQ(p.host.State(), STATE::OPENED);
    p.host.Ready();
    EXPECT_EQ(p.host.State(), STATE::PLAY);
    EXPECT_TRUE(p.host.journal.empty()) << "not inside Ready";
    Frames();
    EXPECT_EQ(p.host.Take(), Journal{"ready:guest/hello from guest"});
    Frames(3);
    EXPECT_TRUE(p.host.journal.empty()) << "once";
}

// Close comes while the ready callback is still waiting for its frame. Opening again puts the
// context back into a live state, so a check for NONE alone would not stop the stale callback.
TEST_F(MatchImplBase, DeferredReadyCallbackDoesNothingAfterClose) {
    MatchPair p;
    p.Opened();
    p.guest.Ready();
    p.Pump();
    p.Forget();
    p.host.Ready();
    p.host.ctx.Close(false);
    // A handler that opens again at once must not get the old match's ready call either.
    p.host.Open();
    // Only frames pass and the hub is not pumped, so the new open is still unanswered and adds no
    // line of its own.
    Frames(3);
    EXPECT_EQ(p.host.Take(), Journal{"close:false"});
}

// The guest's Fin goes to the master as REQFIN; the master enters FIN with that result and sends
// it back as FIN, which ends the guest. Both journals therefore show 42/7.
TEST_F(MatchImplBase, NonMasterFinEndsBothWithItsResult) {
    MatchPair p;
    p.Playing();
    p.Forget();
    p.guest.ctx.Fin(Result(42, 7));
    EXPECT_EQ(p.guest.State(), STATE::PLAY);  // until the master's FIN
    EXPECT_TRUE(p.guest.journal.empty());
    // One call is enough for both legs, since the master's reply is sent while the hub is being
    // pumped.
    p.Pump();
    EXPECT_EQ(p.host.State(), STATE::FIN);
    EXPECT_EQ(p.guest.State(), STATE::FIN);
    EXPECT_EQ(p.host.Take(), Journal{"fin:result 42/7"});
    EXPECT_EQ(p.guest.Take(), Journal{"fin:result 42/7"});
}

TEST_F(MatchImplBase, RematchIsTrueOnlyWhenBothSayYes) {
    struct Case {
        bool host, guest, result;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.host) + "/" + std::to_string(c.guest));
        MatchPair p;
        p.Finished();
        p.Forget();
        // Both sides answer before anything is delivered, so neither knows the other's choice when
        // it makes its own.
        p.host.ReMatch(c.host);
        p.guest.ReMatch(c.guest);
        p.Pump();
        for (MatchSide* side : {&p.host, &p.guest}) {
            // Both sides must hear the same result, so a player who said yes is told false when
            // the other said no.
            EXPECT_EQ(side->Take(), Journal{"rematch:" + Flag(c.result)});
            EXPECT_EQ(side->State(), STATE::OPENED);
            // Ready flags and answers are cleared whatever the result was. A leftover flag would
            // count as the opponent's ready in the next game, before that player had called Ready
            // again.
            EXPECT_FALSE(side->ctx.Me->ready);
            EXPECT_FALSE(side->ctx.Opponent->ready);
            EXPECT_EQ(side->ctx.Me->rematchAnswer, 0);
            EXPECT_EQ(side->ctx.Opponent->rematchAnswer, 0);
        }
        // Back before Ready: the next game starts the same way.
        p.host.Ready();
        p.guest.Ready();
        p.Pump();
        EXPECT_EQ(p.host.State(), STATE::PLAY);
        EXPECT_EQ(p.guest.State(), STATE::PLAY);
    }
}

TEST_F(MatchImplBase, DuplicatedReqfinAtTheMasterOnlyWarns) {
    MatchPair p;
    p.Playing();
    p.Forget();
    p.guest.ctx.Fin(Result());
    // Puts a second copy of the guest's queued REQFIN before the host. The first copy moves the
    // host to FIN, and the second must then change nothing and call nothing.
    p.hub->Duplicate("host", 0);
    // The return value is dropped on purpose: the call marks earlier warnings as seen, so the
    // count below covers the pump alone.
    NewWarnings();
    p.Pump();
    EXPECT_EQ(p.host.State(), STATE::FIN);
    EXPECT_EQ(p.host.Take(), Journal{"fin:result 30/3"});
    const auto warnings = NewWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The whole text is compared, spelling included, so any change to this log message has to be
    // made here too.
    EXPECT_EQ(warnings[0], "Match101.OnRealTimeMessageReceived : packet.reqfin dupplicatedFIN");
}

// Each hostile packet reaches the side under test in a given state and is dropped: a warning,
// the state, the users and the caller's journal as they were.
TEST_F(MatchImplBase, DropsHostilePackets) {
    struct Hostile {
        const char* name;
        std::function<void(MatchPair&)> setup;
        bool toHost;
        // The sender id that the packet is delivered under. It need not belong to the room, as the
        // row with a third sender shows.
        std::string from;
        std::vector<uint8_t> bytes;
        bool reliable = true;
    };
    auto opened = [](MatchPair& p) { p.Opened(); };
    auto playing = [](MatchPair& p) { p.Playing(); };
    auto finished = [](MatchPair& p) { p.Finished(); };
    // A complete PLAY move takes 7 bytes; the extra zero makes 8, so a decoder that stopped after
    // the turn without checking for the end would accept it.
    std::vector<uint8_t> trailing = Bytes(PACKET::PLAY, Move(1));
    trailing.push_back(0);
    // Starts like a PLAY text and is padded to 4097 bytes, one more than the largest packet the
    // codec will encode.
    std::vector<uint8_t> big = {2, 1, 2};
    big.resize(4097, 'a');
    // Drops the last byte of the turn, leaving 3 of the 4 that the integer needs.
    std::vector<uint8_t> truncated = Bytes(PACKET::PLAY, Move(1));
    truncated.pop_back();
    // Two groups: packets that decode but do not fit the state, role, sender or expected payload,
    // and bytes that cannot be read at all. Raw rows are written as command, version, tag and
    // body, so {2, 2, 0} is a PLAY with version 2 and {2, 1} ends before its tag.
    const std::vector<Hostile> cases = {
        {"FIN to the master", playing, true, "guest", Bytes(PACKET::FIN, Result(99, 1))},
        {"REQFIN to the non-master", playing, false, "host", Bytes(PACKET::REQFIN, Result(99, 1))},
        {"READY in PLAY", playing, true, "guest",
         Bytes(PACKET::READY, Payload::Ready({Payload::Text("x"), Payload::Text("y")}))},
        {"PLAY before READY", opened, true, "guest", Bytes(PACKET::PLAY, Move(1))},
        {"REMATCH 7", finished, true, "guest", Bytes(PACKET::REMATCH, Payload::Int(7))},
        {"REMATCH in PLAY", playing, true, "guest", Bytes(PACKET::REMATCH, Payload::Int(1))},
        {"REMATCH not an int", finished, true, "guest", Bytes(PACKET::REMATCH, Payload::Text("1"))},
        {"READY not a ReadyPacket", opened, true, "guest", Bytes(PACKET::READY, Payload::Text("hi"))},
        {"a third sender", playing, true, "mallory", Bytes(PACKET::PLAY, Move(1))},
        {"unreliable", playing, true, "guest", Bytes(PACKET::PLAY, Move(1)), false},
        {"unknown command 9", playing, true, "guest", {9, 1, 0}},
        {"unknown command 0", playing, true, "guest", {0, 1, 0}},
        {"unknown tag", playing, true, "guest", {2, 1, 99}},
        {"codec tag 4", playing, true, "guest", {2, 1, 4}},
        {"version 2", playing, true, "guest", {2, 2, 0}},
        {"truncated", playing, true, "guest", truncated},
        {"no tag", playing, true, "guest", {2, 1}},
        {"trailing", playing, true, "guest", trailing},
        {"4097 bytes", playing, true, "guest", big},
        {"bad UTF-8", playing, true, "guest", {2, 1, 2, 2, 0, 0xC3, 0x28}},
        {"text over 1024", playing, true, "guest",
         [] {
             // The length is little-endian, so 0x01, 0x04 is 0x0401, or 1025. As many bytes
             // follow, so the length is truthful and the packet, 1030 bytes in all, is within the
             // size limit: only the text limit is broken.
             std::vector<uint8_t> b = {2, 1, 2, 0x01, 0x04};  // 1025
             b.resize(b.size() + 1025, 'a');
             return b;
         }()},
        {"empty", playing, true, "guest", {}},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        MatchPair p;
        c.setup(p);
        Frames();
        p.Forget();
        MatchSide& side = c.toHost ? p.host : p.guest;
        const STATE before = side.State();
        // Copies, not references, so the later comparisons are against the users as they stood
        // before the packet arrived.
        const mp::MatchUser me = *side.ctx.Me, opponent = *side.ctx.Opponent;
        NewWarnings();
        // Bypasses the peer's own match object, whose state and codec would not let most of these
        // packets out.
        p.hub->Inject(side.id, c.from, c.bytes, c.reliable);
        p.Pump();
        Frames();
        EXPECT_EQ(side.State(), before);
        // The streamed front() is evaluated only when the check fails, and the journal then has at
        // least one line.
        EXPECT_TRUE(side.journal.empty()) << side.journal.front();
        EXPECT_EQ(side.ctx.Me->ready, me.ready);
        EXPECT_EQ(side.ctx.Opponent->ready, opponent.ready);
        EXPECT_EQ(side.ctx.Opponent->rematchAnswer, opponent.rematchAnswer);
        EXPECT_EQ(Describe(side.ctx.Opponent->userData), Describe(opponent.userData));
        const auto warnings = NewWarnings();
        // Exactly one: a silent drop fails, and so does a packet reported at two levels.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("dropped"), std::string::npos) << warnings[0];
        // Nothing went back to the other side either.
        MatchSide& other = c.toHost ? p.guest : p.host;
        EXPECT_TRUE(other.journal.empty());
    }
}

}  // namespace
