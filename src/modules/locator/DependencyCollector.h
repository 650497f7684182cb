#pragma once
// The service locator: one static slot per service, filled once at start-up by
// DependencyResolverManager::SetDependency and never changed while the game runs.
#include <memory>

#include "modules/locator/Services.h"

namespace OrvModule::DependencyResolver {

#define FLOE_LOCATOR_SLOT(Interface, Name)    \
    static std::shared_ptr<Interface> Name(); \
    static void Name(std::shared_ptr<Interface> value)

class DependencyCollector {
  public:
    // Stores each resolver in its slot, in this order; nothing is checked.
    static void SetDependency(
        std::shared_ptr<IAdManager> adManagerResolver, std::shared_ptr<IAotSafe> aotSafeResolver,
        std::shared_ptr<ILSPlatform> lsPlatformResolver, std::shared_ptr<IDebugger> debuggerResolver,
        std::shared_ptr<IZeltHelper> zeltHelperResolver,
        std::shared_ptr<INativeInterface> nativeInterfaceResolver,
        std::shared_ptr<IPlatform> platformResolver, std::shared_ptr<IProfile> profileResolver,
        std::shared_ptr<ITaskManager> taskManagerResolver, std::shared_ptr<ITillbox> tillboxResolver,
        std::shared_ptr<IWallet> walletRevoler,
        std::shared_ptr<IContextPoolAdapter> contextPoolAdapterResolver);

    FLOE_LOCATOR_SLOT(IAdManager, AdManagerResolver);
    FLOE_LOCATOR_SLOT(IAotSafe, AotSafeResolver);
    FLOE_LOCATOR_SLOT(ILSPlatform, LSPlatformResolver);
    FLOE_LOCATOR_SLOT(IDebugger, DebuggerResolver);
    FLOE_LOCATOR_SLOT(IZeltHelper, ZeltHelperResolver);
    FLOE_LOCATOR_SLOT(INativeInterface, NativeInterfaceResolver);
    FLOE_LOCATOR_SLOT(IPlatform, PlatformResolver);
    FLOE_LOCATOR_SLOT(IProfile, ProfileResolver);
    FLOE_LOCATOR_SLOT(ITaskManager, TaskManagerResolver);
    FLOE_LOCATOR_SLOT(ITillbox, TillboxResolver);
    FLOE_LOCATOR_SLOT(IWallet, WalletResolver);
    FLOE_LOCATOR_SLOT(IContextPoolAdapter, ContextPoolAdapterResolver);
};

#undef FLOE_LOCATOR_SLOT

}  // namespace OrvModule::DependencyResolver
