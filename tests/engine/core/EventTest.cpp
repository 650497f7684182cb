/*
 * Tests an event that calls its subscribers in order and hands out tokens that end the
 * subscription when reset or destroyed. Tests therefore keep their tokens in variables for as long
 * as the handler should stay connected.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderAndTokensUnsubscribe) {
    engine::Event<int> e;
    std::vector<std::string> got;
    EXPECT_FALSE(e.HasListeners());
    e.Raise(1);  // nobody listens: nothing happens
    auto a = e.Subscribe([&](int v) { got.push_back("a" + std::to_string(v)); });
    // Held in an optional so that reset() destroys the token in the middle of the test.
    std::optional<engine::Subscription> b =
        e.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    b.reset();
    e.Raise(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_TRUE(e.HasListeners());
}

TEST(Event, ChangesDuringARaiseTakeEffectForTheNextOne) {
    engine::Event<> e;
    std::vector<std::string> got;
    std::optional<engine::Subscription> second, added;
    auto first = e.Subscribe([&] {
        got.push_back("first");
        second.reset();  // removed during the raise: not called in it
        // The guard stops the second raise from subscribing another handler. The first raise gives
        // "first", the second "first", "added".
        if (!added) added = e.Subscribe([&] { got.push_back("added"); });
    });
    second = e.Subscribe([&] { got.push_back("second"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Event, ThrowingHandlerIsLoggedAndTheRestStillRun) {
    engine::LogCapture log;
    engine::Event<> e;
    int after = 0;
    // Subscribed first, so the counter behind it moves only if the raise survives the exception.
    auto a = e.Subscribe([] { throw std::runtime_error("handler failed"); });
    auto b = e.Subscribe([&] { ++after; });
    e.Raise();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.ContainsSubstring("handler failed"));
}

// The inner block destroys the event first; Reset must then cope with a token whose event is gone.
TEST(Event, TokenOutlivingTheEventIsHarmless) {
    engine::Subscription token;
    {
        engine::Event<> e;
        token = e.Subscribe([] {});
    }
    token.Reset();
    SUCCEED();
}

}  // namespace
