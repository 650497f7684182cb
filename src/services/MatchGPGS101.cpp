/*
 * Runs the match over a room service, turning the room's listener calls into the base class's
 * open, receive and close steps. Opening starts a quick game, and the answer comes in
 * OnRoomConnected, which creates the users, picks the master and records the opponent's id. After
 * that, messages from that id go on to the base class for decoding. A departure ends in Close,
 * which comes back through CloseImpl to leave the room.
 */
#include "services/MatchGPGS101.h"

#include "engine/core/Log.h"
#include "platform/Debugger.h"
#include "services/MatchContext.h"

namespace Larkspire::MultiPlayer::GPGS {
namespace {

using Larkspire::Diagnostics::Debugger;
using STATE = MatchImplBase::STATE;

std::string Flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace

MatchGPGS101::MatchGPGS101(std::shared_ptr<sdk::RoomService> room, MatchContext* context)
    : MatchImplBase(context), room_(room ? std::move(room) : sdk::RoomService::DefaultInstance()) {}

void MatchGPGS101::CreateQuickGame(int variant) {
    // With no id recorded, incoming messages are dropped until the new room connects.
    opponentId_.clear();
    // shared_from_this gives a MatchImplBase pointer, hence the cast across to the listener base.
    // This object must already be owned by a shared_ptr.
    auto self = std::dynamic_pointer_cast<sdk::RoomListener>(shared_from_this());
    // The variant is unsigned here: without the clamp, -1 would turn into 4294967295.
    room_->CreateQuickGame(1, 1, static_cast<uint32_t>(variant < 0 ? 0 : variant), self);
}

// The callback goes unused because Open has already stored it in openCallback, where
// OnOpenInternal finds it.
void MatchGPGS101::OpenImpl(int gameVariant, OpenCallback) {
    if (room_->IsRoomConnected()) room_->LeaveRoom();
    CreateQuickGame(gameVariant);
}

void MatchGPGS101::OnAuthenticated(bool success) {
    Debugger::Log("MatchGPGS101.OnAuthenticated : " + Flag(success));
    Debugger::Assert(State() == STATE::OPEN,
                     std::string("MatchGPGS101.OnAuthenticated state: ") + StateName(State()));
    if (State() != STATE::OPEN) return;
    if (!success) {
        OnOpenInternal(false);
        return;
    }
    CreateQuickGame(gameVariant_);
}

void MatchGPGS101::OnRoomSetupProgress(float percent) {
    Debugger::Log("MatchGPGS101.OnRoomSetupProgress : " + std::to_string(percent));
}

void MatchGPGS101::OnRoomConnected(bool success) {
    Debugger::Log("MatchGPGS101.OnRoomConnected : " + Flag(success));
    // Checked before the users are made, so a late report cannot replace those of a running match.
    if (State() != STATE::OPEN) return;
    if (!success) {
        OnOpenInternal(false);
        return;
    }
    MatchContext& ctx = context();
    const std::vector<sdk::Participant> participants = room_->GetConnectedParticipants();
    const std::string self = room_->GetSelf();
    // A two-player room with this side in it, or no match: the master flag and the opponent's id
    // come from these two slots.
    std::string refusal;
    // The size test has to come first, as the next branch reads slots 0 and 1.
    if (participants.size() != 2) {
        refusal =
            "MatchGPGS101.OnRoomConencted participant length not 2: " + std::to_string(participants.size());
    } else if (self.empty() || (participants[0].id != self && participants[1].id != self) ||
               participants[0].id == participants[1].id) {
        refusal = "MatchGPGS101.OnRoomConencted any match " + self + "," + participants[0].id + "," +
                  participants[1].id;
    }
    if (!refusal.empty()) {
        Debugger::Assert(false, refusal);
        Debugger::LogWarning(refusal);
        OnOpenInternal(false);
        room_->LeaveRoom();
        return;
    }
    ctx.Me = std::make_shared<MatchUser>();
    ctx.Opponent = std::make_shared<MatchUser>();
    // The first slot is the master. With participants A and B, side A finds itself in slot 0 and
    // leads, while side B does not; this yields one master only if both sides get the list in the
    // same order.
    ctx.isMaster = participants[0].id == self;
    opponentId_ = ctx.isMaster ? participants[1].id : participants[0].id;
    Debugger::Log("MatchGPGS101.OnRoomConencted IsMaster set : " + Flag(ctx.isMaster));
    // Comes last because the open callback may call Ready at once, which needs both users.
    OnOpenInternal(true);
}

void MatchGPGS101::OnLeftRoom() {
    Debugger::Log("MatchGPGS101.OnLeftRoom");
    if (State() != STATE::NONE) Close(false);
}

void MatchGPGS101::OnParticipantLeft(const sdk::Participant& participant) {
    Debugger::Log("MatchGPGS101.OnParticipantLeft : " + participant.displayName);
    // True marks the opponent as the one who left. If OnPeersDisconnected reports the same
    // departure, Close finds NONE and returns.
    Close(true);
}

void MatchGPGS101::OnPeersConnected(const std::vector<std::string>& participantIds) {
    Debugger::Log("MatchGPGS101.OnPeersConnected : " + std::to_string(participantIds.size()));
}

void MatchGPGS101::OnPeersDisconnected(const std::vector<std::string>& participantIds) {
    Debugger::Log("MatchGPGS101.OnPeersDisconnected : " + std::to_string(participantIds.size()));
    Close(true);
}

void MatchGPGS101::SendInternalImpl(PACKET cmd, const Payload& msg) {
    auto bytes = ObjectToByteArray(cmd, msg);
    if (!bytes) return;
    room_->SendMessageToAllReliable(*bytes);
}

void MatchGPGS101::OnRealTimeMessageReceived(bool isReliable, const std::string& senderId,
                                             const std::vector<uint8_t>& data) {
    // The command is the first byte; empty data has none to read.
    const std::string cmd = data.empty() ? std::string("-") : std::to_string(data[0]);
    Debugger::Log("MatchGPGS101.OnRealTimeMessageReceived : cmd(" + cmd + ") isReliable(" + Flag(isReliable) +
                  ") senderId(" + senderId + ") dateLen(" + std::to_string(data.size()) + ")");
    // Only the opponent recorded at the open speaks in this match, and only reliably.
    if (opponentId_.empty() || senderId != opponentId_) {
        Debugger::LogWarning("MatchGPGS101.OnRealTimeMessageReceived dropped : sender " + senderId +
                             " is not the opponent");
        return;
    }
    if (!isReliable) {
        Debugger::LogWarning("MatchGPGS101.OnRealTimeMessageReceived dropped : an unreliable message");
        return;
    }
    OnRecvBytes(data);
}

void MatchGPGS101::CloseImpl(bool) {
    Debugger::Log("MatchGPGS101.CloseImpl called");
    // Cleared before leaving, so a message delivered during the leave is dropped.
    opponentId_.clear();
    room_->LeaveRoom();
}

}  // namespace Larkspire::MultiPlayer::GPGS
