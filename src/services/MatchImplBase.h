#pragma once
// The two-player match's state machine and packet handling, shared by its transports. The state
// lives in the transport's MatchContext (one per side; the static Match facade uses the default
// one). A peer is not trusted: its bytes pass the closed PacketCodec only, and every command is
// checked against the state and this side's role first; anything else is dropped with a log line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/MatchPayload.h"

namespace Larkspire::MultiPlayer {

class MatchContext;
struct MatchUser;

class MatchImplBase : public std::enable_shared_from_this<MatchImplBase> {
  public:
    enum class STATE { NONE = 0, OPEN = 1, OPENED = 2, READY = 3, PLAY = 4, FIN = 5, REMATCH = 6 };
    static const char* StateName(STATE state);
    using ReadyPacket = MultiPlayer::ReadyPacket;
    using OpenCallback = std::function<void(bool)>;
    using ReadyCallback = std::function<void(std::shared_ptr<MatchUser>, const Payload&)>;
    using RematchCallback = std::function<void(bool)>;

    explicit MatchImplBase(MatchContext* context = nullptr);  // none: the default context
    virtual ~MatchImplBase() = default;
    MatchImplBase(const MatchImplBase&) = delete;
    MatchImplBase& operator=(const MatchImplBase&) = delete;

    MatchContext& context() const { return *context_; }
    STATE State() const;
    bool IsOpen() const;

    void Open(int gameVariant, OpenCallback callback);
    void Ready(Payload userData, Payload pkt, ReadyCallback callback);
    void Send(const Payload& msg);
    void Fin(const Payload& pkt);
    void ReMatch(bool answer, RematchCallback callback);
    void Close(bool opponent);

    void SendInternal(PACKET cmd, const Payload& msg);
    void OnOpenInternal(bool success);
    void OnRecvInternal(PACKET cmd, const Payload& msg);
    void FinInternal(const Payload& msg);

    // The command byte and the encoded payload; none when the payload cannot be sent.
    static std::optional<std::vector<uint8_t>> ObjectToByteArray(PACKET cmd, const Payload& obj);
    // The payload from offset to the end; none when unreadable.
    static std::optional<Payload> ByteArrayToObject(const std::vector<uint8_t>& bytes, size_t offset);

    // Wired to the facade's events by SetActive.
    std::function<void(const Payload&)> OnRecv;
    std::function<void(const Payload&)> OnFin;
    std::function<void(bool)> OnClose;

    Payload opponentReadyMessage;
    OpenCallback openCallback;
    ReadyCallback readyCallback;
    RematchCallback rematchCallback;

  protected:
    virtual void OpenImpl(int gameVariant, OpenCallback callback);
    virtual void CloseImpl(bool opponent);
    virtual void SendInternalImpl(PACKET cmd, const Payload& msg);

    void SetState(STATE state);
    // Bytes from the opponent: decoded, then OnRecvInternal; unreadable ones are dropped with a
    // log line.
    void OnRecvBytes(const std::vector<uint8_t>& bytes);
    // A call for later that does nothing once this match has closed (or another has opened).
    std::function<void()> Deferred(std::function<void()> call);

  private:
    void Drop(PACKET cmd, const std::string& why);
    void SettleRematch();

    MatchContext* context_;
};

}  // namespace Larkspire::MultiPlayer
