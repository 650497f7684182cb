/*
 * Connects the locator's interfaces to the game's concrete services. Most methods only pass their
 * arguments on to a static function; the ad and app id resolvers also cope with a service object
 * that does not exist yet. They ask for the instance on each call instead of storing it, so they
 * switch to the real object as soon as it appears. The resolvers hold no fields, and the one value
 * remembered here is the app id read from the settings.
 */
#include "modules/locator/Resolvers.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "leveldata/ContextPool.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "platform/AotSafe.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/PlatformContext.h"
#include "platform/Profile.h"
#include "platform/TaskManager.h"
#include "platform/ZeltHelper.h"
#include "services/AdManager.h"

namespace OrvModule::DependencyResolver {

// The leading :: is needed because this namespace has a facade called AdManager too, and that
// facade would lead straight back to this resolver.
bool AdManagerDependencyResolver::IsPossibleToShowInterstitial(const std::string& zone, bool isEnter) {
    ::AdManager* manager = ::AdManager::Instance();
    // The null test comes first and short-circuits, so without a manager the answer is false and
    // nothing is dereferenced.
    return manager && manager->IsPossibleToShowInterstitial(zone, isEnter);
}

void AdManagerDependencyResolver::ShowInterstitial(const std::string& zone, bool isEnter,
                                                   std::function<void(bool)> onClose) {
    // With a manager present the callback becomes its responsibility, and the return keeps the
    // fallback below from using the moved-from function.
    if (::AdManager* manager = ::AdManager::Instance()) {
        manager->ShowInterstitial(zone, isEnter, std::move(onClose));
        return;
    }
    // The test for an empty function comes before scheduling, since calling an empty std::function
    // throws std::bad_function_call. The callback is moved into the lambda because the parameter
    // is gone by the time the lambda runs. Deferring it also lets the caller finish its own work
    // after ShowInterstitial before the answer arrives.
    if (onClose) ::TaskManager::DoNextFrame([onClose = std::move(onClose)] { onClose(false); });
}

int AdManagerDependencyResolver::GetBannerHeightInPixel() {
    // Asks the class and not an instance, so there is no pointer to test here.
    return ::AdManager::GetBannerHeightInPixel();
}

bool AdManagerDependencyResolver::Running() {
    ::AdManager* manager = ::AdManager::Instance();
    return manager && manager->Running();
}

void AotSafeDependencyResolver::ForEach(const std::vector<engine::Value>& enumerable,
                                        const std::function<void(const engine::Value&)>& action) {
    // ForEach takes the list by pointer; the address of a reference is never null, and the list
    // stays the caller's.
    Larkspire::AotSafe::ForEach<engine::Value>(&enumerable, action);
}

std::string LSPlatformDependencyResolver::appID() {
    // Tested on each call, so the context's value takes over from the remembered one below as soon
    // as the context exists.
    if (const PlatformContext* context = PlatformContext::Instance()) return context->appID;
    // Before the platform's holder exists (the loading screen): the file the context reads.
    static const std::string id = [] {
        // Runs on the first call that finds no context, and its result is kept for later ones,
        // even if it is empty. If loading throws, the static stays uninitialised and the next such
        // call tries again.
        auto json = engine::Resources::LoadSettings("PlatformContext");
        auto it = json.find("appID");
        // The order matters: the end iterator must not be dereferenced, and the type test keeps
        // other kinds of value away from get. A missing appID, or one written as the number 42,
        // gives an empty string.
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    }();
    return id;
}

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

// The two Assert overloads stay separate down to the debugger, so an assertion without a message
// is not turned into one with an empty message.
void DebuggerDependencyResolver::Assert(bool condition) {
    LarkspireDebugger::Assert(condition);
}
void DebuggerDependencyResolver::Assert(bool condition, const std::string& message) {
    LarkspireDebugger::Assert(condition, message);
}
void DebuggerDependencyResolver::AssertInspector(engine::Component* component) {
    LarkspireDebugger::AssertInspector(component);
}
void DebuggerDependencyResolver::Log(const std::string& message) {
    LarkspireDebugger::Log(message);
}
void DebuggerDependencyResolver::LogWarning(const std::string& message) {
    LarkspireDebugger::LogWarning(message);
}
void DebuggerDependencyResolver::LogError(const std::string& message) {
    LarkspireDebugger::LogError(message);
}

void ZeltHelperDependencyResolver::logEvent(const std::string& eventName,
                                            const std::vector<engine::Value>& ps) {
    ::ZeltHelper::logEvent(eventName, ps);
}

bool NativeInterfaceDependencyResolver::IsMusicPlaying() {
    return Larkspire::NativeInterface::IsMusicPlaying();
}
std::string NativeInterfaceDependencyResolver::GetCurrentLocaleID() {
    return Larkspire::NativeInterface::GetCurrentLocaleID();
}
std::string NativeInterfaceDependencyResolver::GetBundleVersion() {
    return Larkspire::NativeInterface::GetBundleVersion();
}
std::string NativeInterfaceDependencyResolver::GetBundleIdentifier() {
    return Larkspire::NativeInterface::GetBundleIdentifier();
}
bool NativeInterfaceDependencyResolver::IsTablet() {
    return Larkspire::NativeInterface::IsTablet();
}

bool PlatformDependencyResolver::IsTOSAgreed() {
    return Larkspire::Platform::IsTOSAgreed();
}
void PlatformDependencyResolver::IsTOSAgreed(bool value) {
    Larkspire::Platform::IsTOSAgreed(value);
}
bool PlatformDependencyResolver::IsTargetingAdsAgreed() {
    return Larkspire::Platform::IsTargetingAdsAgreed();
}
void PlatformDependencyResolver::IsTargetingAdsAgreed(bool value) {
    Larkspire::Platform::IsTargetingAdsAgreed(value);
}
bool PlatformDependencyResolver::IsEU() {
    return Larkspire::Platform::IsEU();
}
void PlatformDependencyResolver::SetRecoverPoint(const std::string& name) {
    Larkspire::Platform::SetRecoverPoint(name);
}
void PlatformDependencyResolver::SystemAlert(const std::string& title, const std::string& message,
                                             const std::string& positiveButton,
                                             const std::optional<std::string>& negativeButton,
                                             std::function<void(bool)> callback) {
    // The callback was taken by value, so moving it hands over this call's copy without another
    // one being made.
    Larkspire::Platform::SystemAlert(title, message, positiveButton, negativeButton, std::move(callback));
}

std::string ProfileDependencyResolver::ADID() {
    return Larkspire::Profile::ADID();
}

void TaskManagerDependencyResolver::DoNextFrame(std::function<void()> act, int yieldCount) {
    ::TaskManager::DoNextFrame(std::move(act), yieldCount);
}
engine::RoutineHandle TaskManagerDependencyResolver::StartRoutine(engine::Routine routine) {
    // The service's name for this operation is StartCoroutine; the handle it returns goes back to
    // the caller unchanged.
    return ::TaskManager::StartCoroutine(std::move(routine));
}

void WalletDependencyResolver::Gain(const std::string& inventoryItemId, int count,
                                    const std::optional<std::string>& where) {
    Larkspire::Wallet::Gain(inventoryItemId, count, where);
}

bool TillboxDependencyResolver::IsRich() {
    return Larkspire::Store::Tillbox::IsRich();
}

// The only method of this adapter with a body here; loading and saving are defined empty in the
// header.
void ContextPoolAdapterDependencyResolver::Reset() {
    ContextPool::Reset();
}

}  // namespace OrvModule::DependencyResolver
