#pragma once
// Round-trip time to an address. ICMP echo needs a datagram ICMP socket, which Linux allows only to
// the groups in net.ipv4.ping_group_range; where that is closed, the probe is one SNTP exchange on
// the NTP port instead (NTP hosts often drop ICMP anyway). "pinger" in the network settings picks
// "icmp", "sntp" or "auto" (ICMP where permitted, else SNTP, said once in the log).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Filled on the main thread: done, then the time in milliseconds or -1 on failure.
struct PingOperation {
    bool isDone = false;
    int time = -1;
};

class IPinger {
  public:
    virtual ~IPinger() = default;
    // address: dotted IPv4 text.
    virtual std::shared_ptr<PingOperation> Ping(const std::string& address) = 0;

    // The pinger the game uses: made from the settings on first use unless a test installed one.
    static IPinger& Current();
    static void Install(std::shared_ptr<IPinger> pinger);
    // "icmp", "sntp" or "auto"; anything else is "auto".
    static std::shared_ptr<IPinger> Create(const std::string& mode);
};

class IcmpPinger : public IPinger {
  public:
    explicit IcmpPinger(int timeoutMs = 2000) : timeoutMs_(timeoutMs) {}
    std::shared_ptr<PingOperation> Ping(const std::string& address) override;
    // Whether this process may open an ICMP datagram socket.
    static bool Permitted();

  private:
    int timeoutMs_;
};

// Sends one SNTP client request to the address's NTP port; any datagram back counts as an answer.
class SntpPinger : public IPinger {
  public:
    SntpPinger(uint16_t port, int timeoutMs) : port_(port), timeoutMs_(timeoutMs) {}
    std::shared_ptr<PingOperation> Ping(const std::string& address) override;

  private:
    uint16_t port_;
    int timeoutMs_;
};

// Answers with a set time, at once or when told; records every address pinged.
class FakePinger : public IPinger {
  public:
    std::shared_ptr<PingOperation> Ping(const std::string& address) override;
    // Finishes every held ping with this time.
    void CompleteHeld(int time);

    int result = 10;    // the time answered; -1: the ping fails
    bool hold = false;  // leave pings pending until CompleteHeld
    std::vector<std::string> pinged;
    std::vector<std::shared_ptr<PingOperation>> held;
};

}  // namespace engine
