/*
 * Checks that the dependency-resolver facades throw NotInitialised while the collector's slots are
 * empty, and that they reach the services behind them once the slots are filled. The fixture base
 * has filled the slots by the time a test body runs, so a test of the refusal must empty them
 * itself before its first facade call. The other tests compare a facade's answer with the service,
 * the preferences or the log behind it. Work that a facade puts off shows only after frames have
 * been stepped.
 */
#include "modules/locator/Facades.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "leveldata/ContextPool.h"
#include "metagame/Wallet.h"
#include "modules/locator/DependencyCollector.h"
#include "platform/Profile.h"
#include "support/Services.h"

namespace {

namespace DR = OrvModule::DependencyResolver;
using engine::LogType;

class FacadesTest : public support::ServicesTest {
  protected:
    // Passes null for all twelve slots at once, one for each entry of kFacadeCalls. A new slot
    // needs a further null here and a further entry in the table, or its refusal goes untested.
    static void ClearSlots() {
        DR::DependencyCollector::SetDependency(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr);
    }
};

// One call per facade, every one of them checked (the context-pool facade too).
const std::vector<std::pair<const char*, std::function<void()>>> kFacadeCalls = {
    {"AdManager", [] { DR::AdManager::Running(); }},
    {"AotSafe", [] { DR::AotSafe::ForEach({}, [](const engine::Value&) {}); }},
    {"LSPlatform", [] { DR::LSPlatform::appID(); }},
    {"Debugger", [] { DR::Debugger::Assert(false, "never reported"); }},
    {"ZeltHelper", [] { DR::ZeltHelper::logEvent("e"); }},
    {"NativeInterface", [] { DR::NativeInterface::IsMusicPlaying(); }},
    {"Platform", [] { DR::Platform::IsEU(); }},
    {"Profile", [] { DR::Profile::ADID(); }},
    {"TaskManager", [] { DR::TaskManager::DoNextFrame([] {}); }},
    {"Tillbox", [] { DR::Tillbox::IsRich(); }},
    {"Wallet", [] { DR::Wallet::Gain("coin", 1); }},
    {"ContextPoolAdapter", [] { DR::ContextPoolAdapter::Reset(); }},
};

TEST_F(FacadesTest, EveryFacadeRefusesBeforeTheSlotsAreFilled) {
    ClearSlots();
    for (auto& [name, call] : kFacadeCalls) {
        // The log is emptied for each facade, so the message found below must come from this call
        // and not from an earlier one.
        Log().Clear();
        EXPECT_THROW(call(), DR::NotInitialised) << name;
        EXPECT_TRUE(Log().Contains(LogType::Error, "MUST INITIALIZE DEPENDENCY RESOLVER!!!")) << name;
    }
    EXPECT_EQ(Log().Count(LogType::Exception), 0u);  // the assertion never ran
}

TEST_F(FacadesTest, TheRefusalAbandonsOnlyTheCallingHook) {
    struct EarlyCaller : engine::Component {
        int updates = 0;
        void Update() override {
            // Counted before the call that throws, so a frame whose Update is abandoned still
            // shows in the total.
            ++updates;
            DR::Debugger::Assert(false, "too early");
        }
    };
    ClearSlots();
    auto* caller = engine::GameObject::Create("caller")->AddComponent<EarlyCaller>();
    // Each frame's exception is caught outside Update and logged, which gives two updates and two
    // exception entries for two frames.
    Frames(2);
    EXPECT_EQ(caller->updates, 2);  // the object lives on and keeps being called
    EXPECT_EQ(Log().Count(LogType::Exception), 2u);
    EXPECT_FALSE(Log().ContainsSubstring("[ASSERT]_too_early"));
}

TEST_F(FacadesTest, FilledSlotsReachTheServices) {
    // Assert reports when its condition is false, and the logged text has underscores for spaces:
    // "a b" becomes "a_b".
    DR::Debugger::Assert(false, "a b");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_a_b\n"));
    EXPECT_EQ(DR::Profile::ADID(), Larkspire::Profile::ADID());
    EXPECT_EQ(DR::NativeInterface::GetCurrentLocaleID(), "KR");
    EXPECT_EQ(DR::NativeInterface::GetBundleIdentifier(), "com.larkspire.unknown");
    EXPECT_EQ(DR::NativeInterface::GetBundleVersion(), "1.0");
    EXPECT_FALSE(DR::NativeInterface::IsMusicPlaying());
    EXPECT_FALSE(DR::NativeInterface::IsTablet());
    EXPECT_FALSE(DR::Tillbox::IsRich());

    int ran = 0;
    DR::TaskManager::DoNextFrame([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Frames();
    EXPECT_EQ(ran, 1);
}

TEST_F(FacadesTest, AdvertisingStandInRefusesOnALaterFrame) {
    EXPECT_FALSE(DR::AdManager::IsPossibleToShowInterstitial("resume", true));
    EXPECT_FALSE(DR::AdManager::Running());
    EXPECT_EQ(DR::AdManager::GetBannerHeightInPixel(), 0);
    // Collects every answer, so the final comparison also proves that the callback came exactly
    // once.
    std::vector<bool> closed;
    DR::AdManager::ShowInterstitial("resume", true, [&](bool shown) { closed.push_back(shown); });
    EXPECT_TRUE(closed.empty());  // refusals never arrive inside the call
    Frames();
    EXPECT_EQ(closed, std::vector<bool>{false});
}

TEST_F(FacadesTest, PlatformAnswersForTheDevicesOwnCountry) {
    EXPECT_FALSE(DR::Platform::IsEU());
    SetCountry("DE");
    EXPECT_TRUE(DR::Platform::IsEU());
    // With an argument the call stores the answer, without one it reads it back. The stored form
    // is the string "yes", not a boolean.
    DR::Platform::IsTOSAgreed(true);
    EXPECT_TRUE(DR::Platform::IsTOSAgreed());
    EXPECT_EQ(engine::Preferences::GetString("TOS_Agreed"), "yes");
}

TEST_F(FacadesTest, WalletGainReachesTheWallet) {
    // The gain is measured against the count found here, so the test does not depend on what the
    // wallet starts with.
    const int before = Larkspire::Wallet::GetItemCount("coin");
    DR::Wallet::Gain("coin", 30);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("coin"), before + 30);
    EXPECT_TRUE(Log().Contains(LogType::Log, "wallet.Gain : coin  count:30")) << "no where, unit price 0";
}

TEST_F(FacadesTest, ContextPoolAdapterResetsTheDataLayersPool) {
    // Empties the pool first, so the count of 1 below can come only from holder, which enters the
    // pool by being constructed.
    ContextPool::Reset();
    struct Holder : ContextHolderBase {
        std::optional<std::string> GetKey() const override { return "k"; }
    } holder;
    ASSERT_EQ(ContextPool::Count(), 1u);
    DR::ContextPoolAdapter::Reset();
    EXPECT_EQ(ContextPool::Count(), 0u);
}

}  // namespace
