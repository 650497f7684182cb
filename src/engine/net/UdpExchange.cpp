/*
 * Sends one UDP datagram and waits for one back. ExchangeNow does the blocking work and reports
 * failures in the reply's error text; Exchange wraps it in a worker job and hands the reply to the
 * callback through the main-thread queue. Current gives the shared instance, created on first use
 * and replaceable through Install. The fake skips the network and answers from its script, or
 * holds the callbacks until told.
 */
#include "engine/net/UdpExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/NetWorkers.h"

namespace engine {
namespace {

std::mutex gMutex;
std::shared_ptr<UdpExchange> gCurrent;

// Owns the descriptor, so every return from ExchangeNow after the socket opens closes it.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

UdpReply UdpExchange::ExchangeNow(const UdpRequest& request) {
    using Steady = std::chrono::steady_clock;
    UdpReply reply;
    const auto start = Steady::now();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Steady::now() - start).count(); };
    // Fills in the error and the time spent so far; received stays false.
    auto fail = [&](std::string why) {
        reply.error = std::move(why);
        reply.elapsedMs = elapsed();
        return reply;
    };
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(request.port);
    if (inet_pton(AF_INET, request.address.c_str(), &to.sin_addr) != 1)
        return fail("not an IPv4 address: \"" + request.address + "\"");
    Socket s;
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s.fd < 0) return fail(std::string("socket: ") + std::strerror(errno));
    // Connecting a UDP socket sends nothing. It fixes the peer, so recv takes datagrams from that
    // address and port only, and lets the kernel report a refused port.
    if (connect(s.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return fail(std::string("connect: ") + std::strerror(errno));
    if (send(s.fd, request.payload.data(), request.payload.size(), 0) < 0)
        return fail(std::string("send: ") + std::strerror(errno));
    // The time runs from before the socket was opened, so setup counts against the timeout. A
    // negative timeout is taken as zero and fails as timed out.
    const auto deadline = start + std::chrono::milliseconds(request.timeoutMs < 0 ? 0 : request.timeoutMs);
    std::vector<uint8_t> buffer(kMaxDatagram);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        // This check also keeps a negative wait from poll, which would mean no limit.
        if (left.count() <= 0) return fail("timed out");
        pollfd p{s.fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return fail(std::string("poll: ") + std::strerror(errno));
        if (ready == 0) return fail("timed out");
        const ssize_t n = recv(s.fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A refused port shows up here as ECONNREFUSED on the connected socket.
        if (n < 0) return fail(std::string("recv: ") + std::strerror(errno));
        // Shrunk to the bytes received, so data.size() is the datagram's length. An empty datagram
        // gives received true with no data.
        buffer.resize(static_cast<size_t>(n));
        reply.received = true;
        reply.data = std::move(buffer);
        reply.elapsedMs = elapsed();
        return reply;
    }
}

void UdpExchange::Exchange(const UdpRequest& request, Callback callback) {
    NetWorkers::Run([request, callback = std::move(callback)] {
        UdpReply reply = ExchangeNow(request);
        MainThreadQueue::Post([callback, reply = std::move(reply)] {
            if (callback) callback(reply);
        });
    });
}

UdpExchange& UdpExchange::Current() {
    std::lock_guard lock(gMutex);
    if (!gCurrent) gCurrent = std::make_shared<UdpExchange>();
    return *gCurrent;
}

void UdpExchange::Install(std::shared_ptr<UdpExchange> exchange) {
    std::lock_guard lock(gMutex);
    gCurrent = std::move(exchange);
}

void FakeUdpExchange::Exchange(const UdpRequest& request, Callback callback) {
    requests.push_back(request);
    if (hold) {
        held.push_back(std::move(callback));
        return;
    }
    UdpReply reply;
    // The request was just recorded, so its own position picks the reply: the third request takes
    // replies[2]. Held requests count too and use up their place in the script.
    if (requests.size() <= replies.size())
        reply = replies[requests.size() - 1];
    else
        reply.error = "timed out";
    // Posted rather than called directly, so the callback runs after Exchange has returned, as
    // with the real exchange.
    MainThreadQueue::Post([callback = std::move(callback), reply] {
        if (callback) callback(reply);
    });
}

void FakeUdpExchange::AnswerHeld(size_t index, const UdpReply& reply) {
    // An empty slot was answered before or never had a callback.
    if (index >= held.size() || !held[index]) return;
    MainThreadQueue::Post([callback = std::move(held[index]), reply] { callback(reply); });
    // The slot is emptied but kept, so the indices of the other held exchanges do not shift; a
    // moved-from function is not guaranteed to be empty by itself.
    held[index] = nullptr;
}

void FakeUdpExchange::Reply(std::vector<uint8_t> data) {
    UdpReply r;
    r.received = true;
    r.data = std::move(data);
    replies.push_back(std::move(r));
}

void FakeUdpExchange::Fail(std::string error) {
    UdpReply r;
    r.error = std::move(error);
    replies.push_back(std::move(r));
}

}  // namespace engine
