#pragma once
// One datagram out, one back: an IPv4 UDP socket connected to address:port, a receive timeout, one
// send and one receive. The exchange runs on a worker; its reply comes back on the main thread. The
// caller validates what came back: only the bytes received are in the reply.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct UdpRequest {
    std::string address;  // dotted IPv4
    uint16_t port = 0;
    int timeoutMs = 500;
    std::vector<uint8_t> payload;
};

struct UdpReply {
    bool received = false;      // a datagram came back before the timeout
    std::vector<uint8_t> data;  // exactly the bytes received
    std::string error;          // why nothing came back
    double elapsedMs = 0;       // send to receive (or to the failure)
};

class UdpExchange {
  public:
    using Callback = std::function<void(const UdpReply&)>;
    virtual ~UdpExchange() = default;

    // Starts the exchange; the callback runs on the main thread.
    virtual void Exchange(const UdpRequest& request, Callback callback);
    // The exchange itself, blocking the calling thread.
    static UdpReply ExchangeNow(const UdpRequest& request);

    // The exchange the game uses (the real one unless a test installed a fake).
    static UdpExchange& Current();
    static void Install(std::shared_ptr<UdpExchange> exchange);

    // Longest datagram read; a reply longer than this is cut (and so still longer than any request).
    static constexpr size_t kMaxDatagram = 2048;
};

// Answers from a script of replies, in turn, through the main-thread queue; records every request.
class FakeUdpExchange : public UdpExchange {
  public:
    void Exchange(const UdpRequest& request, Callback callback) override;
    void Reply(std::vector<uint8_t> data);
    void Fail(std::string error = "timed out");
    // Answers the held exchange (in request order) now, through the queue.
    void AnswerHeld(size_t index, const UdpReply& reply);

    std::vector<UdpRequest> requests;
    std::vector<UdpReply> replies;  // used in order; when they run out, every exchange times out
    bool hold = false;              // keep exchanges unanswered until AnswerHeld
    std::vector<Callback> held;
};

}  // namespace engine
