#include "modules/network/WebRequestHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/NetServices.h"

namespace {

using OrvModule::Network::WebRequestError;
using OrvModule::Network::WebRequestHelper;

// What a Get callback was told, and in which frame.
struct GetAnswer {
    bool called = false;
    int64_t frame = -1;
    WebRequestError error;
    std::optional<std::string> body;
};

class WebRequestHelperTest : public support::NetServicesTest {
  protected:
    WebRequestHelperTest() { StartServer(); }

    WebRequestHelper::GetCallback Into(GetAnswer& answer) {
        return [&answer](const WebRequestError& error, const std::optional<std::string>& body) {
            answer.called = true;
            answer.frame = engine::Time::frameCount();
            answer.error = error;
            answer.body = body;
        };
    }
    // Steps frames until the callback came; no frame runs while a released byte is on its way.
    void Await(const GetAnswer& answer) {
        ASSERT_TRUE(support::StepUntil(Engine(), [&] { return answer.called; }));
    }
};

TEST_F(WebRequestHelperTest, IdsStartAtTwoAndAnswersReachTheCallbacks) {
    GetAnswer ok, missing;
    std::optional<std::map<std::string, std::string>> headers;
    WebRequestError headError;
    bool headDone = false;
    EXPECT_EQ(WebRequestHelper::Get(Url("/ok"), 5, Into(ok)), 2);
    EXPECT_EQ(WebRequestHelper::Head(Url("/missing"), 5,
                                     [&](const WebRequestError& e, const auto& h) {
                                         headDone = true;
                                         headError = e;
                                         headers = h;
                                     }),
              3);
    EXPECT_EQ(WebRequestHelper::Get(Url("/missing"), 5, Into(missing)), 4);
    EXPECT_EQ(WebRequestHelper::RunningReqs(), (std::vector<int32_t>{2, 3, 4}));
    Await(ok);
    Await(missing);
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return headDone; }));

    EXPECT_FALSE(ok.error.isNetworkError);
    EXPECT_FALSE(ok.error.isHttpError);
    EXPECT_EQ(ok.body, "fine");
    // An error status comes with its body and the HTTP-error flag only.
    EXPECT_FALSE(missing.error.isNetworkError);
    EXPECT_TRUE(missing.error.isHttpError);
    EXPECT_EQ(missing.body, "no such page");
    EXPECT_TRUE(headError.isHttpError);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->at("Content-Type"), "text/plain");
    EXPECT_TRUE(WebRequestHelper::RunningReqs().empty());
}

TEST_F(WebRequestHelperTest, NoProgressEndsInTimeoutOnUnscaledTimeAndTheTransferIsAborted) {
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        trickle.ResetGone();
        GetAnswer answer;
        const int64_t start = engine::Time::frameCount();
        WebRequestHelper::Get(Url("/silent"), 1, Into(answer));
        ASSERT_TRUE(trickle.WaitStarted(std::chrono::seconds(10)));
        Frames(59);
        EXPECT_FALSE(answer.called);
        Frames(4);
        ASSERT_TRUE(answer.called);
        // A little more than one second of real time: 61 or 62 frames of 1/60 s.
        EXPECT_GE(answer.frame - start, 60);
        EXPECT_LE(answer.frame - start, 62);
        EXPECT_TRUE(answer.error.isNetworkError);
        EXPECT_FALSE(answer.error.isHttpError);
        EXPECT_EQ(answer.error.text, "timeout");
        EXPECT_FALSE(answer.body);
        // The helper ended the transfer: the server's next write finds the client gone.
        EXPECT_TRUE(trickle.WaitGone(std::chrono::seconds(10)));
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(WebRequestHelperTest, ATrickleStaysAliveToTheDeadlineThenTimesOut) {
    GetAnswer answer;
    std::vector<float> progress;
    WebRequestHelper::Get(Url("/trickle"), 1, Into(answer), [&](float p) { progress.push_back(p); });
    const int64_t start = engine::Time::frameCount();
    // A byte every half second keeps the one-second inactivity limit away...
    while (!answer.called && engine::Time::frameCount() - start < 600) {
        trickle.Release();
        const size_t before = progress.size();
        support::StepUntil(Engine(), [&] { return progress.size() > before || answer.called; });
        Frames(29);
    }
    ASSERT_TRUE(answer.called);
    // ...but not the deadline: six times the timeout after the start.
    EXPECT_GE(answer.frame - start, 360);
    EXPECT_LE(answer.frame - start, 362);
    EXPECT_EQ(answer.error.text, "timeout");
    EXPECT_GE(progress.size(), 11u);
    EXPECT_FLOAT_EQ(progress.front(), 0.01f);
    // The server writes on, a byte at a time, and soon finds the client gone (were the transfer
    // left running, it would take every byte and end well).
    bool gone = false;
    for (int i = 0; i < 80 && !gone; ++i) {
        trickle.Release();
        gone = trickle.WaitGone(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone);
}

TEST_F(WebRequestHelperTest, StopRequestCancelsInTheNextFrameAndDoesNothingAfterTheEnd) {
    GetAnswer silent, ok;
    const int32_t id = WebRequestHelper::Get(Url("/silent"), 5, Into(silent));
    ASSERT_TRUE(trickle.WaitStarted(std::chrono::seconds(10)));
    Frames(3);
    WebRequestHelper::StopRequest(id);
    EXPECT_FALSE(silent.called);
    const int64_t asked = engine::Time::frameCount();
    Frames(1);
    ASSERT_TRUE(silent.called);
    EXPECT_EQ(silent.frame, asked + 1);
    EXPECT_TRUE(silent.error.isNetworkError);
    EXPECT_EQ(silent.error.text, "canceled");
    EXPECT_FALSE(silent.body);
    EXPECT_TRUE(trickle.WaitGone(std::chrono::seconds(10)));

    const int32_t done = WebRequestHelper::Get(Url("/ok"), 5, Into(ok));
    Await(ok);
    WebRequestHelper::StopRequest(done);  // ended: nothing to stop, nothing kept
    WebRequestHelper::StopRequest(999);   // never sent
    GetAnswer next;
    WebRequestHelper::Get(Url("/ok"), 5, Into(next));
    Await(next);
    EXPECT_EQ(next.body, "fine");
}

TEST_F(WebRequestHelperTest, TimeoutWinsOverACancelAskedInTheSameStep) {
    // A zero timeout makes the deadline pass in the first frame; the first byte's progress call
    // asks for the stop in that same step.
    GetAnswer answer;
    int32_t id = 0;
    id = WebRequestHelper::Get(Url("/trickle"), 0, Into(answer),
                               [&](float) { WebRequestHelper::StopRequest(id); });
    trickle.Release();
    ASSERT_TRUE(engine::MainThreadQueue::WaitPending(std::chrono::seconds(10)));
    Frames(1);
    ASSERT_TRUE(answer.called);
    EXPECT_EQ(answer.error.text, "timeout");
}

TEST_F(WebRequestHelperTest, CheckPingAnswersThePingersTimeOrMinusOneForAnUnknownHost) {
    engine::Resolver::SetLookupFunction([](const std::string& host) {
        engine::ResolveResult r;
        if (host == "ntp.test")
            r.address = "127.0.0.1";
        else
            r.error = "Name or service not known";
        return r;
    });
    pinger->result = 42;
    auto known = WebRequestHelper::CheckPing("ntp.test", 15);
    auto unknown = WebRequestHelper::CheckPing("nowhere.test", 15);
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return known->done && unknown->done; }));
    EXPECT_EQ(known->result, 42);
    EXPECT_EQ(unknown->result, -1);
    EXPECT_EQ(pinger->pinged, std::vector<std::string>{"127.0.0.1"});
    EXPECT_TRUE(Log().ContainsSubstring("asynchronous name lookup of \"nowhere.test\" failed"));

    // A ping that never answers gives -1 once its timeout of real time has passed.
    pinger->hold = true;
    auto slow = WebRequestHelper::CheckPing("ntp.test", 2);
    ASSERT_TRUE(support::StepUntil(
        Engine(), [&] { return slow->done; }, 200));
    EXPECT_EQ(slow->result, -1);
}

}  // namespace
