#pragma once
// The game-services module's start-up hook: before the first scene it installs the desktop room
// (its listener calls handed to the main thread by the task manager) and subscribes its handler
// to the profile's user-level event, which does nothing yet.
namespace Larkspire::MultiPlayer {

class InitializeGooglePlayGames {
  public:
    static void RegisterStartupHooks();
    // The hook itself (tests call it directly); a second call changes nothing.
    static void Initialize();
    static bool Subscribed();
    // Drops the subscription (tests).
    static void Reset();
};

}  // namespace Larkspire::MultiPlayer
