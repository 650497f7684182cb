// The five partners' consent bridges: every consent event, of either type, reaches all five with
// each partner's own form of the agreed flag.
#include "services/GDPRConsentAgree.h"

#include <gtest/gtest.h>

#include "services/AdMobFixture.h"

namespace {

using Larkspire::Platform;

// Holds the consent handlers subscribed for the life of each test and removes them afterwards, so
// they don't carry over into the next one. A consent change raised through Platform must reach the
// recording network as five calls in partner order, and the recorder is cleared before each change
// so that whole lists can be compared.
class GDPRConsentAgreeTest : public admob_test::AdMobTest {
  protected:
    GDPRConsentAgreeTest() { Larkspire::Promotion::SubscribeGDPRConsentAgree(); }
    ~GDPRConsentAgreeTest() override { Larkspire::Promotion::UnsubscribeGDPRConsentAgree(); }
};

TEST_F(GDPRConsentAgreeTest, EitherConsentTypeReachesAllFivePartners) {
    struct Case {
        Platform::CONSENT type;
        bool agreed;
        std::vector<std::string> calls;
    };
    // Partner 2 takes the flag inverted, because it is told to restrict: agreed true becomes
    // false. Partner 5 takes a number, 1 for agreed and 2 for refused.
    const Case cases[] = {
        {Platform::CONSENT::TOS_Agreed, true,
         {"partner 1 SetHasUserConsent true", "partner 2 SetRestrictDataCollection false", "partner 3 SetConsent true",
          "partner 4 SetPrivacyConsentMetadata true", "partner 5 UpdateConsentStatus 1 1.0.0"}},
        {Platform::CONSENT::Targeting_Ads_Agreed, false,
         {"partner 1 SetHasUserConsent false", "partner 2 SetRestrictDataCollection true",
          "partner 3 SetConsent false", "partner 4 SetPrivacyConsentMetadata false",
          "partner 5 UpdateConsentStatus 2 1.0.0"}},
    };
    for (const Case& c : cases) {
        network->ClearRecords();
        Platform::SetConsentAgree(c.type, c.agreed);
        EXPECT_EQ(network->Calls(), c.calls);
    }
    // Subscribing twice keeps one handler each.
    Larkspire::Promotion::SubscribeGDPRConsentAgree();
    // Were the second subscription to add handlers, one consent would give ten calls, not five.
    network->ClearRecords();
    Platform::IsTOSAgreed(true);
    EXPECT_EQ(network->Calls().size(), 5u);
}

}  // namespace
