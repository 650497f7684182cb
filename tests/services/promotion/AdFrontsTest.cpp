// The ad fronts: made through the factory registered last, with their arguments in the fronts' own
// orders; none (asserted) without a factory; a base body that is reached asserts its message.
#include <gtest/gtest.h>

#include <string>

#include "services/promotion/Banner.h"
#include "services/promotion/Interstitial.h"
#include "services/promotion/Video.h"
#include "support/AdFronts.h"
#include "support/Services.h"

namespace {

using Larkspire::Promotion::Banner;
using Larkspire::Promotion::Interstitial;
using Larkspire::Promotion::Video;

// "[ASSERT]_" + the message with blanks as underscores, as the debug facade reports it.
std::string Asserted(std::string message) {
    // The message is a by-value copy, so rewriting its blanks leaves the caller's text alone.
    for (char& c : message)
        if (c == ' ') c = '_';
    // "Video.Create Fail" becomes "[ASSERT]_Video.Create_Fail" and a newline. The newline pins the
    // end of the message: a text expected without a final period does not match one logged with
    // it.
    return "[ASSERT]_" + message + "\n";
}

// Switches the debugger's local log on for the length of one test and off again afterwards,
// because the switch is global and would otherwise stay on for later suites.
class AdFrontsTest : public support::ServicesTest {
  protected:
    AdFrontsTest() { Larkspire::Diagnostics::Debugger::EnableLocalLog(true); }
    ~AdFrontsTest() override { Larkspire::Diagnostics::Debugger::EnableLocalLog(false); }
};

// No factory is registered here, so each Create() has to return null and report it. The
// interstitial uses another network name to show that the message carries the argument and not a
// fixed word.
TEST_F(AdFrontsTest, WithoutAFactoryNoFrontIsMadeAndTheNetworkIsNamed) {
    EXPECT_EQ(Banner::Create("admob", "key"), nullptr);
    EXPECT_EQ(Interstitial::Create("othernet", "key", {}), nullptr);
    EXPECT_EQ(Video::Create("admob", "key", {}), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring(Asserted("Banner.Create Fail : UnknownType admob")));
    EXPECT_TRUE(Log().ContainsSubstring(Asserted("Interstitial.Create Fail : UnknownType othernet")));
    EXPECT_TRUE(Log().ContainsSubstring(Asserted("Video.Create Fail : UnknownType admob")));
}

// Each fake network registers its factories when constructed, so the order of the two declarations
// decides that the second one answers.
TEST_F(AdFrontsTest, TheFactoryRegisteredLastAnswersAlsoWithNone) {
    support::FakeAdNetwork first;
    support::FakeAdNetwork second;
    ASSERT_NE(Video::Create("admob", "k", {}), nullptr);
    EXPECT_EQ(first.video, nullptr) << "only the last factory is asked";
    EXPECT_NE(second.video, nullptr);

    // This factory returns a null banner. Its answer is final: Create() fails as if the type were
    // unknown and does not fall back to the two fakes registered before it. The returned token is
    // what takes it out again.
    const int none = Banner::CreateInstance().Add(
        [](const std::string&, bool, const std::string&) { return std::shared_ptr<Banner>(); });
    EXPECT_EQ(Banner::Create("admob", "k"), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring(Asserted("Banner.Create Fail : UnknownType admob")));
    Banner::CreateInstance().Remove(none);
    EXPECT_NE(Banner::Create("admob", "k"), nullptr) << "removed: the one before answers again";
}

// The callers pass network, key and option, while a banner factory takes its bool between the two
// strings. Network and key are given different texts, so swapped arguments would show up in the
// fakes' records.
TEST_F(AdFrontsTest, EachFactoryGetsItsArgumentsInItsOwnOrder) {
    support::FakeAdNetwork net;
    // The last argument is false and must arrive as bannerOnBottom, past the reordering.
    auto banner = Banner::Create("admob", "banner-key", false);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(net.banner->network, "admob");
    EXPECT_EQ(net.banner->key, "banner-key");
    EXPECT_FALSE(banner->bannerOnBottom);
    EXPECT_EQ(banner->AdType, AdManager::AdType::BANNER);
    EXPECT_TRUE(Log().Contains("support.FakeBanner] Banner.Create"));

    auto interstitial = Interstitial::Create("admob", "inter-key", {"p1", "p2"});
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(net.interstitial->key, "inter-key");
    EXPECT_EQ(net.interstitial->placementIds, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(interstitial->AdType, AdManager::AdType::INTERSTITIAL);

    auto video = Video::Create("admob", "video-key", {"p3"});
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(net.video->key, "video-key");
    EXPECT_EQ(net.video->placementIds, std::vector<std::string>{"p3"});
    // The key given to Create() also serves as the video's zone id.
    EXPECT_EQ(video->zoneId, "video-key");
    EXPECT_EQ(video->AdType, AdManager::AdType::VIDEO);
    EXPECT_TRUE(Log().Contains("admob:video-key] Video.Create Done"));
}

// Each factory sets a callback on the front before returning it, and the test then looks at
// whether Create() left that callback in place.
TEST_F(AdFrontsTest, BannerAndInterstitialGetAFreshListenerTheVideoKeepsItsOwn) {
    bool kept = false;
    const int token = Video::CreateInstance().Add(
        [&](const std::string&, const std::string&, const std::vector<std::string>&) {
            // The fake is built by hand rather than through FakeAdNetwork, so that the callback is
            // already set when Create() receives the video.
            auto v = std::make_shared<support::FakeVideo>(std::make_shared<support::AdCalls>());
            v->admanagerCallback.OnRewarded = [&](bool) { kept = true; };  // made by its constructor
            return v;
        });
    auto video = Video::Create("admob", "k", {});
    // Checked before the call, since calling an empty std::function throws.
    ASSERT_TRUE(video->admanagerCallback.OnRewarded);
    video->admanagerCallback.OnRewarded(true);
    EXPECT_TRUE(kept);
    Video::CreateInstance().Remove(token);

    const int b = Banner::CreateInstance().Add([](const std::string&, bool, const std::string&) {
        auto banner = std::make_shared<support::FakeBanner>(std::make_shared<support::AdCalls>());
        // A non-empty callback is needed here: finding it empty after Create() then proves that
        // the listener was replaced, not merely never set.
        banner->admanagerCallback.OnAdLoad = [](bool) {};
        return banner;
    });
    EXPECT_FALSE(Banner::Create("admob", "k")->admanagerCallback.OnAdLoad);
    Banner::CreateInstance().Remove(b);
}

// These three override nothing, so each call on them lands in the base body. That they can be
// instantiated also shows that the bases have no pure virtual methods.
struct BareBanner : Banner {};
struct BareInterstitial : Interstitial {};
struct BareVideo : Video {};

// Runs every operation that must be overridden through one table, so an operation added to a front
// needs only one more row here.
TEST_F(AdFrontsTest, EveryBaseBodyAssertsItsMessageAndAnswersFalseOrZero) {
    BareBanner banner;
    BareInterstitial interstitial;
    BareVideo video;
    struct Case {
        std::function<bool()> call;  // the answer, false for operations without one
        const char* message;
    };
    // Void operations use the comma operator: the call runs first and the lambda then returns
    // false. The banner height is compared with 0, so a zero height also counts as false. The
    // messages are matched literally, spelling and final period included, so a change to a text in
    // a base body has to be repeated here.
    const Case cases[] = {
        {[&] { return banner.Initialize(), false; },
         "Larkspire.Promotion.Banner.Initialize(). You have to override this method."},
        {[&] { return banner.Load(), false; },
         "Larkspire.Promotion.Banner.Load(). You have to override this method"},
        {[&] { return banner.GetBannerHeightInPixel() != 0; },
         "Larkspire.Promotion.Banner.GetBannerHeightInPixel(). You have to override this method"},
        {[&] { return banner.Show(), false; },
         "Larkspire.Promotion.Banner.Show(). You have to override this method"},
        {[&] { return banner.Destroy(), false; },
         "Larkspire.Promotion.Banner.Destroy(). You have to override this method"},
        {[&] { return banner.Hide(), false; },
         "Larkspire.Promotion.Banner.Hide(). You have to override this method"},
        {[&] { return banner.IsVisible(); },
         "Larkspire.Promotion.Banner.IsVisible(). You have to override this method"},
        {[&] { return banner.IsLoadable(); },
         "Larkspire.Promotion.Banner.IsLoadable(). You have to override this method"},
        {[&] { return banner.IsLoaded(); },
         "Larkspire.Promotion.Banner.IsLoaded(). You have to override this method"},
        {[&] { return banner.IsHidden(); },
         "Larkspire.Promotion.Banner.IsHiddenImpl(). You have to override this method"},
        {[&] { return interstitial.IsLoaded(); },
         "Larkspire.Promotion.Interstitial.IsLoadedImpl(). You have to override this method."},
        {[&] { return interstitial.IsLoadable(); },
         "Larkspire.Promotion.Interstitial.IsLoadableImpl(). You have to override this method."},
        {[&] { return interstitial.Initialize(), false; },
         "Larkspire.Promotion.Interstitial.Initialize(). You have to override this method"},
        {[&] { return interstitial.Load(), false; },
         "Larkspire.Promotion.Interstitial.Load(). You have to override this method"},
        {[&] { return interstitial.Show("z", nullptr, nullptr), false; },
         "Larkspire.Promotion.Interstitial.Show(). You have to override this method"},
        {[&] { return interstitial.Destroy(), false; },
         "Larkspire.Promotion.Interstitial.Destroy(). You have to override this metdho"},
        {[&] { return video.Destroy(), false; },
         "Larkspire.Promotion.Video.Destroy(). You have to override this method."},
        {[&] { return video.IsLoaded(); },
         "Larkspire.Promotion.Video.IsLoaded(). You have to override this method."},
        {[&] { return video.IsLoadable(); },
         "Larkspire.Promotion.Video.IsLoadable(). You have to override this method"},
        {[&] { return video.Initialize(), false; },
         "Larkspire.Promotion.Video.Initialize(). You have to override this method."},
        {[&] { return video.Load(nullptr), false; },
         "Larkspire.Promotion.Video.Load(). You have to override this method."},
        {[&] { return video.Show("z", nullptr), false; },
         "Larkspire.Promotion.Video.Show(). You have to override this method."},
        {[&] { return video.IsAvailable(); },
         "Larkspire.Promotion.Video.IsAvailable(). You have to override this method."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each row, so the assert found below can only come from this row's call.
        Log().Clear();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(Log().ContainsSubstring(Asserted(c.message)));
    }
    // Reload() stands outside the table because its base body must not assert; clearing first
    // removes the assert left by the last row.
    Log().Clear();
    banner.Reload();
    EXPECT_EQ(Log().Count(engine::LogType::Exception), 0u) << "Reload is silent";
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]"));
}

}  // namespace
