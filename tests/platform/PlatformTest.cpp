#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/storage/Preferences.h"
#include "support/Services.h"

namespace {

using Larkspire::Platform;

class PlatformTest : public support::ServicesTest {};

TEST_F(PlatformTest, ConsentCountriesMatchExactly) {
    EXPECT_TRUE(Platform::IsEU("BR"));
    EXPECT_FALSE(Platform::IsEU("br"));
    EXPECT_TRUE(Platform::IsEU("DE"));
    EXPECT_FALSE(Platform::IsEU("US"));
    EXPECT_FALSE(Platform::IsEU(""));
    EXPECT_FALSE(Platform::IsNeedTargetingAdsAgree());  // the device's own: "KR"
    SetCountry("HR");
    EXPECT_TRUE(Platform::IsNeedTargetingAdsAgree());
}

TEST_F(PlatformTest, ConsentWritesStoreAndAnnounceEveryTime) {
    std::vector<std::pair<Platform::CONSENT, bool>> events;
    auto sub = Platform::OnChangeConsentAgree().Subscribe(
        [&](Platform::CONSENT type, bool agreed) { events.emplace_back(type, agreed); });
    EXPECT_FALSE(Platform::IsTOSAgreed());
    Platform::IsTOSAgreed(true);
    Platform::IsTOSAgreed(true);
    Platform::IsTargetingAdsAgreed(false);
    EXPECT_TRUE(Platform::IsTOSAgreed());
    EXPECT_FALSE(Platform::IsTargetingAdsAgreed());
    EXPECT_EQ(engine::Preferences::GetString("Targeting_Ads_Agreed"), "no");
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), std::make_pair(Platform::CONSENT::Targeting_Ads_Agreed, false));
    EXPECT_TRUE(Log().Contains(engine::LogType::Log,
                               "Larkspire.GDPR.Promotion.GDPRAgreeAdvertisement::GDPRAgree : True"));
}

}  // namespace
