/*
 * Creates one resolver object for each of the twelve slots and hands them to DependencyCollector,
 * which becomes their owner.
 */
#include "modules/locator/DependencyResolverManager.h"

#include <memory>

#include "modules/locator/DependencyCollector.h"
#include "modules/locator/Resolvers.h"

namespace OrvModule::DependencyResolver {

void DependencyResolverManager::SetDependency() {
    // The arguments follow the parameter order of DependencyCollector::SetDependency; as the
    // interface types differ, a swapped pair does not compile. Calling this again is harmless to
    // state, because the resolvers have no fields of their own.
    DependencyCollector::SetDependency(
        std::make_shared<AdManagerDependencyResolver>(), std::make_shared<AotSafeDependencyResolver>(),
        std::make_shared<LSPlatformDependencyResolver>(), std::make_shared<DebuggerDependencyResolver>(),
        std::make_shared<ZeltHelperDependencyResolver>(),
        std::make_shared<NativeInterfaceDependencyResolver>(), std::make_shared<PlatformDependencyResolver>(),
        std::make_shared<ProfileDependencyResolver>(), std::make_shared<TaskManagerDependencyResolver>(),
        std::make_shared<TillboxDependencyResolver>(), std::make_shared<WalletDependencyResolver>(),
        std::make_shared<ContextPoolAdapterDependencyResolver>());
}

}  // namespace OrvModule::DependencyResolver
