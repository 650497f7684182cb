#pragma once
// The game's resolvers: each forwards its slot to the service, or to the first cut that stands in
// for it until its subsystem is built (event log). The wallet and store slots reach the wallet and
// the store; the ad slot forwards to the ad manager; before it exists, interstitials are refused and
// the banner has no height.
#include "modules/locator/Services.h"

namespace OrvModule::DependencyResolver {

class AdManagerDependencyResolver : public IAdManager {
  public:
    bool IsPossibleToShowInterstitial(const std::string& zone, bool isEnter) override;
    // Without a manager refused: onClose(false) in the next frame, never inside the call.
    void ShowInterstitial(const std::string& zone, bool isEnter, std::function<void(bool)> onClose) override;
    int GetBannerHeightInPixel() override;
    bool Running() override;
};

class AotSafeDependencyResolver : public IAotSafe {
  public:
    void ForEach(const std::vector<engine::Value>& enumerable,
                 const std::function<void(const engine::Value&)>& action) override;
};

// The app context's appID (assets/settings/PlatformContext.json before the context exists).
class LSPlatformDependencyResolver : public ILSPlatform {
  public:
    std::string appID() override;
};

class DebuggerDependencyResolver : public IDebugger {
  public:
    void Assert(bool condition) override;
    void Assert(bool condition, const std::string& message) override;
    void AssertInspector(engine::Component* component) override;
    void Log(const std::string& message) override;
    void LogWarning(const std::string& message) override;
    void LogError(const std::string& message) override;
};

class ZeltHelperDependencyResolver : public IZeltHelper {
  public:
    void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) override;
};

class NativeInterfaceDependencyResolver : public INativeInterface {
  public:
    bool IsMusicPlaying() override;
    std::string GetCurrentLocaleID() override;
    std::string GetBundleVersion() override;
    std::string GetBundleIdentifier() override;
    bool IsTablet() override;
};

class PlatformDependencyResolver : public IPlatform {
  public:
    bool IsTOSAgreed() override;
    void IsTOSAgreed(bool value) override;
    bool IsTargetingAdsAgreed() override;
    void IsTargetingAdsAgreed(bool value) override;
    bool IsEU() override;
    void SetRecoverPoint(const std::string& name) override;
    void SystemAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                     const std::optional<std::string>& negativeButton,
                     std::function<void(bool)> callback) override;
};

class ProfileDependencyResolver : public IProfile {
  public:
    std::string ADID() override;
};

class TaskManagerDependencyResolver : public ITaskManager {
  public:
    void DoNextFrame(std::function<void()> act, int yieldCount) override;
    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
};

class TillboxDependencyResolver : public ITillbox {
  public:
    bool IsRich() override;
};

// The wallet's gain by item id, with unit price 0.
class WalletDependencyResolver : public IWallet {
  public:
    void Gain(const std::string& inventoryItemId, int count,
              const std::optional<std::string>& where) override;
};

// The data layer offers only a reset of its context pool; loading and saving every context have no
// service behind them.
class ContextPoolAdapterDependencyResolver : public IContextPoolAdapter {
  public:
    void LoadAllContext() override {}
    void SaveAllContext() override {}
    void Reset() override;
};

}  // namespace OrvModule::DependencyResolver
