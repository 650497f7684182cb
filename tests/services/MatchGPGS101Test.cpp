// The room transport: who is master, who may speak, and a room that is not a two-player room.
#include "services/MatchGPGS101.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace {

using namespace match_test;
using Journal = std::vector<std::string>;

class MatchGPGS101 : public MatchTestBase {};

TEST_F(MatchGPGS101, FirstParticipantIsTheMaster) {
    MatchPair p;
    // Opened pumps the hub, and the roles and opponent ids are read only after that, once both
    // rooms have reported.
    p.Opened();
    EXPECT_TRUE(p.host.ctx.IsMaster());
    EXPECT_FALSE(p.guest.ctx.IsMaster());
    EXPECT_EQ(p.host.impl->opponentId(), "guest");
    EXPECT_EQ(p.guest.impl->opponentId(), "host");
    EXPECT_NE(p.host.ctx.Me, nullptr);
    EXPECT_NE(p.host.ctx.Opponent, nullptr);
}

// Each list breaks the two-player rule as the host sees it: one participant, three, two without
// the host's own id, and two that are both the host. The last two have the right size, so counting
// alone would let them through.
TEST_F(MatchGPGS101, RoomThatIsNotATwoPlayerRoomFailsTheOpenAndIsLeft) {
    const std::vector<std::vector<sdk::Participant>> rooms = {
        {{"host", "host"}},
        {{"host", "host"}, {"guest", "guest"}, {"mallory", "mallory"}},
        {{"mallory", "mallory"}, {"guest", "guest"}},  // own id in neither slot
        {{"host", "host"}, {"host", "host"}},
    };
    for (const auto& participants : rooms) {
        SCOPED_TRACE(participants.size());
        MatchPair p;
        p.hub->ReportParticipants(participants);
        p.host.Open();
        p.guest.Open();
        p.Pump();
        EXPECT_EQ(p.host.Take(), Journal{"open:false"});
        EXPECT_EQ(p.host.State(), STATE::NONE);
        // Leaving must be the last thing asked of the room, so that a failed open does not keep
        // the player in it.
        EXPECT_EQ(p.host.room->Calls().back(), "LeaveRoom");
        EXPECT_EQ(p.host.ctx.Me, nullptr);
    }
}

// The true in "close:true" says the opponent caused the close; compare the local Close(false) in
// the next test.
TEST_F(MatchGPGS101, LostPeerClosesWithTheOpponentAsCause) {
    MatchPair p;
    p.Playing();
    p.Forget();
    p.hub->Disconnect("guest");
    p.Pump();
    EXPECT_EQ(p.host.Take(), Journal{"close:true"});
    EXPECT_EQ(p.host.State(), STATE::NONE);
    EXPECT_EQ(p.host.room->Calls().back(), "LeaveRoom");
}

TEST_F(MatchGPGS101, ClosingSideLeavesAndThePeerHearsItLost) {
    MatchPair p;
    p.Finished();
    p.Forget();
    // Only the host closes. The pump then carries its leaving to the guest, which hears the same
    // event with the opponent as cause.
    p.host.ctx.Close(false);
    p.Pump();
    EXPECT_EQ(p.host.Take(), Journal{"close:false"});
    EXPECT_EQ(p.guest.Take(), Journal{"close:true"});
}

TEST_F(MatchGPGS101, UnsendablePayloadIsNotSent) {
    MatchPair p;
    p.Playing();
    // A type local to this test, which nothing registers with the codec, so it has no tag to be
    // encoded under.
    struct Unregistered {
        int x = 0;
    };
    // An unchanged call count proves that the refusal came before the transport was asked to send,
    // and the log check below ties it to the missing registration.
    const size_t before = p.host.room->Calls().size();
    p.host.ctx.Send(mp::Payload::Record(Unregistered{}));
    EXPECT_EQ(p.host.room->Calls().size(), before);
    EXPECT_TRUE(Log().ContainsSubstring("not registered"));
}

}  // namespace
