// The loopback match: everything this side sends comes back a second later as the opponent's,
// the master's own FIN excepted.
#include "services/MatchEditor101.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace {

using namespace match_test;
using Journal = std::vector<std::string>;

// Drives a match context through open, ready, play, fin, rematch and close against the loopback
// implementation, which answers as the opponent. Callbacks and context events are written to one
// journal, each entry stamped with its frame, so the tests can check both order and delay. One
// second is 60 frames here, and the helpers OpenNow and ReadyNow must run in that order before a
// test can send or finish.
class MatchEditor101 : public MatchTestBase {
  protected:
    MatchEditor101() {
        impl = std::make_shared<mp::Editor::MatchEditor101>(&ctx);
        ctx.SetActive(impl);
        subs.push_back(ctx.OnRecv.Subscribe([this](const mp::Payload& m) { Note("recv:" + Describe(m)); }));
        subs.push_back(ctx.OnFin.Subscribe([this](const mp::Payload& m) { Note("fin:" + Describe(m)); }));
        subs.push_back(ctx.OnClose.Subscribe([this](bool o) { Note("close:" + Flag(o)); }));
    }
    // The subscriptions go first, so that nothing the reset raises is written to the journal.
    ~MatchEditor101() override {
        subs.clear();
        ctx.Reset();
    }
    void Note(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
    }
    void OpenNow() {
        ctx.Open(0, [this](bool ok) { Note("open:" + Flag(ok)); });
        // The answer is due 60 frames after the call; 61 goes one past it, and the clear leaves
        // the journal holding only what the test itself causes.
        Frames(61);
        journal.clear();
    }
    void ReadyNow() {
        ctx.Ready(mp::Payload::Text("me"), mp::Payload::Text("hi"),
                  [this](std::shared_ptr<mp::MatchUser> o, const mp::Payload& m) {
                      Note("ready:" + Describe(o->userData) + "/" + Describe(m));
                  });
        Frames(61);
        journal.clear();
    }

    mp::MatchContext ctx;
    std::shared_ptr<mp::Editor::MatchEditor101> impl;
    std::vector<engine::Subscription> subs;
    Journal journal;
};

TEST_F(MatchEditor101, OpensAsMasterAfterOneSecond) {
    Frames();  // frame 1
    ctx.Open(0, [this](bool ok) { Note("open:" + Flag(ok)); });
    EXPECT_EQ(ctx.state, STATE::OPEN);
    EXPECT_TRUE(ctx.IsMaster());
    EXPECT_TRUE(Log().Contains("MatchEditor101.OpenImpl"));
    // Opened on frame 1, the match answers on frame 61. These 59 frames stop at frame 60, just
    // short of it, and the next two pass it.
    Frames(59);
    EXPECT_TRUE(journal.empty());
    Frames(2);
    EXPECT_EQ(journal, Journal{"open:true@61"});
    EXPECT_EQ(ctx.state, STATE::OPENED);
}

// There is no real second player, so the opponent is given this side's own user data and the
// greeting comes back unchanged.
TEST_F(MatchEditor101, ReadyCopiesTheUserDataToBothUsers) {
    OpenNow();
    ctx.Ready(mp::Payload::Text("me"), mp::Payload::Text("hi"),
              [this](std::shared_ptr<mp::MatchUser> o, const mp::Payload& m) {
                  Note("ready:" + Describe(o->userData) + "/" + Describe(m));
              });
    EXPECT_EQ(ctx.state, STATE::READY);
    Frames(61);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].substr(0, journal[0].find('@')), "ready:me/hi");
    EXPECT_EQ(ctx.state, STATE::PLAY);
    EXPECT_EQ(Describe(ctx.Me->userData), "me");
    EXPECT_EQ(Describe(ctx.Opponent->userData), "me");
}

TEST_F(MatchEditor101, PlayMessageComesBackOneSecondLater) {
    OpenNow();
    ReadyNow();
    const int sentAt = engine::Time::frameCount();
    ctx.Send(Move(4));
    Frames(59);
    EXPECT_TRUE(journal.empty());
    Frames(2);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "recv:move 4@" + std::to_string(sentAt + 60));
}

// The master's FIN takes effect within the call, so its entry carries the current frame. The 120
// frames that follow are twice the playback delay, enough for an echoed FIN to show up as a second
// entry.
TEST_F(MatchEditor101, FinEndsAtOnceWithoutAPlayedBackFin) {
    OpenNow();
    ReadyNow();
    const int at = engine::Time::frameCount();
    ctx.Fin(Result());
    EXPECT_EQ(journal, Journal{"fin:result 30/3@" + std::to_string(at)});
    EXPECT_EQ(ctx.state, STATE::FIN);
    Frames(120);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(ctx.state, STATE::FIN);
}

// A refusal also ends in OPENED, not in a closed state, so each round closes the match itself
// before the loop opens it again. That close writes its own entry, hence the clear after it.
TEST_F(MatchEditor101, RematchIsAnsweredWithTheSameAnswer) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        OpenNow();
        ReadyNow();
        ctx.Fin(Result());
        journal.clear();
        ctx.ReMatch(yes, [this](bool again) { Note("rematch:" + Flag(again)); });
        EXPECT_EQ(ctx.state, STATE::REMATCH);
        Frames(61);
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].substr(0, journal[0].find('@')), "rematch:" + Flag(yes));
        EXPECT_EQ(ctx.state, STATE::OPENED);
        ctx.Close(false);
        journal.clear();
    }
}

// The message sent before the close would be due within the same 61 frames as the new open's
// answer, so a playback that outlived its match would appear as a third entry.
TEST_F(MatchEditor101, CloseCancelsPendingPlaybacks) {
    OpenNow();
    ReadyNow();
    ctx.Send(Move(1));
    ctx.Close(false);
    EXPECT_TRUE(Log().Contains("MatchEditor101.CloseImpl"));
    ctx.Open(0, [this](bool ok) { Note("open:" + Flag(ok)); });
    Frames(61);
    // Only the new open's answer: the old match's playback found another generation.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].substr(0, 11), "close:false");
    EXPECT_EQ(journal[1].substr(0, 9), "open:true");
    EXPECT_FALSE(Log().ContainsSubstring("dropped"));
}

}  // namespace
