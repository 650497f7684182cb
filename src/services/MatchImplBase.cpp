/*
 * Drives a match from open through ready, play, finish and rematch. Local calls and received
 * packets work on the same state and users in the MatchContext. A transport supplies OpenImpl,
 * SendInternalImpl and CloseImpl, and reports back through OnOpenInternal and OnRecvBytes or
 * OnRecvInternal. Ready and rematch need word from both sides, so whichever comes second, the
 * local call or the peer's packet, completes the step. One-shot callbacks are taken out of their
 * fields before they run, and the generation count stops work deferred by an earlier match.
 */
#include "services/MatchImplBase.h"

#include "engine/core/Log.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "services/MatchContext.h"
#include "services/PacketCodec.h"

namespace Larkspire::MultiPlayer {
namespace {

using Larkspire::Diagnostics::Debugger;
using STATE = MatchImplBase::STATE;

// A moved-from std::function has an unspecified value, so the field is set to null explicitly.
// Emptying it before the call means the callback cannot run twice and may store a successor in the
// same field.
template <typename F>
F Take(F& f) {
    F out = std::move(f);
    f = nullptr;
    return out;
}

}  // namespace

const char* MatchImplBase::StateName(STATE state) {
    switch (state) {
        case STATE::NONE:
            return "NONE";
        case STATE::OPEN:
            return "OPEN";
        case STATE::OPENED:
            return "OPENED";
        case STATE::READY:
            return "READY";
        case STATE::PLAY:
            return "PLAY";
        case STATE::FIN:
            return "FIN";
        case STATE::REMATCH:
            return "REMATCH";
    }
    return "?";
}

// The context is not owned and must outlive this transport.
MatchImplBase::MatchImplBase(MatchContext* context)
    : context_(context ? context : &MatchContext::Default()) {}

STATE MatchImplBase::State() const {
    return context_->state;
}

bool MatchImplBase::IsOpen() const {
    return State() >= STATE::OPENED;
}

void MatchImplBase::SetState(STATE state) {
    engine::Log::Info(std::string("Match101.Set state called : ") + StateName(context_->state) + "->" +
                      StateName(state));
    context_->state = state;
}

// The weak pointer keeps a waiting call from holding the transport alive, and the lock holds it
// while the call runs, so a captured this stays valid. A call made at generation 3 does nothing
// once Close has moved it to 4. The transport must be owned by a shared_ptr, or the lock fails and
// the call is skipped.
std::function<void()> MatchImplBase::Deferred(std::function<void()> call) {
    return [weak = weak_from_this(), generation = context_->generation, call = std::move(call)] {
        auto self = weak.lock();
        if (!self || self->context_->generation != generation) return;
        call();
    };
}

void MatchImplBase::Open(int gameVariant, OpenCallback callback) {
    const STATE state = State();
    Debugger::Assert(state == STATE::NONE, std::string("Match101.Open state:") + StateName(state));
    Debugger::Assert(static_cast<bool>(callback), "Match101.Open callback is null");
    // The refusal is not wrapped in Deferred: it must reach its caller even if the match under way
    // closes before the next frame.
    if (state != STATE::NONE) {
        // A second open would replace the pending one's callback and room: refused, and the
        // refusal comes through the callback, never within the call.
        TaskManager::DoNextFrame(
            [callback = std::move(callback)] { Platform::SafeCallback(callback, false); });
        return;
    }
    PacketCodec::Seal();
    ++context_->generation;
    // Callback and state are in place before OpenImpl, because OnOpenInternal needs both if the
    // transport reports from within it. The transport gets a copy; this field is the one that is
    // answered.
    openCallback = std::move(callback);
    SetState(STATE::OPEN);
    OpenImpl(gameVariant, openCallback);
}

void MatchImplBase::OnOpenInternal(bool success) {
    const STATE state = State();
    Debugger::Assert(state == STATE::OPEN, std::string("Match101.OnOpenInternal state: ") + StateName(state));
    Debugger::Assert(static_cast<bool>(openCallback), "MatchImplBase.OnOpenInternal : openCallback is null");
    // Only a pending open is answered: a late report after a close or a second report finds
    // another state.
    if (state != STATE::OPEN) return;
    // The state moves before the callback runs, so the callback may call Ready after a success or
    // Open after a failure.
    SetState(success ? STATE::OPENED : STATE::NONE);
    Platform::SafeCallback(Take(openCallback), success);
}

// Sends this side's ready message and waits for the opponent's, unless it is already here. Another
// call while still in READY sends again and replaces the stored callback.
void MatchImplBase::Ready(Payload userData, Payload pkt, ReadyCallback callback) {
    const STATE state = State();
    Debugger::Assert(state >= STATE::OPENED, std::string("Match101.Ready state:") + StateName(state));
    Debugger::Log(std::string("Match101.Ready called ") + StateName(state));
    MatchContext& ctx = *context_;
    // Ready belongs between the open (or a rematch) and the game.
    if ((state != STATE::OPENED && state != STATE::READY) || !ctx.Me || !ctx.Opponent) {
        Debugger::Assert(false, "Match101.Ready refused");
        return;
    }
    // Copied, because the packet below takes the original by move.
    ctx.Me->userData = userData;
    ctx.Me->ready = true;
    SendInternal(PACKET::READY, Payload::Ready(ReadyPacket{std::move(userData), std::move(pkt)}));
    SetState(STATE::READY);
    readyCallback = std::move(callback);
    // Set by OnRecvInternal when the opponent's READY came first, with its message kept in
    // opponentReadyMessage. The state then passes from OPENED through READY to PLAY within this
    // one call.
    if (ctx.Opponent->ready) {
        Debugger::Assert(static_cast<bool>(readyCallback), "Match101.Ready readyCallback is null");
        SetState(STATE::PLAY);
        // The opponent was first: the caller hears it in the next frame, not inside Ready.
        TaskManager::DoNextFrame(Deferred([this] {
            Platform::SafeCallback(Take(readyCallback), context_->Opponent, opponentReadyMessage);
        }));
    }
}

// There is no state check on this side; a receiver that is not in PLAY drops the message in
// OnRecvInternal.
void MatchImplBase::Send(const Payload& msg) {
    SendInternal(PACKET::PLAY, msg);
}

void MatchImplBase::SendInternal(PACKET cmd, const Payload& msg) {
    Debugger::Log("Match101.Send : cmd(" + std::to_string(static_cast<int>(cmd)) + "), msg type" +
                  msg.TypeName());
    SendInternalImpl(cmd, msg);
}

// Ends the game by role. A non-master sends REQFIN; the master's OnRecvInternal then calls this
// method with the same payload, which sends FIN back and brings both sides to FIN.
void MatchImplBase::Fin(const Payload& pkt) {
    const STATE state = State();
    Debugger::Assert(state == STATE::PLAY,
                     std::string("Match101.Fin state is not PLAY : ") + StateName(state));
    if (state != STATE::PLAY) return;
    const bool master = context_->isMaster;
    Debugger::Log(std::string("Match101.Fin isMaster(") + (master ? "True" : "False") + "), pkt(" +
                  pkt.TypeName() + ")");
    if (master) {
        // FIN goes out before the local finish, since an OnFin handler may call ReMatch at once.
        // Its REMATCH packet would be dropped by a peer still in PLAY.
        SendInternal(PACKET::FIN, pkt);
        FinInternal(pkt);
    } else {
        // The master ends the game; this side stays in PLAY until its FIN comes.
        SendInternal(PACKET::REQFIN, pkt);
    }
}

void MatchImplBase::FinInternal(const Payload& msg) {
    const STATE state = State();
    Debugger::Assert(state == STATE::PLAY,
                     std::string("Match101.FinInternal state is not PLAY : ") + StateName(state));
    if (state != STATE::PLAY) return;
    // Set before OnFin runs, because ReMatch accepts nothing but FIN.
    SetState(STATE::FIN);
    Platform::SafeCallback(OnFin, msg);
}

void MatchImplBase::ReMatch(bool answer, RematchCallback callback) {
    const STATE state = State();
    Debugger::Assert(state == STATE::FIN, std::string("Match101.ReMatch state:") + StateName(state));
    Debugger::Log(std::string("Match101.ReMatch , state ") + StateName(state));
    MatchContext& ctx = *context_;
    if (state != STATE::FIN || !ctx.Me || !ctx.Opponent) {
        // Deferred here, so a Close before the next frame cancels this answer.
        TaskManager::DoNextFrame(
            Deferred([callback = std::move(callback)] { Platform::SafeCallback(callback, false); }));
        return;
    }
    // Leaving FIN makes a second ReMatch call a refused one.
    SetState(STATE::REMATCH);
    // A no is stored as 2, because 0 means that no answer has been given.
    ctx.Me->rematchAnswer = answer ? 1 : 2;
    rematchCallback = std::move(callback);
    SendInternal(PACKET::REMATCH, Payload::Int(ctx.Me->rematchAnswer));
    // The opponent answered while this side was still in FIN, so the callback runs inside this
    // call.
    if (ctx.Opponent->rematchAnswer == 1 || ctx.Opponent->rematchAnswer == 2) SettleRematch();
}

void MatchImplBase::SettleRematch() {
    MatchContext& ctx = *context_;
    // Worked out before InitUser sets both answers back to 0. Answers 1 and 1 give true; 1 and 2
    // give false.
    const bool result = ctx.Me->rematchAnswer == 1 && ctx.Opponent->rematchAnswer == 1;
    // The match returns to OPENED after a no as well; ending it is left to the caller. State and
    // flags are reset before the callback, so it may call Ready directly.
    SetState(STATE::OPENED);
    ctx.InitUser();
    Platform::SafeCallback(Take(rematchCallback), result);
}

void MatchImplBase::Close(bool opponent) {
    const STATE state = State();
    Debugger::Log(std::string("Match101.Close called ") + StateName(state));
    if (state == STATE::NONE) return;
    // State and generation change before any callback runs, so a nested Close returns at once and
    // deferred calls are dead.
    context_->state = STATE::NONE;
    ++context_->generation;
    // A pending open is answered with false, while waiting ready and rematch callbacks are
    // discarded without a call.
    auto open = Take(openCallback);
    readyCallback = nullptr;
    rematchCallback = nullptr;
    Platform::SafeCallback(open, false);
    // The room goes first, so an OnClose handler may open the next match at once.
    CloseImpl(opponent);
    Platform::SafeCallback(OnClose, opponent);
}

// Logs and changes nothing; being void, it lets a handler drop a packet and leave in one
// statement.
void MatchImplBase::Drop(PACKET cmd, const std::string& why) {
    Debugger::LogWarning("Match101.OnRecvInternal dropped " + PacketName(cmd) + " : " + why + " (state " +
                         StateName(State()) + ")");
}

void MatchImplBase::OnRecvBytes(const std::vector<uint8_t>& bytes) {
    std::string why;
    auto packet = PacketCodec::Decode(bytes, &why);
    if (!packet) {
        Debugger::LogWarning("Match101.OnRecvInternal dropped an unreadable packet of " +
                             std::to_string(bytes.size()) + " bytes : " + why);
        return;
    }
    OnRecvInternal(packet->cmd, packet->payload);
}

void MatchImplBase::OnRecvInternal(PACKET cmd, const Payload& msg) {
    Debugger::Log("Match101.OnRecvInternal : " + PacketName(cmd));
    MatchContext& ctx = *context_;
    const STATE state = State();
    switch (cmd) {
        case PACKET::READY: {
            const ReadyPacket* ready = msg.AsReady();
            if (!ready) return Drop(cmd, "OnRealTimeMessageReceived.packet is null:" + msg.TypeName());
            if (!ctx.Me) return Drop(cmd, "OnRealTimeMessageReceived.PACKET.READY me null");
            if (!ctx.Opponent) return Drop(cmd, "OnRealTimeMessageReceived.PACKET.READY opponent null");
            if (state != STATE::OPENED && state != STATE::READY)
                return Drop(cmd,
                            std::string("OnRealTimeMessageReceived opened nor ready ") + StateName(state));
            // Recorded even if this side has not called Ready yet: the state stays OPENED, and the
            // later Ready finds the flag.
            ctx.Opponent->ready = true;
            ctx.Opponent->userData = ready->userData;
            opponentReadyMessage = ready->message;
            if (ctx.Me->ready) {
                Debugger::Assert(static_cast<bool>(readyCallback),
                                 "OnRealTimeMessageReceived.readycallback is null");
                SetState(STATE::PLAY);
                Platform::SafeCallback(Take(readyCallback), ctx.Opponent, opponentReadyMessage);
            }
            return;
        }
        case PACKET::PLAY:
            if (state != STATE::PLAY) return Drop(cmd, "a play message outside PLAY");
            // OnRecv is not taken out like the one-shot callbacks, as it serves every message of
            // the game.
            Platform::SafeCallback(OnRecv, msg);
            return;
        case PACKET::FIN:
            // Only the master ends the game: a FIN at the master would let the peer dictate its result.
            if (ctx.isMaster) return Drop(cmd, "a FIN at the master");
            if (state != STATE::PLAY) return Drop(cmd, "a FIN outside PLAY");
            FinInternal(msg);
            return;
        case PACKET::REQFIN:
            if (!ctx.isMaster) return Drop(cmd, "a REQFIN at the non-master");
            // A request can cross with the master's own FIN on the way. The master is then past
            // PLAY, and a second FIN is not sent.
            if (state != STATE::PLAY) {
                Debugger::LogWarning(
                    std::string("Match101.OnRealTimeMessageReceived : packet.reqfin dupplicated") +
                    StateName(state));
                return;
            }
            Fin(msg);
            return;
        case PACKET::REMATCH: {
            const int32_t* answer = msg.AsInt();
            // FIN is allowed because the opponent may answer first; its answer then waits for this
            // side's ReMatch.
            if (state != STATE::FIN && state != STATE::REMATCH)
                return Drop(cmd, "a rematch answer outside FIN or REMATCH");
            // A 0 has to be refused: stored, it would read as no answer yet.
            if (!answer || (*answer != 1 && *answer != 2))
                return Drop(cmd, "MatchImplBase.OnRecv[Packet.REMATCH] Recieve message must 1 or 2,msg is" +
                                     (answer ? std::to_string(*answer) : msg.TypeName()));
            if (!ctx.Me || !ctx.Opponent) return Drop(cmd, "no users");
            ctx.Opponent->rematchAnswer = *answer;
            if (ctx.Me->rematchAnswer == 1 || ctx.Me->rematchAnswer == 2) SettleRematch();
            return;
        }
    }
    // Each known command returns above, so this is reached by a value outside the enumerators.
    Drop(cmd, "Match101.OnReceive Unknown command : " + std::to_string(static_cast<int>(cmd)));
}

std::optional<std::vector<uint8_t>> MatchImplBase::ObjectToByteArray(PACKET cmd, const Payload& obj) {
    std::string why;
    auto bytes = PacketCodec::Encode(cmd, obj, &why);
    // Logged here, so senders need do no more than stop on an empty result.
    if (!bytes) Debugger::LogError("Match101.ObjectToByteArray : " + PacketName(cmd) + " not sent : " + why);
    return bytes;
}

// An offset of 1 skips the command byte that ObjectToByteArray puts first.
std::optional<Payload> MatchImplBase::ByteArrayToObject(const std::vector<uint8_t>& bytes, size_t offset) {
    return PacketCodec::DecodePayload(bytes, offset);
}

// These three defaults merely assert. The base can be constructed alone, but an Open through it
// stays in OPEN, as nothing reports back.
void MatchImplBase::OpenImpl(int, OpenCallback) {
    Debugger::Assert(false, "MatchImplBase.OpenImpl called");
}
void MatchImplBase::CloseImpl(bool) {
    Debugger::Assert(false, "MatchImplBase.CloseImpl called");
}
void MatchImplBase::SendInternalImpl(PACKET, const Payload&) {
    Debugger::Assert(false, "MatchImplBase.SendInternalImpl called");
}

}  // namespace Larkspire::MultiPlayer
