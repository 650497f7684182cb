/*
 * Keeps one side's match data and passes each match call on to the active transport, which reads
 * and changes the state, users and generation held here. Events travel the other way: SetActive
 * hooks the transport's three callbacks to the FireOn methods, which raise them for subscribers. A
 * transport has to be set before a call can go anywhere, and SetActive swaps it only while the
 * state is NONE.
 */
#include "services/MatchContext.h"

#include "engine/core/TypeName.h"
#include "platform/Debugger.h"

namespace Larkspire::MultiPlayer {
namespace {

using Larkspire::Diagnostics::Debugger;
using STATE = MatchImplBase::STATE;

}  // namespace

MatchContext& MatchContext::Default() {
    static MatchContext context;
    return context;
}

void MatchContext::SetActive(std::shared_ptr<MatchImplBase> transport) {
    // The state belongs to the match under way: a new transport would inherit it half-done.
    if (state != STATE::NONE) {
        Debugger::Assert(false,
                         std::string("Match.SetActive refused in state ") + MatchImplBase::StateName(state));
        return;
    }
    Debugger::Log("Match.SetActive : " +
                  (transport ? engine::FullTypeName(typeid(*transport)) : std::string("null")));
    // Someone else may still own the old transport, so its handlers are cleared or it would go on
    // raising events here.
    if (impl) {
        impl->OnRecv = nullptr;
        impl->OnFin = nullptr;
        impl->OnClose = nullptr;
    }
    impl = std::move(transport);
    if (!impl) return;
    // The handlers hold a plain pointer to this context, so it must outlive them.
    impl->OnRecv = [this](const Payload& msg) { FireOnRecv(msg); };
    impl->OnFin = [this](const Payload& msg) { FireOnFin(msg); };
    impl->OnClose = [this](bool opponent) { FireOnClose(opponent); };
}

std::string MatchContext::TypeName() const {
    return impl ? engine::FullTypeName(typeid(*impl)) : std::string();
}

// The result is returned as well as asserted, so a caller leaves without touching a null impl if
// execution goes on.
bool MatchContext::HasImpl(const char* op) const {
    Debugger::Assert(impl != nullptr,
                     std::string("Match.") + op + " : no active transport (SetActive first)");
    return impl != nullptr;
}

void MatchContext::Open(int variant, MatchImplBase::OpenCallback callback) {
    if (!HasImpl("Open")) return;
    gameVariant = variant;
    impl->Open(variant, std::move(callback));
}

bool MatchContext::IsOpen() const {
    return state >= STATE::OPENED;
}

void MatchContext::Ready(Payload userData, Payload pkt, MatchImplBase::ReadyCallback callback) {
    if (HasImpl("Ready")) impl->Ready(std::move(userData), std::move(pkt), std::move(callback));
}

void MatchContext::Send(const Payload& msg) {
    if (!HasImpl("Send")) return;
    impl->Send(msg);
    // Raised once the transport's send returns; it reports no result, so this is no proof of
    // delivery.
    OnSend.Raise(msg);
}

void MatchContext::Fin(const Payload& pkt) {
    if (HasImpl("Fin")) impl->Fin(pkt);
}

void MatchContext::ReMatch(bool answer, MatchImplBase::RematchCallback callback) {
    if (HasImpl("ReMatch")) impl->ReMatch(answer, std::move(callback));
}

void MatchContext::Close(bool opponent) {
    if (HasImpl("Close")) impl->Close(opponent);
}

// Clears the flags of the finished round; userData stays until the next ready message replaces it.
void MatchContext::InitUser() {
    Debugger::Assert(Me != nullptr, "Match101.InitUser :: Me. is null");
    Debugger::Assert(Opponent != nullptr, "Match101.InitUser :: Opponent. is null");
    for (auto* user : {&Me, &Opponent}) {
        if (!*user) continue;
        (*user)->ready = false;
        (*user)->rematchAnswer = 0;
    }
}

void MatchContext::FireOnRecv(const Payload& msg) {
    OnRecv.Raise(msg);
}
void MatchContext::FireOnFin(const Payload& msg) {
    OnFin.Raise(msg);
}
void MatchContext::FireOnClose(bool opponent) {
    OnClose.Raise(opponent);
}

void MatchContext::Reset() {
    if (impl) {
        impl->OnRecv = nullptr;
        impl->OnFin = nullptr;
        impl->OnClose = nullptr;
    }
    impl.reset();
    OnSend.Clear();
    OnRecv.Clear();
    OnFin.Clear();
    OnClose.Clear();
    Me.reset();
    Opponent.reset();
    isMaster = false;
    gameVariant = 0;
    state = STATE::NONE;
    // Counts on instead of returning to 0, so a call deferred at 4 finds 5 and does nothing.
    ++generation;
}

}  // namespace Larkspire::MultiPlayer
