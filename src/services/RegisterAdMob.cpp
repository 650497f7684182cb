/*
 * Adds this module's factories to the banner, interstitial, video and mediation-helper registries
 * and subscribes the consent bridges. The tokens that Add returns are kept in one static Tokens,
 * which UnregisterAdMob needs to take out the same factories again.
 */
#include "services/RegisterAdMob.h"

#include <memory>

#include "services/AdManager.h"
#include "services/AdMobBannerImpl.h"
#include "services/AdMobInterstitialImpl.h"
#include "services/AdMobMediationHelper.h"
#include "services/AdMobVideoImpl.h"
#include "services/GDPRConsentAgree.h"

namespace Larkspire::Promotion {
namespace {

struct Tokens {
    int banner = 0, interstitial = 0, video = 0, helper = 0;
};

Tokens& Registered() {
    static Tokens tokens;
    return tokens;
}

}  // namespace

void RegisterAdMob() {
    Tokens& t = Registered();
    // The video token stands for the whole set: non-zero means registered, so a second call adds
    // nothing. This relies on Add giving a non-zero token.
    if (t.video) return;
    // The factories make our fronts for every network name and keep the name.
    t.banner = Banner::CreateInstance().Add([](const std::string& network, bool bannerOnBottom, const std::string& key) {
        // The order changes here: the factory gets the position before the key, the constructor
        // takes it last.
        return std::make_shared<AdMobBannerImpl>(network, key, bannerOnBottom);
    });
    t.interstitial = Interstitial::CreateInstance().Add(
        [](const std::string& /*network*/, const std::string& key, const std::vector<std::string>& placementIds) {
            // Unlike the other two fronts, this one is not given the network name.
            return std::make_shared<AdMobInterstitialImpl>(key, placementIds);
        });
    t.video = Video::CreateInstance().Add(
        [](const std::string& network, const std::string& key, const std::vector<std::string>& placementIds) {
            return std::make_shared<AdMobVideoImpl>(network, key, placementIds);
        });
    t.helper = AdManager::CreateMediationHelper().Add([] { return std::make_shared<AdMobMediationHelper>(); });
    SubscribeGDPRConsentAgree();
}

void UnregisterAdMob() {
    Tokens& t = Registered();
    if (!t.video) return;
    Banner::CreateInstance().Remove(t.banner);
    Interstitial::CreateInstance().Remove(t.interstitial);
    Video::CreateInstance().Remove(t.video);
    AdManager::CreateMediationHelper().Remove(t.helper);
    // Zero tokens let RegisterAdMob run again and turn a second UnregisterAdMob into a no-op.
    t = {};
    UnsubscribeGDPRConsentAgree();
}

}  // namespace Larkspire::Promotion
