/*
 * Checks the scripted social service that other tests can use in place of a real one. Answers are
 * queued by method and path and come through the main-thread queue, and calls are recorded as
 * texts. With neverAnswers set, callbacks are held until ReleaseHeld, so a test can look at the
 * state in between.
 */
#include "sdk/social/RecordingSocial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace {

using sdk::SocialMethod;
using sdk::SocialResult;

class RecordingSocialTest : public ::testing::Test {
  protected:
    RecordingSocialTest() { engine::MainThreadQueue::Clear(); }
    ~RecordingSocialTest() override { engine::MainThreadQueue::Clear(); }

    // The answer texts (error when there is one) in the order they came.
    std::vector<std::string> Ask(const std::string& query, int times) {
        // The callbacks refer to this list, so the queue is drained before returning.
        std::vector<std::string> got;
        for (int i = 0; i < times; ++i)
            social->API(query, SocialMethod::GET, [&](const SocialResult& r) {
                got.push_back(r.error.empty() ? r.rawResult : r.error);
            });
        engine::MainThreadQueue::Drain();
        return got;
    }

    std::shared_ptr<sdk::RecordingSocial> social = std::make_shared<sdk::RecordingSocial>();
};

TEST_F(RecordingSocialTest, QueuedAnswersComeInTurnAndTheLastRepeats) {
    // An unscripted request still answers, with an error that names it.
    EXPECT_EQ(Ask("/me", 1), std::vector<std::string>{"no answer for GET /me"});
    social->Answer(SocialMethod::GET, "/me", {"a", "", false});
    // One queued answer serves both calls, since the last one repeats.
    EXPECT_EQ(Ask("/me", 2), (std::vector<std::string>{"a", "a"}));
    // Queued after the last one answered: the next call takes the new one.
    social->Answer(SocialMethod::GET, "/me", {"b", "", false});
    social->Answer(SocialMethod::GET, "/me", {"c", "", false});
    // b takes over from the repeating a, then c follows and, being last, repeats.
    EXPECT_EQ(Ask("/me", 3), (std::vector<std::string>{"b", "c", "c"}));
    // 1 + 2 + 3 calls; the unanswered one counts too.
    EXPECT_EQ(social->CallsOf("api GET /me").size(), 6u);
}

TEST_F(RecordingSocialTest, HeldAnswersWaitForTheTestAndSignInFollowsTheScript) {
    social->neverAnswers = true;
    std::vector<std::string> got;
    social->LogInWithReadPermissions({"user_friends"},
                                     [&](const SocialResult& r) { got.push_back(r.rawResult); });
    social->Init([&] { got.push_back("started"); });
    engine::MainThreadQueue::Drain();
    EXPECT_TRUE(got.empty());
    // The sign-in and the start are both held, each with its own kind of callback.
    EXPECT_EQ(social->Held(), 2u);
    // The state changes with the answer, not with the call.
    EXPECT_FALSE(social->loggedIn);
    social->ReleaseHeld();
    engine::MainThreadQueue::Drain();
    // Released in the order of the calls.
    EXPECT_EQ(got, (std::vector<std::string>{R"({"is_logged_in":true})", "started"}));
    EXPECT_TRUE(social->loggedIn);
    EXPECT_TRUE(social->initialized);
    EXPECT_EQ(social->AccessTokenUserId(), "10001");
    social->LogOut();
    EXPECT_EQ(social->AccessTokenUserId(), "");
    // The permissions are recorded as a JSON list after the call's name. Releasing the answers
    // adds no entry.
    EXPECT_EQ(social->Calls(),
              (std::vector<std::string>{R"(login_read ["user_friends"])", "init", "logout"}));
}

}  // namespace
