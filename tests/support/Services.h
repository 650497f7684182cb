#pragma once
// A fixture for the game's core services: a test engine on a fixed clock with the log captured, a
// temp data folder, an in-memory preferences store, the service locator filled, a recording crash
// reporter, recording analytics and game-analytics services behind a gateway past its start-up,
// the consent gate open (device country "KR"), the consent flow skipped as a headless run skips
// it, the platform's start-up registrations made, a store context with the shipped catalogue (so
// a loaded current wallet) and every process-wide service state back at its start.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/StartupHooks.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "metagame/IAPHelper.h"
#include "metagame/Tillbox.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "platform/consent/LSConsent.h"
#include "platform/Module.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/PlatformStartup.h"
#include "platform/Profile.h"
#include "platform/TraceListener.h"
#include "platform/ZeltHelper.h"
#include "platform/ZeltLight.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/crash/CrashReports.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"
#include "sdk/social/Social.h"
#include "sdk/store/PurchasingService.h"
#include "services/AdManager.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace support {

class ServicesTest : public ::testing::Test {
  protected:
    ServicesTest() {
        engine::DataFolder::SetPath(dir.Path() / "data");
        engine::Preferences::Install(nullptr);
        engine::MainThreadQueue::Clear();
        engine::StartupHooks::Reset();
        Larkspire::NativeInterface::Configure(Larkspire::NativeInterface::Settings{});
        Larkspire::Profile::Reset();
        Larkspire::Diagnostics::TraceListener::Reset();
        Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
            std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
        FirebaseInitializer::SetFinishedCheckFirebase(true);
        FirebaseInitializer::SetCheckAndFixedFirebase(true);
        sdk::CrashReports::Install(crash);
        sdk::Analytics::Install(analyticsService);
        sdk::GameAnalyticsSdk::Install(gameAnalyticsService);
        FirebaseAnalyticsHelper::Reset();
        FirebaseAnalyticsHelper::SetDoneReserve(true);  // as in a running game
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        ResetWalletAndStore();
        ResetPlatform();
        // What the game registers before its first scene: the event-log factories, the holder
        // template, the analytics start-up listener.
        Larkspire::PlatformStartup::BeforeSceneLoad();
        MakeStoreContext();
        env.log.Clear();  // the first start's "Error loading wallet_inventory"
    }
    ~ServicesTest() override {
        DropStoreContext();
        ResetWalletAndStore();
        ResetPlatform();
        Larkspire::Diagnostics::TraceListener::Reset();
        sdk::CrashReports::Install(nullptr);
        FirebaseAnalyticsHelper::Reset();
        sdk::Analytics::Install(nullptr);
        sdk::GameAnalyticsSdk::Install(nullptr);
        Larkspire::NativeInterface::Configure(std::nullopt);
        Larkspire::Profile::Reset();
        engine::MainThreadQueue::Clear();
        engine::StartupHooks::Reset();
        engine::Preferences::Install(nullptr);
        engine::DataFolder::Reset();
    }

    // The device's country, for the consent gate ("DE" needs consent, "KR" does not).
    void SetCountry(const std::string& code) {
        Larkspire::NativeInterface::Settings s;
        s.countryCode = code;
        Larkspire::NativeInterface::Configure(s);
    }

    // A store context as the platform's holder carries it: it makes and loads the current wallet
    // from the preferences installed now. A second one takes over from the first.
    // A catalogue of the test's own instead of the shipped one, when given.
    void MakeStoreContext(const std::optional<engine::json::Json>& catalogue = std::nullopt) {
        DropStoreContext();
        auto holder = engine::GameObject::Create("TillboxContext");
        holder->AddComponent<TillboxContext>(catalogue ? *catalogue
                                                       : engine::Resources::LoadSettings(TillboxContext::kSettingsName))
            ->prepareStoreOnStart = false;
        storeContext = holder;
    }
    // No store context and no current wallet.
    void DropStoreContext() {
        if (engine::GameObject* holder = storeContext.get_if()) engine::GameObject::DestroyImmediate(holder);
        storeContext = {};
        Larkspire::Wallet::Reset();
    }

    // The wallet and the store context, back at their start.
    static void ResetWalletAndStore() {
        Larkspire::Wallet::Reset();
        Larkspire::Store::Tillbox::Reset();
        Larkspire::Store::IAPHelper::Reset();
        sdk::PurchasingService::Install(nullptr);
        AdManager::Reset();
        LSConsent::Reset();
        LSConsent::SetAsking(false);  // headless, as the game runs without --consent
        sdk::Social::Install(nullptr);
    }

    // The platform's process-wide state: no holder, no loggers, no recover point.
    static void ResetPlatform() {
        Larkspire::Platform::Reset();
        Larkspire::Module::Reset();
        ZeltHelper::Reset();
        ZeltLight::Reset();
    }

    // What the analytics service received: each event as ["name",["value of v1","value of v2",...]],
    // all of them or those of one name.
    std::vector<std::string> AnalyticsEvents(const std::string& name = {}) const {
        std::vector<std::string> out;
        for (const auto& call : analyticsService->Calls("event")) {
            if (!name.empty() && call.name != name) continue;
            nlohmann::json values = nlohmann::json::array();
            for (const auto& [key, value] : call.params) values.push_back(value);
            out.push_back(nlohmann::json::array({call.name, values}).dump());
        }
        return out;
    }
    // The user properties the service received, "key=value".
    std::vector<std::string> UserProperties() const {
        std::vector<std::string> out;
        for (const auto& call : analyticsService->Calls("user_property")) out.push_back(call.name + "=" + call.value);
        return out;
    }

    engine::Engine& Engine() { return env.engine; }
    engine::LogCapture& Log() { return env.log; }
    void Frames(int n = 1) { env.Frames(n); }

    engine::Ref<engine::GameObject> storeContext;
    TempDir dir{"floe-services"};
    std::shared_ptr<sdk::RecordingCrashReporter> crash = std::make_shared<sdk::RecordingCrashReporter>();
    std::shared_ptr<sdk::RecordingAnalytics> analyticsService = std::make_shared<sdk::RecordingAnalytics>();
    std::shared_ptr<sdk::RecordingGameAnalytics> gameAnalyticsService =
        std::make_shared<sdk::RecordingGameAnalytics>();
    floe_test::TestEngine env;
};

}  // namespace support
