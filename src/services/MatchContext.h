#pragma once
// One side of a two-player match: its state, its two users, the master flag, the active
// transport and the facade's events. The static Match facade works on the default context; a
// test makes one per side and runs both in one process.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/MatchImplBase.h"

namespace Larkspire::MultiPlayer {

// A player of the match.
struct MatchUser {
    Payload userData;       // what it sent with its ready message
    bool ready = false;     // it has sent its ready message since the open or the last rematch
    int rematchAnswer = 0;  // 0 none yet, 1 yes, 2 no
};

class MatchContext {
  public:
    static MatchContext& Default();

    engine::Event<const Payload&> OnSend;
    engine::Event<const Payload&> OnRecv;
    engine::Event<const Payload&> OnFin;
    engine::Event<bool> OnClose;

    std::shared_ptr<MatchUser> Me;
    std::shared_ptr<MatchUser> Opponent;
    bool isMaster = false;
    int gameVariant = 0;
    std::shared_ptr<MatchImplBase> impl;

    // The match state, shared by every transport of this side.
    MatchImplBase::STATE state = MatchImplBase::STATE::NONE;
    // Counts opens and closes: deferred calls carry it and do nothing once it has moved on.
    uint64_t generation = 0;

    // Refused (with an assertion) unless the state is NONE.
    void SetActive(std::shared_ptr<MatchImplBase> transport);
    std::string TypeName() const;
    void Open(int gameVariant, MatchImplBase::OpenCallback callback);
    bool IsOpen() const;
    bool IsMaster() const { return isMaster; }
    void IsMaster(bool master) { isMaster = master; }
    void Ready(Payload userData, Payload pkt, MatchImplBase::ReadyCallback callback);
    void Send(const Payload& msg);
    void Fin(const Payload& pkt);
    void ReMatch(bool answer, MatchImplBase::RematchCallback callback);
    void Close(bool opponent);
    void InitUser();
    void FireOnRecv(const Payload& msg);
    void FireOnFin(const Payload& msg);
    void FireOnClose(bool opponent);

    // Back to NONE with no transport, no users and no handlers (tests).
    void Reset();

  private:
    bool HasImpl(const char* op) const;
};

}  // namespace Larkspire::MultiPlayer
