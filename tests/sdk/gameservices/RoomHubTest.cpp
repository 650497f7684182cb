// The tests' room hub: matching in join order, nothing moving before a pump, and the queue edits
// the match tests rely on.
#include "sdk/gameservices/RoomHub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call down as a short text. A message shows its sender, a "~" if it was unreliable,
// and only its first byte, or -1 when empty: {4} from a becomes "a:4". Setup progress and
// connected peers are left out, so the expected lists do not mention them.
struct Hears : sdk::RoomListener {
    std::vector<std::string> calls;
    void OnRoomSetupProgress(float) override {}
    void OnRoomConnected(bool success) override { calls.push_back(success ? "connected" : "failed"); }
    void OnLeftRoom() override { calls.push_back("left"); }
    void OnParticipantLeft(const sdk::Participant& p) override { calls.push_back("participantLeft:" + p.id); }
    void OnPeersConnected(const std::vector<std::string>&) override {}
    void OnPeersDisconnected(const std::vector<std::string>& ids) override {
        calls.push_back("lost:" + ids.at(0));
    }
    void OnRealTimeMessageReceived(bool reliable, const std::string& from,
                                   const std::vector<uint8_t>& d) override {
        calls.push_back(from + (reliable ? "" : "~") + ":" + std::to_string(d.empty() ? -1 : d[0]));
    }
};

// The fixture has the same name as the class it tests, so that class is written sdk::RoomHub
// throughout. The hub is declared first because the rooms are made from it.
class RoomHub : public ::testing::Test {
  protected:
    std::shared_ptr<sdk::RoomHub> hub = sdk::RoomHub::Create();
    std::shared_ptr<sdk::FakeRoom> a = hub->Join("a"), b = hub->Join("b"), c = hub->Join("c");
    std::shared_ptr<Hears> ha = std::make_shared<Hears>(), hb = std::make_shared<Hears>(),
                           hc = std::make_shared<Hears>();
    // Puts a and b into one room and forgets the calls made so far, so a test lists only what
    // follows. c stays outside.
    void Connect() {
        b->CreateQuickGame(1, 1, 0, hb);
        a->CreateQuickGame(1, 1, 0, ha);
        hub->PumpAll();
        ha->calls.clear();
        hb->calls.clear();
    }
};

TEST_F(RoomHub, MatchesTheFirstTwoInJoinOrderAtThePump) {
    // b asks before a, yet a comes first in the participants below: the order of joining the hub
    // decides, not the order of the requests.
    b->CreateQuickGame(1, 1, 0, hb);
    a->CreateQuickGame(1, 1, 0, ha);
    c->CreateQuickGame(1, 1, 0, hc);
    EXPECT_TRUE(ha->calls.empty()) << "nothing before a pump";
    hub->PumpAll();
    EXPECT_EQ(ha->calls, std::vector<std::string>{"connected"});
    EXPECT_EQ(hb->calls, std::vector<std::string>{"connected"});
    EXPECT_TRUE(hc->calls.empty()) << "a third waits";
    EXPECT_EQ(a->GetConnectedParticipants(), (std::vector<sdk::Participant>{{"a", "a"}, {"b", "b"}}));
}

TEST_F(RoomHub, QueueEditsChangeWhatArrives) {
    Connect();
    // Nothing is pumped yet, so these wait in b's queue as 1 2 3 4 for the edits below.
    for (uint8_t i = 1; i <= 4; ++i) a->SendMessageToAllReliable({i});
    hub->Reverse("b");       // 4 3 2 1
    hub->Duplicate("b", 0);  // 4 4 3 2 1
    hub->Drop("b", 2);       // 4 4 2 1
    // The injected message goes to the end of the queue and names c as its sender, although c is
    // not in the room. False makes it unreliable, hence "c~:9".
    hub->Inject("b", "c", {9}, false);
    // This affects only what a sends from now on: the queued messages still arrive as reliable,
    // and the 5 arrives as "a~:5".
    hub->SendUnreliably("a");
    a->SendMessageToAllReliable({5});
    hub->PumpAll();
    EXPECT_EQ(hb->calls, (std::vector<std::string>{"a:4", "a:4", "a:2", "a:1", "c~:9", "a~:5"}));
}

TEST_F(RoomHub, LeavingAndLosingPeersAreReported) {
    Connect();
    hub->ParticipantLeaves("b");
    hub->PumpAll();
    EXPECT_EQ(ha->calls, std::vector<std::string>{"participantLeft:b"});
    b->SendMessageToAllReliable({1});  // gone: nothing arrives
    a->LeaveRoom();
    hub->PumpAll();
    EXPECT_EQ(ha->calls, (std::vector<std::string>{"participantLeft:b", "left"}));
    // In all, b has heard one call, the loss of a. Its own departure brought it no "left".
    EXPECT_EQ(hb->calls, std::vector<std::string>{"lost:a"});
    // The failure is set before c asks and reaches c at the pump, without a partner being needed.
    hub->FailRooms();
    c->CreateQuickGame(1, 1, 0, hc);
    hub->PumpAll();
    EXPECT_EQ(hc->calls, std::vector<std::string>{"failed"});
}

}  // namespace
