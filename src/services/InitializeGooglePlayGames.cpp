/*
 * Prepares multiplayer at start-up by making sure a room service is installed and one user-level
 * subscription is held. The two steps are guarded separately, so either can be skipped while the
 * other still runs.
 */
#include "services/InitializeGooglePlayGames.h"

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/StartupHooks.h"
#include "platform/Profile.h"
#include "platform/TaskManager.h"
#include "sdk/gameservices/TcpRoom.h"

namespace Larkspire::MultiPlayer {
namespace {

engine::Subscription& UserLevelSubscription() {
    static engine::Subscription subscription;
    return subscription;
}

}  // namespace

void InitializeGooglePlayGames::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "InitializeGooglePlayGames",
                                   Initialize);
}

void InitializeGooglePlayGames::Initialize() {
    // A room service installed earlier is kept, and the desktop one is then not built.
    if (!sdk::RoomService::IsInstalled())
        sdk::RoomService::Install(std::make_shared<sdk::TcpRoom>(
            sdk::TcpRoom::LoadSettings(),
            [](std::function<void()> call) { TaskManager::ExecuteOnMainThread(std::move(call)); }));
    if (UserLevelSubscription().Active()) return;
    // The handler is empty; holding the subscription is what Subscribed reports.
    UserLevelSubscription() = Larkspire::Profile::OnCompleteSetUserLv().Subscribe([] {});
}

bool InitializeGooglePlayGames::Subscribed() {
    return UserLevelSubscription().Active();
}

void InitializeGooglePlayGames::Reset() {
    // The installed room service stays in place.
    UserLevelSubscription().Reset();
}

}  // namespace Larkspire::MultiPlayer
