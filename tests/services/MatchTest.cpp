// The match facade and a side's context: SetActive, Close and its order, the handlers' relays.
#include "services/Match.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "services/MatchEditor101.h"

namespace {

using namespace match_test;
using Journal = std::vector<std::string>;

class Match : public MatchTestBase {
  protected:
    // The facade's context is static and outlives the test, so it is reset here to keep its
    // transport and state from reaching the next one.
    ~Match() override { mp::Match::Context().Reset(); }
};

TEST_F(Match, FacadeDrivesTheDefaultContext) {
    auto hub = sdk::RoomHub::Create();
    auto hostRoom = hub->Join("host");
    MatchSide guest(hub, "guest");
    // Built without a context, unlike the transports in the fixture; made active through the
    // facade, it serves the default context.
    auto transport = std::make_shared<mp::GPGS::MatchGPGS101>(hostRoom);
    mp::Match::SetActive(transport);
    EXPECT_EQ(mp::Match::TypeName(), "Larkspire.MultiPlayer.GPGS.MatchGPGS101");
    Journal heard;
    auto recv =
        mp::Match::OnRecv().Subscribe([&](const mp::Payload& m) { heard.push_back("recv:" + Describe(m)); });
    auto sent =
        mp::Match::OnSend().Subscribe([&](const mp::Payload& m) { heard.push_back("send:" + Describe(m)); });
    // The variant is followed all the way through: 3 is given here, read back from the facade, and
    // found as the last number in the room's CreateQuickGame call.
    mp::Match::Open(3, [&](bool ok) { heard.push_back("open:" + Flag(ok)); });
    guest.Open();
    hub->PumpAll();
    EXPECT_EQ(mp::Match::gameVariant(), 3);
    EXPECT_TRUE(mp::Match::IsOpen());
    EXPECT_TRUE(mp::Match::IsMaster());
    EXPECT_EQ(hostRoom->Calls().front(), "CreateQuickGame [1,1,3]");
    // The message is an empty payload, which must still cross the wire: the guest's journal shows
    // it as "none".
    mp::Match::Ready(mp::Payload::Text("host"), mp::Payload(),
                     [&](auto, const mp::Payload&) { heard.push_back("ready"); });
    guest.Ready();
    hub->PumpAll();
    // A local send raises OnSend and not OnRecv on the same side, so the host's list has its own
    // move 1 as "send" and the guest's move 2 as "recv".
    mp::Match::Send(Move(1));
    guest.ctx.Send(Move(2));
    hub->PumpAll();
    EXPECT_EQ(heard, (Journal{"open:true", "ready", "send:move 1", "recv:move 2"}));
    EXPECT_EQ(guest.Take(), (Journal{"open:true", "ready:host/none", "recv:move 1"}));
}

TEST_F(Match, CloseInNoneDoesNothing) {
    MatchPair p;
    // With no match there is nothing to end: no event is raised, and the room is not asked to
    // leave.
    p.host.ctx.Close(true);
    p.Pump();
    EXPECT_TRUE(p.host.journal.empty());
    EXPECT_TRUE(p.host.room->Calls().empty());
    EXPECT_EQ(p.host.State(), STATE::NONE);
}

TEST_F(Match, CloseAnswersAPendingOpenFalseBeforeOnClose) {
    MatchPair p;
    p.host.Open();
    // The caller waiting for open gets its answer first, so it never sees a close for an open that
    // is still pending.
    p.host.ctx.Close(false);
    EXPECT_EQ(p.host.Take(), (Journal{"open:false", "close:false"}));
    p.guest.Open();
    p.Pump();
    EXPECT_EQ(p.host.State(), STATE::NONE);
    EXPECT_TRUE(p.host.journal.empty()) << "the left room's report finds NONE";
}

TEST_F(Match, OnCloseHandlerMayOpenTheNextMatch) {
    MatchPair p;
    p.Playing();
    p.Forget();
    // The room is left before OnClose: the handler's new request is not undone by the leave.
    auto again = p.host.ctx.OnClose.Subscribe([&](bool) { p.host.Open(); });
    p.host.ctx.Close(false);
    EXPECT_EQ(p.host.State(), STATE::OPEN);
    // The last two calls are compared as a pair. In the other order, the leave would throw away
    // the room that the handler has just asked for.
    const auto& calls = p.host.room->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "LeaveRoom");
    EXPECT_EQ(calls.back(), "CreateQuickGame [1,1,0]");
    p.Pump();  // the old room's OnLeftRoom belongs to the old request
    EXPECT_EQ(p.host.State(), STATE::OPEN);
    // The host's second request is still live after the old room's report, so it completes as soon
    // as the guest opens too.
    p.guest.Open();
    p.Pump();
    EXPECT_EQ(p.host.State(), STATE::OPENED);
    EXPECT_EQ(p.host.Take(), (Journal{"close:false", "open:true"}));
}

// A transport can be replaced only when no match is under way. The first attempt, in OPENED, keeps
// the old impl; the same call succeeds once Close has brought the state back to NONE.
TEST_F(Match, SetActiveIsRefusedWhileAMatchIsUnderWay) {
    MatchPair p;
    p.Opened();
    auto loopback = std::make_shared<mp::Editor::MatchEditor101>(&p.host.ctx);
    p.host.ctx.SetActive(loopback);
    EXPECT_EQ(p.host.ctx.impl, p.host.impl);
    EXPECT_EQ(p.host.State(), STATE::OPENED);
    p.host.ctx.Close(false);
    p.host.ctx.SetActive(loopback);
    EXPECT_EQ(p.host.ctx.impl, loopback);
    // The old transport's relays are unhooked: its events no longer reach the facade.
    EXPECT_FALSE(p.host.impl->OnClose);
}

// Refusals differ by call: Ready and Fin leave no line in the journal, while ReMatch and a second
// Open answer false through their callbacks. None of them changes the state or reaches the room.
TEST_F(Match, LocalCallsInTheWrongStateAreRefused) {
    MatchPair p;
    p.host.Ready();            // before any open
    p.host.ctx.Fin(Result());  // not in PLAY
    p.host.ReMatch(true);      // not in FIN
    Frames();
    EXPECT_EQ(p.host.State(), STATE::NONE);
    EXPECT_EQ(p.host.Take(), Journal{"rematch:false"});
    EXPECT_TRUE(p.host.room->Calls().empty());
    p.Opened();
    p.Forget();
    p.host.Open();  // a second open: refused through its callback, next frame
    EXPECT_TRUE(p.host.journal.empty());
    Frames();
    EXPECT_EQ(p.host.Take(), Journal{"open:false"});
    EXPECT_EQ(p.host.State(), STATE::OPENED);
}

}  // namespace
