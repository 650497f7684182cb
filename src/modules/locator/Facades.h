/*
 * Declares the static classes that callers use instead of holding service pointers themselves.
 * Their methods mirror the interfaces in Services.h, and the bodies in Facades.cpp look the slot
 * up on each call. The default arguments are declared here and not on the interfaces, so code that
 * calls an interface directly has to pass them all. Several names, such as AdManager and
 * TaskManager, also exist as global classes; inside this namespace the plain name means the facade
 * and a leading :: the global one.
 */
#pragma once
// Static facades over the locator's slots: each operation checks that its slot was filled and
// forwards the call. Used before DependencyResolverManager::SetDependency, a facade logs
// "MUST INITIALIZE DEPENDENCY RESOLVER!!!" and throws NotInitialised, which the exception boundary
// of the calling hook or routine catches.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "modules/locator/Services.h"

namespace OrvModule::DependencyResolver {

// Derives from std::runtime_error, so a handler for std::exception catches it too; the slot's name
// is in what().
class NotInitialised : public std::runtime_error {
  public:
    explicit NotInitialised(const std::string& slot)
        : std::runtime_error("the service locator's " + slot + " slot is not filled") {}
};

class AdManager {
  public:
    static bool IsPossibleToShowInterstitial(const std::string& zone, bool isEnter);
    // Leaving out onClose passes an empty function, which an implementation must test before
    // calling.
    static void ShowInterstitial(const std::string& zone, bool isEnter,
                                 std::function<void(bool)> onClose = {});
    static int GetBannerHeightInPixel();
    static bool Running();
};

class AotSafe {
  public:
    static void ForEach(const std::vector<engine::Value>& enumerable,
                        const std::function<void(const engine::Value&)>& action);
};

class LSPlatform {
  public:
    static std::string appID();
};

class Debugger {
  public:
    static void Assert(bool condition);
    static void Assert(bool condition, const std::string& message);
    static void AssertInspector(engine::Component* component);
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
};

class ZeltHelper {
  public:
    // Leaving out ps sends the event with an empty list.
    static void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps = {});
};

class NativeInterface {
  public:
    static bool IsMusicPlaying();
    static std::string GetCurrentLocaleID();
    static std::string GetBundleVersion();
    static std::string GetBundleIdentifier();
    static bool IsTablet();
};

class Platform {
  public:
    enum class CONSENT { TOS_Agreed = 0, Targeting_Ads_Agreed = 1 };

    static bool IsTOSAgreed();
    // Same name as the getter: IsTOSAgreed() reads, IsTOSAgreed(true) writes.
    static void IsTOSAgreed(bool value);
    static bool IsTargetingAdsAgreed();
    static void IsTargetingAdsAgreed(bool value);
    static bool IsEU();
    static void SetRecoverPoint(const std::string& name);
    // Leaving out negativeButton passes nullopt, not an empty string, and leaving out callback
    // passes an empty function.
    static void SystemAlert(const std::string& title, const std::string& message,
                            const std::string& positiveButton,
                            const std::optional<std::string>& negativeButton = std::nullopt,
                            std::function<void(bool)> callback = {});
};

class Profile {
  public:
    static std::string ADID();
};

class TaskManager {
  public:
    // DoNextFrame(act) is the same as DoNextFrame(act, 1).
    static void DoNextFrame(std::function<void()> act, int yieldCount = 1);
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
};

class Tillbox {
  public:
    static bool IsRich();
};

class Wallet {
  public:
    // nullopt means that no place was given, which stays distinct from an empty string all the way
    // to the wallet.
    static void Gain(const std::string& inventoryItemId, int count,
                     const std::optional<std::string>& where = std::nullopt);
};

// Checked like the others: nothing calls it, and an unfilled slot must fail loudly, not crash.
class ContextPoolAdapter {
  public:
    static void LoadAllContext();
    static void SaveAllContext();
    static void Reset();
};

}  // namespace OrvModule::DependencyResolver
