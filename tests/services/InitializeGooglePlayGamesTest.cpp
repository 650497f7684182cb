// The game-services start-up hook: the desktop room installed, one handler on the profile's
// user-level event however often the hook runs.
#include "services/InitializeGooglePlayGames.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "sdk/gameservices/RoomHub.h"
#include "sdk/gameservices/TcpRoom.h"
#include "support/Services.h"

namespace {

using Hook = Larkspire::MultiPlayer::InitializeGooglePlayGames;

// Runs the game-services start-up hook with and without a room already installed, and checks the
// installed room and the listener count. The hook's subscription and the default room are global,
// so the destructor resets both for the next test.
class InitializeGooglePlayGames : public support::ServicesTest {
  protected:
    ~InitializeGooglePlayGames() override {
        Hook::Reset();
        sdk::RoomService::Install(nullptr);
    }
};

TEST_F(InitializeGooglePlayGames, SubscribesOnceAndInstallsTheDesktopRoom) {
    sdk::RoomService::Install(nullptr);
    // The count is compared with its value beforehand, so listeners added elsewhere don't matter.
    // The start-up phase and the direct Initialize call may together add just one.
    const size_t before = Larkspire::Profile::OnCompleteSetUserLv().ListenerCount();
    Hook::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupPhase::BeforeSceneLoad);
    Hook::Initialize();
    EXPECT_TRUE(Hook::Subscribed());
    EXPECT_EQ(Larkspire::Profile::OnCompleteSetUserLv().ListenerCount(), before + 1);
    EXPECT_NE(std::dynamic_pointer_cast<sdk::TcpRoom>(sdk::RoomService::DefaultInstance()), nullptr);
    Larkspire::Profile::OnCompleteSetUserLv().Raise();  // the handler does nothing
}

// A room chosen before start-up must survive: Initialize installs the desktop room only when there
// is none.
TEST_F(InitializeGooglePlayGames, KeepsAnInstalledRoom) {
    auto hub = sdk::RoomHub::Create();
    auto room = hub->Join("host");
    sdk::RoomService::Install(room);
    Hook::Initialize();
    EXPECT_EQ(sdk::RoomService::DefaultInstance(), room);
}

}  // namespace
