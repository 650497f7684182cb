#pragma once
// The match over the game-services SDK's real-time two-player room (on the desktop the TCP room,
// in tests a RoomHub's). The room's listener calls arrive on the main thread. Messages count only
// when reliable and from the opponent recorded at the open.
#include <memory>
#include <string>
#include <vector>

#include "sdk/gameservices/RoomService.h"
#include "services/MatchImplBase.h"

namespace Larkspire::MultiPlayer::GPGS {

class MatchGPGS101 : public MatchImplBase, public sdk::RoomListener {
  public:
    // room none: the installed room service.
    explicit MatchGPGS101(std::shared_ptr<sdk::RoomService> room = nullptr, MatchContext* context = nullptr);

    const std::shared_ptr<sdk::RoomService>& room() const { return room_; }
    // The opponent's participant id recorded at the open; empty before.
    const std::string& opponentId() const { return opponentId_; }

    void OnRoomSetupProgress(float percent) override;
    void OnRoomConnected(bool success) override;
    void OnLeftRoom() override;
    void OnParticipantLeft(const sdk::Participant& participant) override;
    void OnPeersConnected(const std::vector<std::string>& participantIds) override;
    void OnPeersDisconnected(const std::vector<std::string>& participantIds) override;
    void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                   const std::vector<uint8_t>& data) override;
    // A sign-in continuation that nothing calls.
    void OnAuthenticated(bool success);

  protected:
    void OpenImpl(int gameVariant, OpenCallback callback) override;
    void CloseImpl(bool opponent) override;
    void SendInternalImpl(PACKET cmd, const Payload& msg) override;

  private:
    void CreateQuickGame(int variant);

    std::shared_ptr<sdk::RoomService> room_;
    std::string opponentId_;
    int gameVariant_ = 0;  // the sign-in continuation's variant, which nothing sets
};

}  // namespace Larkspire::MultiPlayer::GPGS
