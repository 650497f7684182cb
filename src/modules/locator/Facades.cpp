/*
 * Forwards the static facade calls to whichever service object currently sits in the locator. A
 * call goes from the facade to its slot helper, which fetches the pointer from DependencyCollector
 * and passes it through CheckDependencyResolver, and then on to the virtual method. Nothing is
 * cached between calls, so a service replaced in its slot is used from the next call on. With an
 * empty slot the exception leaves the facade before a service method is reached.
 */
#include "modules/locator/Facades.h"

#include <utility>

#include "engine/core/Log.h"
#include "modules/locator/DependencyCollector.h"

namespace OrvModule::DependencyResolver {
namespace {

// T is deduced from the slot's pointer type, so one check serves the twelve interfaces. The name
// is used only for the exception's text.
template <typename T>
T& CheckDependencyResolver(const std::shared_ptr<T>& slot, const char* name) {
    if (!slot) {
        // Logs through the engine directly rather than through the Debugger facade, which needs a
        // filled slot itself and would end up here again. Logging before the throw leaves a trace
        // even where the exception is swallowed further up.
        engine::Log::Error("MUST INITIALIZE DEPENDENCY RESOLVER!!!");
        throw NotInitialised(name);
    }
    // The pointer passed in is a temporary copy that is gone once the slot helper returns, so from
    // then on the slot's own share keeps the object alive. Do not replace a slot while a call into
    // its service is still running.
    return *slot;
}

// With this slot empty, the exception reads "the service locator's AdManager slot is not filled".
IAdManager& AdManagerSlot() {
    return CheckDependencyResolver(DependencyCollector::AdManagerResolver(), "AdManager");
}
IAotSafe& AotSafeSlot() {
    return CheckDependencyResolver(DependencyCollector::AotSafeResolver(), "AotSafe");
}
ILSPlatform& LSPlatformSlot() {
    return CheckDependencyResolver(DependencyCollector::LSPlatformResolver(), "LSPlatform");
}
IDebugger& DebuggerSlot() {
    return CheckDependencyResolver(DependencyCollector::DebuggerResolver(), "Debugger");
}
IZeltHelper& ZeltHelperSlot() {
    return CheckDependencyResolver(DependencyCollector::ZeltHelperResolver(), "ZeltHelper");
}
INativeInterface& NativeInterfaceSlot() {
    return CheckDependencyResolver(DependencyCollector::NativeInterfaceResolver(), "NativeInterface");
}
IPlatform& PlatformSlot() {
    return CheckDependencyResolver(DependencyCollector::PlatformResolver(), "Platform");
}
IProfile& ProfileSlot() {
    return CheckDependencyResolver(DependencyCollector::ProfileResolver(), "Profile");
}
ITaskManager& TaskManagerSlot() {
    return CheckDependencyResolver(DependencyCollector::TaskManagerResolver(), "TaskManager");
}
ITillbox& TillboxSlot() {
    return CheckDependencyResolver(DependencyCollector::TillboxResolver(), "Tillbox");
}
IWallet& WalletSlot() {
    return CheckDependencyResolver(DependencyCollector::WalletResolver(), "Wallet");
}
IContextPoolAdapter& ContextPoolAdapterSlot() {
    return CheckDependencyResolver(DependencyCollector::ContextPoolAdapterResolver(), "ContextPoolAdapter");
}

}  // namespace

bool AdManager::IsPossibleToShowInterstitial(const std::string& zone, bool isEnter) {
    return AdManagerSlot().IsPossibleToShowInterstitial(zone, isEnter);
}
// The callback is owned by this call: if the slot is empty, the throw destroys onClose without
// running it, so a caller waiting for it has to handle the exception instead.
void AdManager::ShowInterstitial(const std::string& zone, bool isEnter, std::function<void(bool)> onClose) {
    AdManagerSlot().ShowInterstitial(zone, isEnter, std::move(onClose));
}
int AdManager::GetBannerHeightInPixel() {
    return AdManagerSlot().GetBannerHeightInPixel();
}
bool AdManager::Running() {
    return AdManagerSlot().Running();
}

void AotSafe::ForEach(const std::vector<engine::Value>& enumerable,
                      const std::function<void(const engine::Value&)>& action) {
    AotSafeSlot().ForEach(enumerable, action);
}

std::string LSPlatform::appID() {
    return LSPlatformSlot().appID();
}

// The slot is checked before the condition is looked at, so even Assert(true) throws while the
// locator is unfilled.
void Debugger::Assert(bool condition) {
    DebuggerSlot().Assert(condition);
}
void Debugger::Assert(bool condition, const std::string& message) {
    DebuggerSlot().Assert(condition, message);
}
void Debugger::AssertInspector(engine::Component* component) {
    DebuggerSlot().AssertInspector(component);
}
void Debugger::Log(const std::string& message) {
    DebuggerSlot().Log(message);
}
void Debugger::LogWarning(const std::string& message) {
    DebuggerSlot().LogWarning(message);
}
void Debugger::LogError(const std::string& message) {
    DebuggerSlot().LogError(message);
}

void ZeltHelper::logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    ZeltHelperSlot().logEvent(eventName, ps);
}

bool NativeInterface::IsMusicPlaying() {
    return NativeInterfaceSlot().IsMusicPlaying();
}
std::string NativeInterface::GetCurrentLocaleID() {
    return NativeInterfaceSlot().GetCurrentLocaleID();
}
std::string NativeInterface::GetBundleVersion() {
    return NativeInterfaceSlot().GetBundleVersion();
}
std::string NativeInterface::GetBundleIdentifier() {
    return NativeInterfaceSlot().GetBundleIdentifier();
}
bool NativeInterface::IsTablet() {
    return NativeInterfaceSlot().IsTablet();
}

bool Platform::IsTOSAgreed() {
    return PlatformSlot().IsTOSAgreed();
}
// Overload of the getter above: with an argument it sets the value, without one it asks for it.
// Both go to the same service, as do the two overloads for targeting ads.
void Platform::IsTOSAgreed(bool value) {
    PlatformSlot().IsTOSAgreed(value);
}
bool Platform::IsTargetingAdsAgreed() {
    return PlatformSlot().IsTargetingAdsAgreed();
}
void Platform::IsTargetingAdsAgreed(bool value) {
    PlatformSlot().IsTargetingAdsAgreed(value);
}
bool Platform::IsEU() {
    return PlatformSlot().IsEU();
}
void Platform::SetRecoverPoint(const std::string& name) {
    PlatformSlot().SetRecoverPoint(name);
}
void Platform::SystemAlert(const std::string& title, const std::string& message,
                           const std::string& positiveButton,
                           const std::optional<std::string>& negativeButton,
                           std::function<void(bool)> callback) {
    // The negative button is passed on as an optional, so the service can tell a missing button
    // from one with empty text. The callback is moved because this is its last use here.
    PlatformSlot().SystemAlert(title, message, positiveButton, negativeButton, std::move(callback));
}

std::string Profile::ADID() {
    return ProfileSlot().ADID();
}

// Without an explicit yieldCount the header's default of 1 arrives here, and the service receives
// it as an ordinary argument.
void TaskManager::DoNextFrame(std::function<void()> act, int yieldCount) {
    TaskManagerSlot().DoNextFrame(std::move(act), yieldCount);
}
engine::RoutineHandle TaskManager::StartRoutine(engine::Routine routine) {
    // The routine is handed over, so the returned handle is what the caller keeps to refer to it.
    return TaskManagerSlot().StartRoutine(std::move(routine));
}

bool Tillbox::IsRich() {
    return TillboxSlot().IsRich();
}

void Wallet::Gain(const std::string& inventoryItemId, int count, const std::optional<std::string>& where) {
    WalletSlot().Gain(inventoryItemId, count, where);
}

// With the game's own resolver, loading and saving have empty bodies, so these two calls only
// prove that the slot is filled. Reset is the one that reaches the context pool.
void ContextPoolAdapter::LoadAllContext() {
    ContextPoolAdapterSlot().LoadAllContext();
}
void ContextPoolAdapter::SaveAllContext() {
    ContextPoolAdapterSlot().SaveAllContext();
}
void ContextPoolAdapter::Reset() {
    ContextPoolAdapterSlot().Reset();
}

}  // namespace OrvModule::DependencyResolver
