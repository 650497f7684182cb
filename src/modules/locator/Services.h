/*
 * Defines the abstract interfaces that tie the locator together. DependencyCollector stores one
 * implementation of each, the facades call it through the virtual methods, and the classes in
 * Resolvers.h implement it for the game. Another implementation can be put in a slot without
 * changing the callers. A changed signature has to be followed in the matching resolver and, for
 * callers to benefit, in the facade. Beyond the standard library, only engine types appear in the
 * signatures.
 */
#pragma once
// The twelve services that the general modules (pool, sound, screen frameworks, consent, tools)
// reach through the service locator, so that they never depend on the platform, store and
// advertising modules built on top of them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {
// A forward declaration is enough, since IDebugger only takes a pointer to it; this spares the
// users of this header the component's full definition.
class Component;
}

namespace OrvModule::DependencyResolver {

class IAdManager {
  public:
    // Virtual, here and in the interfaces below, so that deleting an implementation through its
    // interface pointer runs the right destructor.
    virtual ~IAdManager() = default;
    virtual bool IsPossibleToShowInterstitial(const std::string& zone, bool isEnter) = 0;
    // No default for onClose at this level: defaults on virtual methods follow the static type of
    // the pointer, not the object. The function may arrive empty.
    virtual void ShowInterstitial(const std::string& zone, bool isEnter,
                                  std::function<void(bool)> onClose) = 0;
    virtual int GetBannerHeightInPixel() = 0;
    virtual bool Running() = 0;
};

class IAotSafe {
  public:
    virtual ~IAotSafe() = default;
    virtual void ForEach(const std::vector<engine::Value>& enumerable,
                         const std::function<void(const engine::Value&)>& action) = 0;
};

class ILSPlatform {
  public:
    virtual ~ILSPlatform() = default;
    virtual std::string appID() = 0;
};

class IDebugger {
  public:
    virtual ~IDebugger() = default;
    // Both overloads are pure, so an implementation has to supply the two of them; overriding just
    // one leaves the class abstract.
    virtual void Assert(bool condition) = 0;
    virtual void Assert(bool condition, const std::string& message) = 0;
    virtual void AssertInspector(engine::Component* component) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void LogWarning(const std::string& message) = 0;
    virtual void LogError(const std::string& message) = 0;
};

class IZeltHelper {
  public:
    virtual ~IZeltHelper() = default;
    virtual void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) = 0;
};

class INativeInterface {
  public:
    virtual ~INativeInterface() = default;
    virtual bool IsMusicPlaying() = 0;
    virtual std::string GetCurrentLocaleID() = 0;
    virtual std::string GetBundleVersion() = 0;
    virtual std::string GetBundleIdentifier() = 0;
    virtual bool IsTablet() = 0;
};

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    virtual bool IsTOSAgreed() = 0;
    // The setter shares its name with the getter above, and an implementation must override both.
    virtual void IsTOSAgreed(bool value) = 0;
    virtual bool IsTargetingAdsAgreed() = 0;
    virtual void IsTargetingAdsAgreed(bool value) = 0;
    virtual bool IsEU() = 0;
    virtual void SetRecoverPoint(const std::string& name) = 0;
    // The callback comes by value, so an implementation can keep it after the call has returned.
    // It may be empty, and negativeButton may be nullopt.
    virtual void SystemAlert(const std::string& title, const std::string& message,
                             const std::string& positiveButton,
                             const std::optional<std::string>& negativeButton,
                             std::function<void(bool)> callback) = 0;
};

class IProfile {
  public:
    virtual ~IProfile() = default;
    virtual std::string ADID() = 0;
};

class ITaskManager {
  public:
    virtual ~ITaskManager() = default;
    // Taking act by value lets an implementation store it until the later frame, when the caller's
    // own copy may be gone.
    virtual void DoNextFrame(std::function<void()> act, int yieldCount) = 0;
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
};

class ITillbox {
  public:
    virtual ~ITillbox() = default;
    virtual bool IsRich() = 0;
};

class IWallet {
  public:
    virtual ~IWallet() = default;
    // An implementation has to accept a call without a place, as the facade passes nullopt by
    // default.
    virtual void Gain(const std::string& inventoryItemId, int count,
                      const std::optional<std::string>& where) = 0;
};

class IContextPoolAdapter {
  public:
    virtual ~IContextPoolAdapter() = default;
    // Pure like the rest, so an implementation with nothing to load or save still has to say so
    // with an empty body.
    virtual void LoadAllContext() = 0;
    virtual void SaveAllContext() = 0;
    virtual void Reset() = 0;
};

}  // namespace OrvModule::DependencyResolver
