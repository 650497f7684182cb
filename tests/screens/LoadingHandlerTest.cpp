/*
 * Runs the loading screen frame by frame and checks when the load begins, how the bar fills and
 * when the next scene may take over. Make hands the handler a load object that the test also
 * holds, so a test sets the progress directly and watches allowSceneActivation in return. The load
 * begins in the handler's first frame or when consent is given later, and the expected times count
 * frames of 1/60 s.
 */
#include "screens/LoadingHandler.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Toggle.h"
#include "platform/consent/ConsentKR.h"
#include "platform/consent/LSConsent.h"
#include "support/Services.h"

namespace {

class LoadingHandlerTest : public support::ServicesTest {
  protected:
    // The handler over a load the test drives: progress set by hand, done when the test says.
    LoadingHandler* Make() {
        auto object = engine::GameObject::Create("Loading");
        auto* handler = object->AddComponent<LoadingHandler>();
        // Set before the first frame, because the handler begins its load in Start; later the
        // engine's own load would already be running. The counter shows that it begins once.
        handler->beginLoad = [this] {
            ++loadsBegun;
            return load;
        };
        return handler;
    }
    // One frame; answers the fill the bar showed in it.
    float Frame(LoadingHandler* h) {
        Frames();
        return h->Shown();
    }

    std::shared_ptr<engine::SceneLoad> load = std::make_shared<engine::SceneLoad>();
    int loadsBegun = 0;
};

TEST_F(LoadingHandlerTest, AgreedConsentLogsOnceAndBeginsTheLoadInTheStartFrame) {
    Make();
    Frames();  // Start
    EXPECT_EQ(loadsBegun, 1);
    const auto logged = AnalyticsEvents();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("[\"LoadCompleteTime\",[\"", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("\",\"IN\"]]"), std::string::npos) << logged[0];
    EXPECT_FALSE(load->allowSceneActivation) << "held until the bar is full";
    Frames(10);
    EXPECT_EQ(AnalyticsEvents().size(), 1u);
}

TEST_F(LoadingHandlerTest, ConsentGivenLaterStartsNothingBeforeIt) {
    LSConsent::SetAsking(true);
    Make();
    Frames(30);
    EXPECT_EQ(loadsBegun, 0);
    EXPECT_TRUE(AnalyticsEvents().empty());
    // The Korean panel (device country "KR"), agreed to.
    auto* panel = engine::InputScript::FindPath("LSConsent/ConsentKR")->GetComponent<ConsentKR>();
    ASSERT_NE(panel, nullptr);
    panel->termsOfServiceToggle->SetIsOn(true);
    panel->protectionPolicyToggle->SetIsOn(true);
    // The load and the log entry follow from the button call itself, without another frame in
    // between.
    panel->OnClickStartPlayingButton();
    EXPECT_EQ(loadsBegun, 1);
    EXPECT_EQ(AnalyticsEvents().size(), 1u);
}

TEST_F(LoadingHandlerTest, BarStuckBelowTheHoldSweepsAndNeverPassesTheProgress) {
    load->progress = 0.5f;
    auto* h = Make();
    Frames();
    float highest = 0;
    int sweeps = 0;
    float last = 0;
    for (int i = 0; i < 600; ++i) {
        const float shown = Frame(h);
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, 0.5f);
        if (shown < last) ++sweeps;
        last = shown;
        highest = std::max(highest, shown);
    }
    EXPECT_FLOAT_EQ(highest, 0.5f);
    // 600 frames are 10 seconds, so sweeps of two seconds start over about five times; four allows
    // for the last one not being finished.
    EXPECT_GE(sweeps, 4) << "a sweep of two seconds, again and again";
    EXPECT_FALSE(load->allowSceneActivation);
}

TEST_F(LoadingHandlerTest, HoldReachedAtOneAndAHalfSecondsJumpsThenFillsHalfASecondLater) {
    load->progress = 0.3f;
    auto* h = Make();
    Frames();
    // After 89 frames and one more the timer stands at 1.5 s, and 1.5 of a sweep's 2 s is 0.75.
    // The bar jumps there once the progress reaches 0.9. The last quarter needs another 0.5 s, or
    // 30 frames, and the jump's own frame makes it 31.
    for (int i = 0; i < 89; ++i) Frame(h);  // the sweep's timer at 89/60 s
    load->progress = 0.9f;
    EXPECT_NEAR(Frame(h), 0.75f, 1e-3) << "timer 1.5 s";
    EXPECT_FALSE(load->allowSceneActivation);
    int frames = 1;
    while (h->Shown() < 1.f && frames < 100) {
        EXPECT_FALSE(load->allowSceneActivation) << "only in the frame reading exactly 1";
        Frame(h);
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1) << "full half a second later";
    EXPECT_FLOAT_EQ(h->Shown(), 1.f);
    EXPECT_TRUE(load->allowSceneActivation);
}

TEST_F(LoadingHandlerTest, HoldInTheFirstFrameFillsInTwoSeconds) {
    load->progress = 0.9f;
    auto* h = Make();
    Frames();
    // The timer starts from zero here, so the fill takes the whole 2 s, or 120 frames.
    int frames = 0;
    while (h->Shown() < 1.f && frames < 200) {
        EXPECT_FALSE(load->allowSceneActivation);
        Frame(h);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_TRUE(load->allowSceneActivation);
    load->isDone = true;
    Frames();
    EXPECT_FLOAT_EQ(h->Shown(), 1.f);
}

TEST_F(LoadingHandlerTest, TheEngineSwitchesToPlayOnlyOnceTheBarIsFull) {
    engine::Engine::RegisterScene("Play", [](engine::Scene&) { engine::GameObject::Create("PlayRoot"); });
    auto* h = Make();
    h->beginLoad = nullptr;  // the engine's own background load
    Frames();
    ASSERT_TRUE(h->AsyncOp());
    auto op = h->AsyncOp();
    // 100 frames are short of the 120 the bar needs and 130 are past it, so the scene must change
    // in between.
    Frames(100);
    EXPECT_EQ(Engine().Find("PlayRoot"), nullptr);
    Frames(30);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(Engine().Find("PlayRoot"), nullptr);
    EXPECT_EQ(Engine().Find("Loading"), nullptr) << "the loading scene is gone";
}

}  // namespace
