/*
 * Plays both sides of a match in one process. Opening creates both users and reports success after
 * the delay; each send is encoded, held for the same delay, then decoded and handed to
 * OnRecvInternal. Both waits go through Deferred, so a close in between cancels them.
 */
#include "services/MatchEditor101.h"

#include "engine/core/Log.h"
#include "platform/TaskManager.h"
#include "services/MatchContext.h"
#include "services/PacketCodec.h"

namespace Larkspire::MultiPlayer::Editor {

void MatchEditor101::OpenImpl(int, OpenCallback) {
    engine::Log::Info("MatchEditor101.OpenImpl");
    MatchContext& ctx = context();
    ctx.Me = std::make_shared<MatchUser>();
    ctx.Opponent = std::make_shared<MatchUser>();
    ctx.isMaster = true;
    TaskManager::DoSecondsAfter(Deferred([this] { OnOpenInternal(true); }), kDelaySeconds);
}

// After Ready, its own READY returns as the opponent's and moves the state from READY to PLAY. A
// rematch answer returns the same way: 1 meets 1 and settles as true, 2 meets 2 and settles as
// false.
void MatchEditor101::SendInternalImpl(PACKET cmd, const Payload& msg) {
    engine::Log::Info("MatchEditor101.SendInternalImpl : " + PacketName(cmd));
    // The playback is what a peer would have sent: the same bytes, read back through the codec.
    auto bytes = ObjectToByteArray(cmd, msg);
    if (!bytes) return;
    // The closure owns the bytes, since msg is a reference that may be gone by then.
    TaskManager::DoSecondsAfter(Deferred([this, bytes = std::move(*bytes)] {
                                    auto packet = PacketCodec::Decode(bytes);
                                    if (!packet) return;
                                    MatchContext& ctx = context();
                                    if (packet->cmd == PACKET::READY) {
                                        const ReadyPacket* ready = packet->payload.AsReady();
                                        if (ready && ctx.Me) ctx.Me->userData = ready->userData;
                                        if (ready && ctx.Opponent) ctx.Opponent->userData = ready->userData;
                                    }
                                    // The master's own FIN is not played back.
                                    if (packet->cmd != PACKET::FIN)
                                        OnRecvInternal(packet->cmd, packet->payload);
                                }),
                                kDelaySeconds);
}

// Nothing to release: Close has already raised the generation, which silences pending playbacks.
void MatchEditor101::CloseImpl(bool) {
    engine::Log::Info("MatchEditor101.CloseImpl");
}

}  // namespace Larkspire::MultiPlayer::Editor
