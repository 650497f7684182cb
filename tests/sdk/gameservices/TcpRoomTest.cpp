// The desktop room over TCP on 127.0.0.1: two rooms in one process, a raw socket for the
// hostile side. Listener calls come through the main-thread queue, which the test drains.
#include "sdk/gameservices/TcpRoom.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the calls in order as texts and the message bytes in a separate list, so the nth entry of
// messages belongs to the nth "message:" text. Setup progress is dropped, as the tests do not
// compare it.
struct Listener : sdk::RoomListener {
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> messages;
    void OnRoomSetupProgress(float) override {}
    void OnRoomConnected(bool success) override {
        calls.push_back(std::string("connected:") + (success ? "1" : "0"));
    }
    void OnLeftRoom() override { calls.push_back("left"); }
    void OnParticipantLeft(const sdk::Participant& p) override { calls.push_back("participantLeft:" + p.id); }
    void OnPeersConnected(const std::vector<std::string>& ids) override {
        calls.push_back("peers:" + ids.at(0));
    }
    void OnPeersDisconnected(const std::vector<std::string>& ids) override {
        calls.push_back("disconnected:" + ids.at(0));
    }
    void OnRealTimeMessageReceived(bool reliable, const std::string& from,
                                   const std::vector<uint8_t>& data) override {
        calls.push_back("message:" + from + (reliable ? ":reliable" : ":unreliable"));
        messages.push_back(data);
    }
    bool Heard(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

class TcpRoom : public ::testing::Test {
  protected:
    // The queue is shared by the whole process. Clearing it at both ends keeps calls left over
    // from one test from running in the next.
    TcpRoom() { engine::MainThreadQueue::Clear(); }
    ~TcpRoom() override { engine::MainThreadQueue::Clear(); }

    // Drains the queue until done() holds; false after the limit.
    static bool DrainUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The condition is tested before the clock, so a result that arrives with the last drain
        // still counts. Each wait is at most 50 ms, which lets the limit take effect even when
        // nothing is ever queued.
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > end) return false;
            engine::MainThreadQueue::WaitPending(std::chrono::milliseconds(50));
            engine::MainThreadQueue::Drain();
        }
        return true;
    }

    // Port 0 lets the system pick a free port, so tests do not collide on a fixed number. The room
    // reports the real one through ListeningPort.
    static sdk::TcpRoom::Settings Host() {
        sdk::TcpRoom::Settings s;
        s.role = sdk::TcpRoom::Role::Host;
        s.port = 0;
        s.connectTimeoutMs = 2000;
        return s;
    }
    // The port comes from a host that is already open, so in the tests the host's CreateQuickGame
    // has to run before the guest's settings are made.
    static sdk::TcpRoom::Settings Guest(uint16_t port, int timeoutMs = 2000) {
        sdk::TcpRoom::Settings s;
        s.role = sdk::TcpRoom::Role::Guest;
        s.port = port;
        s.connectTimeoutMs = timeoutMs;
        return s;
    }

    // A port nothing listens on.
    static uint16_t ClosedPort() {
        // Binding with port 0 makes the kernel choose a free port, and getsockname reads it back
        // in network byte order. The socket never listens and is closed again, so a connect to
        // that port is refused.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

    engine::LogCapture log;
    std::shared_ptr<Listener> hostHears = std::make_shared<Listener>();
    std::shared_ptr<Listener> guestHears = std::make_shared<Listener>();
};

// A raw client of a host room: it frames by hand.
struct RawPeer {
    // Stays or becomes -1 when there is no connection, and the destructor then has nothing to
    // close.
    int fd = -1;
    explicit RawPeer(uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
    }
    void Write(const std::vector<uint8_t>& bytes) const {
        // The host may have hung up already. MSG_NOSIGNAL turns that into a failed assertion,
        // where a plain send could end the whole test process with SIGPIPE.
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Four bytes, highest first: 5000 is 0x1388 and becomes 0, 0, 0x13, 0x88.
    static std::vector<uint8_t> Length(uint32_t n) {
        return {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                static_cast<uint8_t>(n)};
    }
    // The length counts the packet alone, not its own four bytes: {4, 2} goes out as 0 0 0 2 4 2.
    void Frame(const std::vector<uint8_t>& packet) const {
        auto bytes = Length(static_cast<uint32_t>(packet.size()));
        bytes.insert(bytes.end(), packet.begin(), packet.end());
        Write(bytes);
    }
    // TCP may deliver the bytes in pieces, so this loops until n have come. A closed or failed
    // connection ends the loop early and gives a shorter result, empty if nothing came. There is
    // no time limit: it blocks while the peer stays connected and silent.
    std::vector<uint8_t> Read(size_t n) const {
        std::vector<uint8_t> in(n);
        size_t got = 0;
        while (got < n) {
            const ssize_t r = ::recv(fd, in.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        in.resize(got);
        return in;
    }
};

TEST_F(TcpRoom, ConnectsHostAndGuestWithParticipantsInOrderBothWays) {
    sdk::TcpRoom host(Host());
    host.CreateQuickGame(1, 1, 0, hostHears);
    // The host has to be listening when CreateQuickGame returns, since the guest needs the port at
    // once.
    ASSERT_NE(host.ListeningPort(), 0);
    sdk::TcpRoom guest(Guest(host.ListeningPort()));
    guest.CreateQuickGame(1, 1, 0, guestHears);
    ASSERT_TRUE(
        DrainUntil([&] { return hostHears->Heard("connected:1") && guestHears->Heard("connected:1"); }));
    // Each side hears of its peer before it hears that the room is connected.
    EXPECT_EQ(hostHears->calls, (std::vector<std::string>{"peers:guest", "connected:1"}));
    EXPECT_EQ(guestHears->calls, (std::vector<std::string>{"peers:host", "connected:1"}));
    // Both sides list the host first, so they agree on the order of the participants without
    // exchanging it.
    const std::vector<sdk::Participant> order = {{"host", "host"}, {"guest", "guest"}};
    EXPECT_EQ(host.GetConnectedParticipants(), order);
    EXPECT_EQ(guest.GetConnectedParticipants(), order);
    EXPECT_EQ(host.GetSelf(), "host");
    EXPECT_EQ(guest.GetSelf(), "guest");
    EXPECT_TRUE(host.IsRoomConnected());

    host.SendMessageToAllReliable({1, 2, 3});
    // An empty message is valid and must arrive as one, not vanish.
    host.SendMessageToAllReliable({});
    // 4096 bytes is the largest message that goes through; the 4097 further down are refused.
    guest.SendMessageToAllReliable(std::vector<uint8_t>(4096, 7));
    ASSERT_TRUE(
        DrainUntil([&] { return guestHears->messages.size() == 2 && hostHears->messages.size() == 1; }));
    EXPECT_EQ(guestHears->messages[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(guestHears->messages[1].empty());
    EXPECT_EQ(guestHears->calls.back(), "message:host:reliable");
    EXPECT_EQ(hostHears->messages[0], std::vector<uint8_t>(4096, 7));
    EXPECT_EQ(hostHears->calls.back(), "message:guest:reliable");

    guest.SendMessageToAllReliable(std::vector<uint8_t>(4097, 7));  // over the limit: not sent
    // The log is read without draining the queue, so the refusal has to happen within the send
    // call.
    EXPECT_TRUE(log.ContainsSubstring("4097 bytes is over 4096"));
}

TEST_F(TcpRoom, ClosedPeerIsDisconnected) {
    sdk::TcpRoom host(Host());
    host.CreateQuickGame(1, 1, 0, hostHears);
    sdk::TcpRoom guest(Guest(host.ListeningPort()));
    guest.CreateQuickGame(1, 1, 0, guestHears);
    ASSERT_TRUE(
        DrainUntil([&] { return hostHears->Heard("connected:1") && guestHears->Heard("connected:1"); }));
    guest.SendMessageToAllReliable({9});
    guest.LeaveRoom();  // what was queued still goes out first
    ASSERT_TRUE(
        DrainUntil([&] { return hostHears->Heard("disconnected:guest") && guestHears->Heard("left"); }));
    EXPECT_EQ(hostHears->messages, (std::vector<std::vector<uint8_t>>{{9}}));
    // The host's room goes on without the guest and lists only the host itself.
    EXPECT_EQ(host.GetConnectedParticipants(), (std::vector<sdk::Participant>{{"host", "host"}}));
    EXPECT_FALSE(guest.IsRoomConnected());
    EXPECT_EQ(guest.GetSelf(), "");
}

TEST_F(TcpRoom, ClosedPortFailsWithinTheTimeout) {
    const auto start = Clock::now();
    // On loopback a refused connect returns almost at once, so a room that tried only once would
    // finish far below the 250 ms checked further down. That bound leaves 50 ms of slack under the
    // 300 ms timeout.
    sdk::TcpRoom guest(Guest(ClosedPort(), 300));
    guest.CreateQuickGame(1, 1, 0, guestHears);
    ASSERT_TRUE(DrainUntil([&] { return !guestHears->calls.empty(); }));
    EXPECT_EQ(guestHears->calls, std::vector<std::string>{"connected:0"});
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250)) << "refused connects are tried again";
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
}

TEST_F(TcpRoom, OverlongLengthEndsTheConnection) {
    sdk::TcpRoom host(Host());
    host.CreateQuickGame(1, 1, 0, hostHears);
    RawPeer peer(host.ListeningPort());
    ASSERT_GE(peer.fd, 0);
    peer.Frame(sdk::TcpRoom::HelloPacket());
    // The host answers with its own hello: a length of 5, the four letters and protocol version 1.
    EXPECT_EQ(peer.Read(9), (std::vector<uint8_t>{0, 0, 0, 5, 'F', 'L', 'R', 'M', 1}));
    ASSERT_TRUE(DrainUntil([&] { return hostHears->Heard("connected:1"); }));
    // A valid frame goes first, to show that what arrived before the bad one is still delivered.
    peer.Frame({4, 2});
    // The length announces 5000 bytes but only 100 follow, so the host has to give up on the
    // length alone. Waiting for the rest would leave this test hanging until the drain limit.
    peer.Write(RawPeer::Length(5000));
    peer.Write(std::vector<uint8_t>(100, 0));
    ASSERT_TRUE(DrainUntil([&] { return hostHears->Heard("disconnected:guest"); }));
    EXPECT_EQ(hostHears->messages, (std::vector<std::vector<uint8_t>>{{4, 2}}));
    EXPECT_TRUE(log.ContainsSubstring("a frame of 5000 bytes"));
    // Closing a socket with unread bytes can reach the peer as a reset instead of a normal end.
    // Read returns nothing in both cases.
    EXPECT_TRUE(peer.Read(1).empty()) << "the host hung up";
}

TEST_F(TcpRoom, PeerThatIsNotAFloeRoomFailsTheOpen) {
    struct Case {
        const char* name;
        std::vector<uint8_t> hello;
    };
    // Both packets are framed correctly, so it is their content that fails: a hello with version
    // 2, and three bytes that are no hello. Each case gets its own host and listener.
    for (const Case& c :
         {Case{"other version", sdk::TcpRoom::HelloPacket(2)}, Case{"not a hello", {'G', 'E', 'T'}}}) {
        SCOPED_TRACE(c.name);
        auto hears = std::make_shared<Listener>();
        sdk::TcpRoom host(Host());
        host.CreateQuickGame(1, 1, 0, hears);
        RawPeer peer(host.ListeningPort());
        peer.Frame(c.hello);
        ASSERT_TRUE(DrainUntil([&] { return !hears->calls.empty(); }));
        // The failure is the only call: no peer is announced before the hello has been accepted.
        EXPECT_EQ(hears->calls, std::vector<std::string>{"connected:0"});
    }
    EXPECT_TRUE(log.ContainsSubstring("the peer speaks protocol 2, not 1"));
}

TEST_F(TcpRoom, OnlyLoopbackAddressesAreReached) {
    EXPECT_TRUE(sdk::TcpRoom::IsLoopback("127.0.0.1"));
    EXPECT_TRUE(sdk::TcpRoom::IsLoopback("127.1.2.3"));
    EXPECT_TRUE(sdk::TcpRoom::IsLoopback("localhost"));
    for (const char* host : {"10.0.0.1", "0.0.0.0", "8.8.8.8", "example.com", "", "127.0.0.1:80"})
        EXPECT_FALSE(sdk::TcpRoom::IsLoopback(host)) << host;
    auto s = Guest(4000);
    // ParseSettings turns such an address away too, but these settings never pass through it, so
    // the room has to check the host itself when it opens.
    s.host = "192.168.1.2";
    sdk::TcpRoom guest(s);
    guest.CreateQuickGame(1, 1, 0, guestHears);
    ASSERT_TRUE(DrainUntil([&] { return !guestHears->calls.empty(); }));
    EXPECT_EQ(guestHears->calls, std::vector<std::string>{"connected:0"});
    EXPECT_TRUE(log.ContainsSubstring("127.0.0.1 only"));
}

TEST_F(TcpRoom, SettingsKeepTheirDefaultsForBadValues) {
    // Each bad value falls back alone while the good ones are taken. 70000 is above 65535, the
    // highest port, so the port stays 0, and 1.5 seconds become 1500 ms.
    const auto s = sdk::TcpRoom::ParseSettings(nlohmann::ordered_json::parse(
        R"({"role":"guest","host":"10.1.1.1","port":70000,"connectTimeoutSeconds":1.5})"));
    EXPECT_EQ(s.role, sdk::TcpRoom::Role::Guest);
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.connectTimeoutMs, 1500);
    EXPECT_TRUE(log.ContainsSubstring("\"host\" is malformed"));
    EXPECT_TRUE(log.ContainsSubstring("\"port\" is malformed"));
}

TEST_F(TcpRoom, LeavingDropsCallsOfTheOldRoom) {
    sdk::TcpRoom host(Host());
    host.CreateQuickGame(1, 1, 0, hostHears);
    sdk::TcpRoom guest(Guest(host.ListeningPort()));
    guest.CreateQuickGame(1, 1, 0, guestHears);
    ASSERT_TRUE(
        DrainUntil([&] { return hostHears->Heard("connected:1") && guestHears->Heard("connected:1"); }));
    guest.SendMessageToAllReliable({1});
    // Wait until the message is queued on the host's side, then leave before it is drained.
    ASSERT_TRUE(engine::MainThreadQueue::WaitPending(std::chrono::seconds(5)));
    // The message and the report of leaving both belong to the old room. The new request comes
    // before the drain, so neither may reach a listener any more.
    host.LeaveRoom();
    auto next = std::make_shared<Listener>();
    host.CreateQuickGame(1, 1, 0, next);
    engine::MainThreadQueue::Drain();
    EXPECT_TRUE(hostHears->messages.empty());
    EXPECT_FALSE(hostHears->Heard("left")) << "a new request came before the report";
    // No guest has joined the second room, so any call here would be one carried over from the
    // first.
    EXPECT_TRUE(next->calls.empty());
}

}  // namespace
