#pragma once
// The tests' room service: rooms of one hub, joined through queues that the test pumps. Nothing
// moves until Pump: quick-game requests wait there, and so does every message. The hub can
// reorder, duplicate and drop queued messages, inject bytes from any sender (reliable or not),
// send a side's messages unreliably, disconnect a peer or let it leave, fail room set-ups and
// report participant lists of its own (other than two).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/gameservices/RoomService.h"

namespace sdk {

class RoomHub;

// One participant's side of the hub.
class FakeRoom : public RoomService {
  public:
    FakeRoom(std::shared_ptr<RoomHub> hub, std::string id) : hub_(std::move(hub)), id_(std::move(id)) {}

    void CreateQuickGame(uint32_t minOpponents, uint32_t maxOpponents, uint32_t variant,
                         std::weak_ptr<RoomListener> listener) override;
    bool IsRoomConnected() const override { return connected_; }
    void LeaveRoom() override;
    std::vector<Participant> GetConnectedParticipants() const override;
    std::string GetSelf() const override { return id_; }
    void SendMessageToAllReliable(const std::vector<uint8_t>& data) override;

    const std::string& id() const { return id_; }
    // "CreateQuickGame [1,1,0]", "LeaveRoom", "SendMessageToAllReliable [cmd,size]".
    const std::vector<std::string>& Calls() const { return calls_; }

  private:
    friend class RoomHub;
    std::shared_ptr<RoomHub> hub_;
    std::string id_;
    std::weak_ptr<RoomListener> listener_;
    uint64_t session_ = 0;  // calls queued for an earlier request find another number
    bool waiting_ = false;  // a quick game asked for, not matched yet
    bool connected_ = false;
    std::vector<std::string> calls_;
};

class RoomHub : public std::enable_shared_from_this<RoomHub> {
  public:
    struct Message {
        std::string from;
        std::vector<uint8_t> data;
        bool reliable = true;
    };

    static std::shared_ptr<RoomHub> Create() { return std::shared_ptr<RoomHub>(new RoomHub()); }

    // The room service of one participant; the first two who ask for a quick game are matched,
    // in the order they joined the hub.
    std::shared_ptr<FakeRoom> Join(const std::string& id);

    // Runs what is queued now, in order: room set-ups and leaves, then every side's messages in
    // join order. What the listeners queue meanwhile waits for the next Pump. Answers how many
    // calls it made.
    size_t Pump();
    // Pumps until nothing is queued (at most limit rounds).
    size_t PumpAll(int limit = 100);

    // The messages waiting for one participant, in delivery order; a test may edit it.
    std::deque<Message>& Queue(const std::string& to);
    void Reverse(const std::string& to);
    void Duplicate(const std::string& to, size_t index);
    void Drop(const std::string& to, size_t index);
    // Bytes for `to` as if `from` (a participant or not) had sent them.
    void Inject(const std::string& to, const std::string& from, std::vector<uint8_t> data,
                bool reliable = true);
    // What `from` sends from now on arrives unreliable.
    void SendUnreliably(const std::string& from, bool unreliable = true);

    // The others hear OnPeersDisconnected([id]) at the next pump; id's messages stop.
    void Disconnect(const std::string& id);
    // The others hear OnParticipantLeft at the next pump.
    void ParticipantLeaves(const std::string& id);
    // Room set-ups from now on fail (OnRoomConnected(false)).
    void FailRooms(bool fail = true) { failRooms_ = fail; }
    // Every room reports these participants instead of the matched pair.
    void ReportParticipants(std::optional<std::vector<Participant>> participants) {
        reported_ = std::move(participants);
    }

    std::vector<Participant> Participants() const;

  private:
    friend class FakeRoom;
    RoomHub() = default;
    void Later(std::function<void()> call) { calls_.push_back(std::move(call)); }
    // A listener call for room's current request, at the next pump.
    void Tell(FakeRoom& room, std::function<void(RoomListener&)> call);
    void TryMatch();
    void Send(const std::string& from, const std::vector<uint8_t>& data);
    void Leave(FakeRoom& room);
    FakeRoom* Find(const std::string& id) const;
    static std::shared_ptr<RoomListener> ListenerOf(const FakeRoom& room) { return room.listener_.lock(); }

    std::vector<std::weak_ptr<FakeRoom>> rooms_;
    std::vector<std::string> matched_;
    std::deque<std::function<void()>> calls_;
    std::map<std::string, std::deque<Message>> queues_;
    std::map<std::string, bool> unreliable_;
    std::map<std::string, bool> disconnected_;
    bool failRooms_ = false;
    std::optional<std::vector<Participant>> reported_;
};

}  // namespace sdk
