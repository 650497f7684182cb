/*
 * Measures round-trip times with either an ICMP echo or an SNTP exchange, both blocking, so they
 * run on a network worker. Ping returns a pending operation at once; the worker posts the result
 * to the main-thread queue, which fills the operation in. The pinger in use is shared behind a
 * mutex, chosen from the network settings on first use and replaceable through Install. The fake
 * fills its operations in directly, without worker or queue.
 */
#include "engine/net/Pinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/net/NetWorkers.h"
#include "engine/net/NetworkSettings.h"
#include "engine/net/UdpExchange.h"

namespace engine {
namespace {

std::mutex gMutex;
std::shared_ptr<IPinger> gCurrent;

int OpenIcmpSocket() {
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// The Internet checksum: adds the data as big-endian 16-bit words, an odd last byte counting as a
// high byte, folds the carries back in and inverts. An echo request with sequence 1 and nothing
// else set sums to 0x0800 + 0x0001 = 0x0801, giving 0xF7FE.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// One echo request and its reply; -1 on any failure or after the timeout.
int IcmpEchoNow(const std::string& address, int timeoutMs, uint16_t sequence) {
    using Steady = std::chrono::steady_clock;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return -1;
    const int fd = OpenIcmpSocket();
    if (fd < 0) return -1;
    // Closes the socket on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    uint8_t packet[16] = {};
    packet[0] = ICMP_ECHO;
    // The sequence goes out in network byte order and is read back the same way from the reply.
    packet[6] = static_cast<uint8_t>(sequence >> 8);
    packet[7] = static_cast<uint8_t>(sequence);
    const uint16_t sum = Checksum(packet, sizeof packet);  // the kernel redoes it with its own id
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);
    const auto start = Steady::now();
    if (sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return -1;
    // The deadline is fixed once, so interrupted polls and unrelated packets cannot stretch the
    // wait.
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        // Leaving here at zero also keeps a negative timeout from poll, which would wait forever.
        // Less than a whole millisecond left rounds down to zero and counts as timed out.
        if (left.count() <= 0) return -1;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        uint8_t reply[512];
        const ssize_t n = recv(fd, reply, sizeof reply, 0);
        // Anything shorter than the 8-byte ICMP header has no sequence to read. A failed recv
        // returns -1 and lands here too, so the loop tries again until the deadline.
        if (n < 8) continue;
        const uint16_t seq = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
        // A reply carrying another sequence number, such as a late one, must not be timed as the
        // answer to this request.
        if (reply[0] != ICMP_ECHOREPLY || seq != sequence) continue;
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        return static_cast<int>(std::lround(ms));
    }
}

// Both the worker's closure and the caller share ownership of the operation, so it survives a
// caller that drops it early. Its fields are written on the main thread only, which lets
// main-thread code poll isDone without a lock.
std::shared_ptr<PingOperation> RunOnWorker(std::function<int()> ping) {
    auto op = std::make_shared<PingOperation>();
    NetWorkers::Run([op, ping = std::move(ping)] {
        const int time = ping();
        MainThreadQueue::Post([op, time] {
            op->time = time;
            op->isDone = true;
        });
    });
    return op;
}

// The NTP port and timeout of the server-time settings: the SNTP probe asks where the fetch will.
std::shared_ptr<IPinger> MakeSntpPinger() {
    const auto json = Resources::LoadSettings("ServerTime");
    uint16_t port = 123;
    int timeoutMs = 500;
    if (auto it = json.find("ntpPort"); it != json.end() && it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        // A port outside 1 to 65535 keeps the default; the check comes before the cast, which
        // would turn 65536 into 0.
        if (value > 0 && value < 65536) port = static_cast<uint16_t>(value);
    }
    if (auto it = json.find("ntpTimeoutMs"); it != json.end() && it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        if (value > 0 && value <= 60000) timeoutMs = static_cast<int>(value);
    }
    return std::make_shared<SntpPinger>(port, timeoutMs);
}

}  // namespace

bool IcmpPinger::Permitted() {
    const int fd = OpenIcmpSocket();
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::shared_ptr<PingOperation> IcmpPinger::Ping(const std::string& address) {
    // One counter serves all ICMP pingers, and being atomic it gives concurrent pings different
    // numbers. It starts at 1 and wraps from 65535 to 0.
    static std::atomic<uint16_t> sequence{0};
    const uint16_t seq = ++sequence;
    return RunOnWorker([address, timeout = timeoutMs_, seq] { return IcmpEchoNow(address, timeout, seq); });
}

std::shared_ptr<PingOperation> SntpPinger::Ping(const std::string& address) {
    UdpRequest request;
    request.address = address;
    request.port = port_;
    request.timeoutMs = timeoutMs_;
    // 48 bytes is the NTP header without optional fields; apart from the first byte it stays zero.
    request.payload.assign(48, 0);
    request.payload[0] = 0x1B;  // version 3, client
    return RunOnWorker([request] {
        const UdpReply reply = UdpExchange::ExchangeNow(request);
        // An empty datagram counts as a failure here even though the exchange reports it as
        // received.
        return reply.received && !reply.data.empty() ? static_cast<int>(std::lround(reply.elapsedMs)) : -1;
    });
}

std::shared_ptr<IPinger> IPinger::Create(const std::string& mode) {
    if (mode == "icmp") return std::make_shared<IcmpPinger>();
    if (mode == "sntp") return MakeSntpPinger();
    // Reached for "auto" and for any unknown mode.
    if (IcmpPinger::Permitted()) {
        Log::Info("pinger: ICMP echo");
        return std::make_shared<IcmpPinger>();
    }
    Log::Info(
        "pinger: ICMP echo is not permitted here (net.ipv4.ping_group_range); probing with one SNTP "
        "exchange on the NTP port");
    return MakeSntpPinger();
}

IPinger& IPinger::Current() {
    std::lock_guard lock(gMutex);
    if (!gCurrent) gCurrent = Create(NetworkSettings::Current().pinger);
    return *gCurrent;
}

void IPinger::Install(std::shared_ptr<IPinger> pinger) {
    std::lock_guard lock(gMutex);
    gCurrent = std::move(pinger);
}

std::shared_ptr<PingOperation> FakePinger::Ping(const std::string& address) {
    // The address is recorded before hold is looked at, so held pings are listed as well.
    pinged.push_back(address);
    auto op = std::make_shared<PingOperation>();
    if (hold) {
        held.push_back(op);
    } else {
        op->time = result;
        op->isDone = true;
    }
    return op;
}

void FakePinger::CompleteHeld(int time) {
    for (auto& op : held) {
        op->time = time;
        op->isDone = true;
    }
    // Emptied so that a second call cannot overwrite operations already finished.
    held.clear();
}

}  // namespace engine
