#pragma once
// Fills the service locator's twelve slots with the game's resolvers. The loading screen calls it
// first thing; until it exists the game's start-up and every test fixture call it.
namespace OrvModule::DependencyResolver {

class DependencyResolverManager {
  public:
    static void SetDependency();
};

}  // namespace OrvModule::DependencyResolver
