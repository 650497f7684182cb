#pragma once
// What the platform sets up before the first scene loads: the two event-log factories, the
// holder template "ModuleContext" (the app context, the event-log component and the store context) and the
// analytics back end's start-up listener.
namespace Larkspire {

class PlatformStartup {
  public:
    static void RegisterStartupHooks();
    // The hook itself (tests call it directly).
    static void BeforeSceneLoad();
    // The holder template: one object with PlatformContext (fields from
    // assets/settings/PlatformContext.json), ZeltHelper and TillboxContext (the store catalogue
    // assets/settings/TillboxContext.json, which makes and loads the wallet), in that order.
    static void RegisterModuleContextTemplate();
};

}  // namespace Larkspire
