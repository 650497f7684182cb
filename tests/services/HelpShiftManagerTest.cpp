// The support desk bridge: install then metadata at creation (the generated id without an
// advertising id, an empty consent time when never answered), the recover point set before the
// FAQ opens and released on the way back, and tokens only once an instance exists.
#include "services/HelpShiftManager.h"

#include <gtest/gtest.h>

#include "sdk/support/SupportDesk.h"
#include "services/FirebaseInitializer.h"
#include "support/Services.h"

namespace {

using Larkspire::Platform;

class SupportBridgeTest : public support::ServicesTest {
  protected:
    SupportBridgeTest() {
        HelpShiftManager::Reset();
        sdk::SupportDesk::Install(desk);
    }
    ~SupportBridgeTest() override {
        if (engine::GameObject* h = holder.get_if()) engine::GameObject::DestroyImmediate(h);
        HelpShiftManager::Reset();
        sdk::SupportDesk::Install(nullptr);
    }
    HelpShiftManager* Create() {
        holder = engine::GameObject::Create("Startup");
        return holder->AddComponent<HelpShiftManager>("api-secret", "floe.example", "app-1");
    }

    std::shared_ptr<sdk::RecordingSupportDesk> desk = std::make_shared<sdk::RecordingSupportDesk>();
    engine::Ref<engine::GameObject> holder;
};

TEST_F(SupportBridgeTest, InstallsThenSendsMetadataWhateverTheConsent) {
    SetCountry("DE");
    Platform::IsTOSAgreed(false);
    HelpShiftManager* help = Create();
    EXPECT_EQ(HelpShiftManager::Instance(), help);
    ASSERT_EQ(desk->Calls().size(), 2u);
    EXPECT_EQ(desk->Calls()[0], "install api-secret floe.example app-1 enableLogging=YES");
    EXPECT_FALSE(Log().ContainsSubstring("api-secret")) << "the key is never logged";
    ASSERT_EQ(desk->Metadata().size(), 1u);
    const auto values = desk->Metadata()[0];
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"adid", Larkspire::Profile::ADID()}));
    EXPECT_FALSE(values[0].second.empty()) << "the generated id stands in for a missing advertising id";
    EXPECT_EQ(values[1].first, "vid");
    EXPECT_EQ(values[2], (std::pair<std::string, std::string>{"agreed_ad_targeting_time", ""}));
}

TEST_F(SupportBridgeTest, ConsentTimeIsSentOnceAnswered) {
    Platform::IsTargetingAdsAgreed(true);
    Create();
    EXPECT_EQ(desk->Metadata().at(0).at(2).second, Platform::GetTargetingAdsAgreedTime());
    EXPECT_FALSE(desk->Metadata()[0][2].second.empty());
}

TEST_F(SupportBridgeTest, ScreensOpenWithTheRecoverPointSetAndTheReturnReleasesIt) {
    HelpShiftManager* help = Create();
    for (auto [open, call] : {std::pair{&HelpShiftManager::ShowHelp, "show faq"},
                              {&HelpShiftManager::ShowContact, "show contact"}}) {
        SCOPED_TRACE(call);
        (help->*open)();
        EXPECT_EQ(desk->Calls().back(), call);
        EXPECT_EQ(Platform::RecoverPoint(), HelpShiftManager::kRecoverPoint);
        desk->CloseScreen();
        EXPECT_EQ(Platform::RecoverPoint(), "");
    }
}

// The mark as the screen found it when it opened.
class MarkSeeingDesk : public sdk::RecordingSupportDesk {
  public:
    void ShowFAQs(Closed closed) override {
        markAtOpen = Platform::RecoverPoint();
        RecordingSupportDesk::ShowFAQs(std::move(closed));
    }
    std::string markAtOpen = "unseen";
};

TEST_F(SupportBridgeTest, ATripToTheFaqAndBackRaisesNoResume) {
    auto seeing = std::make_shared<MarkSeeingDesk>();
    sdk::SupportDesk::Install(seeing);
    Platform::Init();  // the holder with the app context, which sees the pause and the return
    Frames(30);        // the start-up's own store answer comes and goes
    HelpShiftManager* help = Create();
    int resumes = 0;
    auto resumed = Platform::OnEnterFromApplicationPause().Subscribe([&resumes] { ++resumes; });
    help->ShowHelp();
    EXPECT_EQ(seeing->markAtOpen, HelpShiftManager::kRecoverPoint);
    Engine().SendApplicationPause(true);
    Frames(30);
    Engine().SendApplicationPause(false);
    seeing->CloseScreen();
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(Platform::RecoverPoint(), "");
    // A later genuine return is a resume again.
    Engine().SendApplicationPause(true);
    Engine().SendApplicationPause(false);
    EXPECT_EQ(resumes, 1);
}

TEST_F(SupportBridgeTest, APushTokenBeforeTheInstanceIsLostAndLaterOnesAreRegisteredOnce) {
    HelpShiftManager::BeforeSceneLoad();
    HelpShiftManager::BeforeSceneLoad();  // subscribed once
    FirebaseInitializer::OnFIRTokenReceived("PushMessaging", "early");
    Create();
    FirebaseInitializer::OnFIRTokenReceived("PushMessaging", "late");
    std::vector<std::string> tokens;
    for (const std::string& call : desk->Calls())
        if (call.rfind("token ", 0) == 0) tokens.push_back(call);
    EXPECT_EQ(tokens, (std::vector<std::string>{"token late"}));
}

}  // namespace
