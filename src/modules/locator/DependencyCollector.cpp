/*
 * Keeps one shared_ptr per service in a single static Slots object and offers a getter and a
 * setter for each. The facades read through the getters, while start-up fills the whole set with
 * SetDependency, so that call has to come before a facade is used. A slot that was not filled
 * comes back as a null pointer; this code hands it on without comment and leaves the check to the
 * facades. The accessors are generated by a macro, so a new service needs a field, a macro line, a
 * declaration in the header and a parameter in SetDependency.
 */
#include "modules/locator/DependencyCollector.h"

#include <utility>

namespace OrvModule::DependencyResolver {
namespace {

// A default-constructed shared_ptr is null, and that null is what marks a slot as unfilled.
struct Slots {
    std::shared_ptr<IAdManager> adManager;
    std::shared_ptr<IAotSafe> aotSafe;
    std::shared_ptr<ILSPlatform> lsPlatform;
    std::shared_ptr<IDebugger> debugger;
    std::shared_ptr<IZeltHelper> zeltHelper;
    std::shared_ptr<INativeInterface> nativeInterface;
    std::shared_ptr<IPlatform> platform;
    std::shared_ptr<IProfile> profile;
    std::shared_ptr<ITaskManager> taskManager;
    std::shared_ptr<ITillbox> tillbox;
    std::shared_ptr<IWallet> wallet;
    std::shared_ptr<IContextPoolAdapter> contextPoolAdapter;
};

// The function-local static is built on the first call, so the locator works even when another
// static initialiser uses it early. The language makes that construction happen once; the slots
// themselves have no lock, so fill them before other threads read.
Slots& State() {
    static Slots slots;
    return slots;
}

}  // namespace

// Generates two overloads told apart by their argument. The getter returns a copy, so its holder
// shares ownership. The setter moves the new pointer in and drops the slot's share of the old one;
// passing a null pointer empties the slot again.
#define FLOE_LOCATOR_SLOT_DEF(Interface, Name, field)                  \
    std::shared_ptr<Interface> DependencyCollector::Name() {           \
        return State().field;                                          \
    }                                                                  \
    void DependencyCollector::Name(std::shared_ptr<Interface> value) { \
        State().field = std::move(value);                              \
    }

// Here AdManagerResolver() returns State().adManager and AdManagerResolver(value) replaces it. The
// order of these lines is free, but interface and name must match the header's declaration.
FLOE_LOCATOR_SLOT_DEF(IAdManager, AdManagerResolver, adManager)
FLOE_LOCATOR_SLOT_DEF(IAotSafe, AotSafeResolver, aotSafe)
FLOE_LOCATOR_SLOT_DEF(ILSPlatform, LSPlatformResolver, lsPlatform)
FLOE_LOCATOR_SLOT_DEF(IDebugger, DebuggerResolver, debugger)
FLOE_LOCATOR_SLOT_DEF(IZeltHelper, ZeltHelperResolver, zeltHelper)
FLOE_LOCATOR_SLOT_DEF(INativeInterface, NativeInterfaceResolver, nativeInterface)
FLOE_LOCATOR_SLOT_DEF(IPlatform, PlatformResolver, platform)
FLOE_LOCATOR_SLOT_DEF(IProfile, ProfileResolver, profile)
FLOE_LOCATOR_SLOT_DEF(ITaskManager, TaskManagerResolver, taskManager)
FLOE_LOCATOR_SLOT_DEF(ITillbox, TillboxResolver, tillbox)
FLOE_LOCATOR_SLOT_DEF(IWallet, WalletResolver, wallet)
FLOE_LOCATOR_SLOT_DEF(IContextPoolAdapter, ContextPoolAdapterResolver, contextPoolAdapter)

#undef FLOE_LOCATOR_SLOT_DEF

void DependencyCollector::SetDependency(
    std::shared_ptr<IAdManager> adManagerResolver, std::shared_ptr<IAotSafe> aotSafeResolver,
    std::shared_ptr<ILSPlatform> lsPlatformResolver, std::shared_ptr<IDebugger> debuggerResolver,
    std::shared_ptr<IZeltHelper> zeltHelperResolver,
    std::shared_ptr<INativeInterface> nativeInterfaceResolver, std::shared_ptr<IPlatform> platformResolver,
    std::shared_ptr<IProfile> profileResolver, std::shared_ptr<ITaskManager> taskManagerResolver,
    std::shared_ptr<ITillbox> tillboxResolver, std::shared_ptr<IWallet> walletRevoler,
    std::shared_ptr<IContextPoolAdapter> contextPoolAdapterResolver) {
    // Overwrites the full set, so a second call replaces the services of the first, and a null
    // argument clears its slot.
    auto& s = State();
    s.adManager = std::move(adManagerResolver);
    s.aotSafe = std::move(aotSafeResolver);
    s.lsPlatform = std::move(lsPlatformResolver);
    s.debugger = std::move(debuggerResolver);
    s.zeltHelper = std::move(zeltHelperResolver);
    s.nativeInterface = std::move(nativeInterfaceResolver);
    s.platform = std::move(platformResolver);
    s.profile = std::move(profileResolver);
    s.taskManager = std::move(taskManagerResolver);
    s.tillbox = std::move(tillboxResolver);
    s.wallet = std::move(walletRevoler);
    s.contextPoolAdapter = std::move(contextPoolAdapterResolver);
}

}  // namespace OrvModule::DependencyResolver
