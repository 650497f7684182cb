#pragma once
// The game-services SDK's real-time two-player room: a quick game with one opponent, the room's
// participants, reliable messages to the others, leaving. The listener hears the room on the main
// thread. The desktop's room is TCP on 127.0.0.1 (TcpRoom); tests join rooms through a RoomHub.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct Participant {
    std::string id;
    std::string displayName;
    bool operator==(const Participant&) const = default;
};

class RoomListener {
  public:
    virtual ~RoomListener() = default;
    virtual void OnRoomSetupProgress(float percent) = 0;
    virtual void OnRoomConnected(bool success) = 0;
    virtual void OnLeftRoom() = 0;
    virtual void OnParticipantLeft(const Participant& participant) = 0;
    virtual void OnPeersConnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnPeersDisconnected(const std::vector<std::string>& participantIds) = 0;
    virtual void OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                           const std::vector<uint8_t>& data) = 0;
};

class RoomService {
  public:
    virtual ~RoomService() = default;

    // Asks for a room with minOpponents..maxOpponents opponents playing variant. The listener is
    // held weakly: a listener gone by then hears nothing.
    virtual void CreateQuickGame(uint32_t minOpponents, uint32_t maxOpponents, uint32_t variant,
                                 std::weak_ptr<RoomListener> listener) = 0;
    virtual bool IsRoomConnected() const = 0;
    // Leaves the current room (or the pending request); the listener then hears OnLeftRoom.
    virtual void LeaveRoom() = 0;
    // The room's connected participants in the room's order, this side included.
    virtual std::vector<Participant> GetConnectedParticipants() const = 0;
    // This side's participant id; empty outside a room.
    virtual std::string GetSelf() const = 0;
    // Sends data reliably to every other participant of the connected room.
    virtual void SendMessageToAllReliable(const std::vector<uint8_t>& data) = 0;

    // The installed room service; a TcpRoom from the settings when none is installed.
    static std::shared_ptr<RoomService> DefaultInstance();
    static void Install(std::shared_ptr<RoomService> service);
    static bool IsInstalled();
};

}  // namespace sdk
