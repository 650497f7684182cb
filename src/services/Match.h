/*
 * Gives game code static access to a two-player match by passing each call to the default context.
 * The facade has no data of its own, so users, events, transport and variant are those of that
 * context, and code holding the context directly sees the same match.
 */
#pragma once
// The two-player match as a game calls it: a static facade over the default MatchContext.
// SetActive(transport) comes first; then Open, Ready, Send, Fin, ReMatch and Close.
#include <memory>
#include <string>

#include "services/MatchContext.h"

namespace Larkspire::MultiPlayer {

class Match {
  public:
    using User = MatchUser;

    // The other members go through here, so this is the one place that decides which context the
    // facade serves.
    static MatchContext& Context() { return MatchContext::Default(); }

    // The events come back by reference, so subscribing here attaches to the context's own event,
    // not to a copy.
    static engine::Event<const Payload&>& OnSend() { return Context().OnSend; }
    static engine::Event<const Payload&>& OnRecv() { return Context().OnRecv; }
    static engine::Event<const Payload&>& OnFin() { return Context().OnFin; }
    static engine::Event<bool>& OnClose() { return Context().OnClose; }
    // This is a reference to the context's pointer itself: assigning to it replaces the user for
    // everyone who reads the context.
    static std::shared_ptr<User>& Me() { return Context().Me; }
    static std::shared_ptr<User>& Opponent() { return Context().Opponent; }
    static int gameVariant() { return Context().gameVariant; }
    // Const here, unlike the users, so callers cannot swap the transport through this accessor and
    // go through SetActive instead.
    static const std::shared_ptr<MatchImplBase>& impl() { return Context().impl; }

    static void SetActive(std::shared_ptr<MatchImplBase> transport) {
        Context().SetActive(std::move(transport));
    }
    static std::string TypeName() { return Context().TypeName(); }
    static void Open(int gameVariant, MatchImplBase::OpenCallback callback) {
        Context().Open(gameVariant, std::move(callback));
    }
    static bool IsOpen() { return Context().IsOpen(); }
    static bool IsMaster() { return Context().IsMaster(); }
    // Overload of the getter above: with an argument it sets the role, without one it reads it.
    static void IsMaster(bool master) { Context().IsMaster(master); }
    // Both payloads are taken by value and moved on, so a caller that still needs its own passes a
    // copy.
    static void Ready(Payload userData, Payload pkt, MatchImplBase::ReadyCallback callback) {
        Context().Ready(std::move(userData), std::move(pkt), std::move(callback));
    }
    static void Send(const Payload& msg) { Context().Send(msg); }
    static void Fin(const Payload& pkt) { Context().Fin(pkt); }
    static void ReMatch(bool answer, MatchImplBase::RematchCallback callback) {
        Context().ReMatch(answer, std::move(callback));
    }
    static void Close(bool opponent) { Context().Close(opponent); }
    static void InitUser() { Context().InitUser(); }
    static void FireOnRecv(const Payload& msg) { Context().FireOnRecv(msg); }
    static void FireOnFin(const Payload& msg) { Context().FireOnFin(msg); }
    static void FireOnClose(bool opponent) { Context().FireOnClose(opponent); }
};

}  // namespace Larkspire::MultiPlayer
