#pragma once
// The loopback match for working without a network: this side is the master, and what it sends
// comes back a second later as the opponent's (its own FIN excepted). Every playback passes the
// packet codec, as a peer's bytes would.
#include "services/MatchImplBase.h"

namespace Larkspire::MultiPlayer::Editor {

class MatchEditor101 : public MatchImplBase {
  public:
    static constexpr float kDelaySeconds = 1.0f;
    explicit MatchEditor101(MatchContext* context = nullptr) : MatchImplBase(context) {}

  protected:
    void OpenImpl(int gameVariant, OpenCallback callback) override;
    void CloseImpl(bool opponent) override;
    void SendInternalImpl(PACKET cmd, const Payload& msg) override;
};

}  // namespace Larkspire::MultiPlayer::Editor
