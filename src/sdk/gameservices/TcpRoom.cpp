/*
 * Runs a two-player room over loopback TCP, with a worker thread for each request. CreateQuickGame
 * checks the request, opens the host's listening socket and starts Worker::Run, which accepts or
 * connects, exchanges hellos and then carries frames in Session. The main thread hands over frames
 * and the stop flag under the worker's mutex and wakes it through a pipe. Results travel back as
 * dispatched closures, which alone change the shared View for the worker and do nothing once its
 * session number has moved on. Stop joins the thread before anything of the session is reset.
 */
#include "sdk/gameservices/TcpRoom.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kHelloMagic[4] = {'F', 'L', 'R', 'M'};
// A refused connect is tried again after this long, until the connect timeout.
constexpr int kRetryMs = 50;
// What a leaving side still sends of its queued frames.
constexpr int kFlushMs = 1000;

// Resetting to -1 makes a second close harmless, as when Accept has closed the listening socket
// before the destructor runs.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool LoopbackAddress(const std::string& host, in_addr* out) {
    in_addr addr{};
    // The one name accepted; inet_pton reads dotted addresses and resolves nothing.
    if (host == "localhost") {
        addr.s_addr = htonl(INADDR_LOOPBACK);
    } else if (inet_pton(AF_INET, host.c_str(), &addr) != 1) {
        return false;
    }
    if ((ntohl(addr.s_addr) >> 24) != 127) return false;
    if (out) *out = addr;
    return true;
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& packet) {
    const uint32_t n = static_cast<uint32_t>(packet.size());
    std::vector<uint8_t> frame(4 + packet.size());
    // The length goes in front, high byte first: a packet of 300 bytes starts with 0, 0, 1, 44,
    // since 300 = 1 * 256 + 44.
    for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (24 - 8 * i));
    std::copy(packet.begin(), packet.end(), frame.begin() + 4);
    return frame;
}

constexpr Clock::time_point kNoDeadline = Clock::time_point::max();

// Milliseconds left before the deadline for poll (-1: none).
int RemainingMs(Clock::time_point deadline) {
    if (deadline == kNoDeadline) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0, because a negative timeout would make poll wait without end on a deadline that
    // has passed.
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// The worker thread's side of one session: its sockets, the frames the main thread queues and
// the stop flag. The listener calls it produces carry the session's number.
struct TcpRoom::Worker {
    // The fields down to opponentId are filled in before the thread starts and not changed
    // afterwards, so they are read without the mutex.
    Settings settings;
    uint64_t session = 0;
    std::shared_ptr<View> view;
    Dispatch dispatch;
    std::string selfId;
    std::string opponentId;

    // -1 stands for not open. The listening socket exists on the host's side only, and the pipe
    // lets the main thread interrupt a poll.
    int listenFd = -1;
    int sock = -1;
    int wakeRead = -1;
    int wakeWrite = -1;

    // Guards outgoing and stop, the two members that both threads use while the worker runs.
    std::mutex mutex;
    std::deque<std::vector<uint8_t>> outgoing;
    bool stop = false;

    ~Worker() {
        CloseFd(listenFd);
        CloseFd(sock);
        CloseFd(wakeRead);
        CloseFd(wakeWrite);
    }

    void Wake() {
        const char c = 1;
        // The result can be ignored: the pipe is non-blocking, and when it is full there are
        // already bytes in it that will wake the worker.
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &c, 1);
    }
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stop;
    }

    // A listener call on the main thread; nothing once the session is over or the listener gone.
    void Call(std::function<void(View&, RoomListener*)> call) {
        // The closure holds the View and not the worker, so it can still run after the worker is
        // gone. The session is compared when it runs, which drops calls posted before a leave or a
        // new request.
        dispatch([view = view, session = session, call = std::move(call)] {
            if (view->session != session) return;
            std::shared_ptr<RoomListener> listener = view->listener.lock();
            // Called even with a null listener, because some calls also update the View's flags.
            call(*view, listener.get());
        });
    }
    void Fail(std::string why) {
        Call([why = std::move(why)](View&, RoomListener* listener) {
            engine::Log::Warning("TcpRoom: " + why);
            if (listener) listener->OnRoomConnected(false);
        });
    }
    void Disconnected(std::string why) {
        Call([why = std::move(why), id = opponentId](View& v, RoomListener* listener) {
            engine::Log::Warning("TcpRoom: " + why);
            // Only the peer's flag falls; connected stays set, so this side remains in the room,
            // alone, until it leaves or asks for a new one.
            v.peerConnected = false;
            if (listener) listener->OnPeersDisconnected({id});
        });
    }

    enum class Wait { Ready, Woken, Timeout, Error };
    // Waits for events on fd (none: only the wake pipe) or a wake-up, up to timeoutMs (-1: no
    // limit).
    Wait WaitFor(int fd, short events, int timeoutMs) {
        pollfd fds[2] = {{wakeRead, POLLIN, 0}, {fd, events, 0}};
        // Without an fd the second entry is left out, which turns the call into a sleep that a
        // wake-up can cut short.
        const int count = fd >= 0 ? 2 : 1;
        int n;
        do {
            n = ::poll(fds, count, timeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return Wait::Error;
        if (n == 0) return Wait::Timeout;
        // The wake pipe comes before the socket. No socket event is lost by that, since poll
        // reports the same condition again next time.
        if (fds[0].revents & POLLIN) {
            char buf[64];
            // Emptied completely, or the next poll would return at once. Several wake-ups
            // therefore merge into one Woken.
            while (::read(wakeRead, buf, sizeof buf) > 0) {
            }
            return Wait::Woken;
        }
        // Errors and hang-ups count as Ready too; the send, recv or SO_ERROR query that follows
        // tells what happened.
        if (count == 2 && fds[1].revents) return Wait::Ready;
        return Wait::Error;
    }

    // Writes all of data before the deadline; false when the peer is gone, the time is up or a
    // stop came (a flush goes on until its deadline).
    bool WriteAll(const std::vector<uint8_t>& data, Clock::time_point deadline, bool flush = false) {
        size_t done = 0;
        while (done < data.size()) {
            // May take just part of the data, hence the offset. MSG_NOSIGNAL turns a write to a
            // closed peer into an error instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(sock, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The socket's buffer is full: wait until the peer has taken some of it or the
                // deadline passes.
                const Wait w = WaitFor(sock, POLLOUT, RemainingMs(deadline));
                if (w == Wait::Timeout || w == Wait::Error) return false;
                if (w == Wait::Woken && !flush && Stopping()) return false;
                continue;
            }
            return false;
        }
        return true;
    }

    // Reads one frame's packet before the deadline (the hello).
    std::optional<std::vector<uint8_t>> ReadFrame(Clock::time_point deadline, std::string* why) {
        std::vector<uint8_t> in;
        // Counts the bytes needed so far: first the 4 of the length, then 4 + n. A hello of 5
        // bytes raises it from 4 to 9.
        size_t want = 4;
        bool header = true;
        while (true) {
            while (in.size() < want) {
                uint8_t buf[512];
                // Asks for no more than the frame still lacks. Bytes behind the hello stay in the
                // socket for Session, which starts with an empty buffer.
                const ssize_t n = ::recv(sock, buf, std::min(sizeof buf, want - in.size()), 0);
                if (n > 0) {
                    in.insert(in.end(), buf, buf + n);
                    continue;
                }
                if (n == 0) {
                    *why = "the peer closed the connection";
                    return std::nullopt;
                }
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    *why = std::string("read failed: ") + std::strerror(errno);
                    return std::nullopt;
                }
                const Wait w = WaitFor(sock, POLLIN, RemainingMs(deadline));
                if (w == Wait::Timeout) {
                    *why = "no hello from the peer in time";
                    return std::nullopt;
                }
                // A wake-up without a stop falls through and the read is tried again.
                if (w == Wait::Error || (w == Wait::Woken && Stopping())) {
                    *why = "stopped";
                    return std::nullopt;
                }
            }
            if (!header) return std::vector<uint8_t>(in.begin() + 4, in.end());
            const uint32_t n =
                (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
            // Checked before any of the packet is read, so a wrong length does not make this side
            // collect that many bytes.
            if (n > kMaxPacket) {
                *why = "a frame of " + std::to_string(n) + " bytes";
                return std::nullopt;
            }
            want = 4 + n;
            header = false;
        }
    }

    bool Accept() {
        while (true) {
            // A host waits for its guest without a deadline; a stop is what ends the wait early.
            const Wait w = WaitFor(listenFd, POLLIN, -1);
            if (Stopping()) return false;
            if (w != Wait::Ready) continue;
            // The flags are given here because on Linux an accepted socket does not inherit
            // non-blocking mode from the listening one.
            sock = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (sock >= 0) break;
            // These errors mean a signal came or the guest gave up between poll and accept, so the
            // host goes on waiting for another.
            if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
                Fail(std::string("accept failed: ") + std::strerror(errno));
                return false;
            }
        }
        CloseFd(listenFd);  // one guest per room
        return true;
    }

    bool Connect(Clock::time_point deadline) {
        in_addr addr{};
        LoopbackAddress(settings.host, &addr);  // checked by CreateQuickGame
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr = addr;
        target.sin_port = htons(settings.port);
        while (!Stopping()) {
            // Each attempt gets a new socket; the one of a failed attempt is closed below.
            sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (sock < 0) {
                Fail(std::string("socket failed: ") + std::strerror(errno));
                return false;
            }
            int error = 0;
            if (::connect(sock, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
                error = errno;
                // A non-blocking connect goes on in the background. The socket turns writable when
                // it has ended, and SO_ERROR then holds the result, 0 for success.
                if (error == EINPROGRESS) {
                    const Wait w = WaitFor(sock, POLLOUT, RemainingMs(deadline));
                    if (w == Wait::Ready) {
                        socklen_t len = sizeof error;
                        ::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &len);
                    } else {
                        // A wake-up lands here as well; if it was a stop, the check after CloseFd
                        // returns without reporting a failure.
                        error = ETIMEDOUT;
                    }
                }
            }
            if (error == 0) return true;
            CloseFd(sock);
            if (Stopping()) return false;
            // A refusal often just means that the host is not listening yet, so it is retried
            // until the deadline. Errors other than these two end the attempt at once.
            if (RemainingMs(deadline) == 0 || (error != ECONNREFUSED && error != ETIMEDOUT)) {
                Fail("no room at " + settings.host + ":" + std::to_string(settings.port) + " (" +
                     std::strerror(error) + ")");
                return false;
            }
            // A pause that a stop can interrupt. With 20 ms left it lasts 20 instead of 50, and
            // one last attempt follows.
            WaitFor(-1, 0, std::min(kRetryMs, RemainingMs(deadline)));
        }
        return false;
    }

    bool Hello() {
        // One deadline covers sending and receiving. It starts here, so neither the host's wait
        // for a guest nor the guest's connecting time counts against it.
        const auto deadline = Clock::now() + std::chrono::milliseconds(settings.connectTimeoutMs);
        std::string why;
        // Both sides send first and read afterwards, so neither waits for the other to begin.
        if (!WriteAll(Frame(HelloPacket()), deadline)) {
            Fail("the hello could not be sent");
            return false;
        }
        auto hello = ReadFrame(deadline, &why);
        if (!hello) {
            if (!Stopping()) Fail(why);
            return false;
        }
        const std::vector<uint8_t> mine = HelloPacket();
        // The size is compared first, which makes the four-byte comparison and the read of byte 4
        // below stay inside the packet.
        if (hello->size() != mine.size() || !std::equal(mine.begin(), mine.begin() + 4, hello->begin())) {
            Fail("the peer's hello is not a floe room's");
            return false;
        }
        // Told apart from a foreign hello so that the log names both versions.
        if ((*hello)[4] != kProtocolVersion) {
            Fail("the peer speaks protocol " + std::to_string((*hello)[4]) + ", not " +
                 std::to_string(kProtocolVersion));
            return false;
        }
        return true;
    }

    // Connected: frames in both directions until the peer goes or a stop comes.
    void Session() {
        // Bytes received but not yet handed on; between reads it holds at most the start of an
        // unfinished frame.
        std::vector<uint8_t> in;
        while (true) {
            std::deque<std::vector<uint8_t>> send;
            bool stopping;
            {
                // The lock covers the swap and not the sending, so the main thread does not wait
                // for the network. Reading stop together with the frames means that a stopping
                // worker holds everything queued before the stop.
                std::lock_guard lock(mutex);
                send.swap(outgoing);
                stopping = stop;
            }
            for (const auto& frame : send) {
                // While the room lives, a slow peer may hold up a write for as long as it likes.
                // Once stopping, the time is limited, because the main thread is waiting in Stop
                // for this thread to end.
                const Clock::time_point limit =
                    stopping ? Clock::now() + std::chrono::milliseconds(kFlushMs) : kNoDeadline;
                if (!WriteAll(frame, limit, stopping)) {
                    // A failed write during a stop is not reported: this side is leaving anyway.
                    if (!stopping) Disconnected("the peer is gone (write failed)");
                    return;
                }
            }
            if (stopping) return;
            const Wait w = WaitFor(sock, POLLIN, -1);
            if (w == Wait::Woken || w == Wait::Timeout) continue;
            if (w == Wait::Error) {
                Disconnected("poll failed");
                return;
            }
            uint8_t buf[8192];
            const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) {
                Disconnected(n == 0 ? "the peer closed the connection"
                                    : std::string("read failed: ") + std::strerror(errno));
                return;
            }
            in.insert(in.end(), buf, buf + n);
            // Start of the first frame not handled yet. With 0, 0, 0, 2, a, b, 0, 0 in the buffer,
            // the first frame moves it to 6; the two bytes left are too few for a length and wait
            // for the next read.
            size_t at = 0;
            while (in.size() - at >= 4) {
                const uint32_t len = (uint32_t{in[at]} << 24) | (uint32_t{in[at + 1]} << 16) |
                                     (uint32_t{in[at + 2]} << 8) | in[at + 3];
                // Checked as soon as the length is known. After a bad length the start of the next
                // frame cannot be found, so the connection ends.
                if (len > kMaxPacket) {
                    Disconnected("a frame of " + std::to_string(len) + " bytes (at most " +
                                 std::to_string(kMaxPacket) + "): connection ended");
                    return;
                }
                if (in.size() - at < 4 + len) break;
                std::vector<uint8_t> packet(in.begin() + static_cast<long>(at + 4),
                                            in.begin() + static_cast<long>(at + 4 + len));
                at += 4 + len;
                // One closure per packet, posted in the order of arrival. They are marked reliable
                // because TCP carries them.
                Call([packet = std::move(packet), id = opponentId](View&, RoomListener* listener) {
                    if (listener) listener->OnRealTimeMessageReceived(true, id, packet);
                });
            }
            in.erase(in.begin(), in.begin() + static_cast<long>(at));
        }
    }

    void Run() {
        const bool host = settings.role == Role::Host;
        // Accept and Connect have reported their own failures by now; a stop returns silently.
        if (host ? !Accept() : !Connect(Clock::now() + std::chrono::milliseconds(settings.connectTimeoutMs)))
            return;
        // Turns off the batching of small writes, so short messages leave at once.
        const int one = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Call([](View&, RoomListener* listener) {
            if (listener) listener->OnRoomSetupProgress(50.0f);
        });
        if (!Hello()) return;
        Call([id = opponentId](View& v, RoomListener* listener) {
            // Set before the listener is called, so that it can send or ask for the participants
            // from inside OnRoomConnected.
            v.connected = true;
            v.peerConnected = true;
            if (!listener) return;
            listener->OnRoomSetupProgress(100.0f);
            listener->OnPeersConnected({id});
            listener->OnRoomConnected(true);
        });
        // Returns when the peer is gone or a stop has been flushed. Closing just the sending half
        // afterwards lets the peer read what was sent before it sees the end.
        Session();
        ::shutdown(sock, SHUT_WR);
    }
};

TcpRoom::Settings TcpRoom::LoadSettings() {
    return ParseSettings(engine::Resources::LoadSettings(kSettingsName));
}

// Starts from the defaults and replaces them key by key; a malformed value is logged and costs
// that one setting, not the others.
TcpRoom::Settings TcpRoom::ParseSettings(const nlohmann::ordered_json& json) {
    Settings s;
    auto bad = [](const char* key) {
        engine::Log::Warning(std::string("TcpRoom: the setting \"") + key +
                             "\" is malformed; the default stays");
    };
    if (json.contains("role")) {
        const auto& role = json["role"];
        // A value that is not a string compares unequal to both names and ends up as malformed.
        if (role == "host")
            s.role = Role::Host;
        else if (role == "guest")
            s.role = Role::Guest;
        else
            bad("role");
    }
    if (json.contains("host")) {
        if (json["host"].is_string() && IsLoopback(json["host"].get<std::string>()))
            s.host = json["host"].get<std::string>();
        else
            bad("host");
    }
    if (json.contains("port")) {
        // The range is checked on the wide integer, since 70000 cast to 16 bits would become port
        // 4464. Port 0 is accepted and lets the system choose a free one for a host.
        if (json["port"].is_number_integer() && json["port"].get<int64_t>() >= 0 &&
            json["port"].get<int64_t>() <= 65535)
            s.port = static_cast<uint16_t>(json["port"].get<int64_t>());
        else
            bad("port");
    }
    if (json.contains("connectTimeoutSeconds")) {
        const auto& t = json["connectTimeoutSeconds"];
        // Fractions are allowed, so 2.5 gives 2500 ms. The limit of 3600 gives 3600000, which fits
        // an int.
        if (t.is_number() && t.get<double>() > 0 && t.get<double>() <= 3600)
            s.connectTimeoutMs = static_cast<int>(t.get<double>() * 1000);
        else
            bad("connectTimeoutSeconds");
    }
    return s;
}

bool TcpRoom::IsLoopback(const std::string& host) {
    return LoopbackAddress(host, nullptr);
}

std::vector<uint8_t> TcpRoom::HelloPacket(uint8_t version) {
    return {kHelloMagic[0], kHelloMagic[1], kHelloMagic[2], kHelloMagic[3], version};
}

// An empty dispatch selects the engine's main thread queue; another one can be passed to run the
// listener calls elsewhere.
TcpRoom::TcpRoom(Settings settings, Dispatch dispatch)
    : settings_(std::move(settings)),
      dispatch_(dispatch ? std::move(dispatch) : Dispatch(engine::MainThreadQueue::Post)) {}

TcpRoom::~TcpRoom() {
    // The thread is joined first, so it posts nothing more. Raising the session then silences
    // closures still queued, which keep the View alive by themselves.
    Stop();
    ++view_->session;
}

void TcpRoom::CreateQuickGame(uint32_t minOpponents, uint32_t maxOpponents, uint32_t variant,
                              std::weak_ptr<RoomListener> listener) {
    // Ends an earlier session without OnLeftRoom; the new number on the next line also drops what
    // that session had queued.
    Stop();
    const uint64_t session = ++view_->session;
    view_->listener = std::move(listener);
    view_->connected = false;
    view_->peerConnected = false;
    listeningPort_ = 0;
    engine::Log::Info("TcpRoom.CreateQuickGame : " + std::to_string(minOpponents) + "," +
                      std::to_string(maxOpponents) + "," + std::to_string(variant) + " as " +
                      (settings_.role == Role::Host ? kHostId : kGuestId));

    auto worker = std::make_shared<Worker>();
    worker->settings = settings_;
    worker->session = session;
    worker->view = view_;
    worker->dispatch = dispatch_;
    const bool host = settings_.role == Role::Host;
    worker->selfId = host ? kHostId : kGuestId;
    worker->opponentId = host ? kGuestId : kHostId;

    // A two-player room only; refusals reach the listener like any failure.
    std::string refusal;
    int pipeFds[2];
    // A minimum of 0 or 1 passes, but the maximum must be exactly 1: a request for 1 to 2
    // opponents is refused.
    if (minOpponents > 1 || maxOpponents != 1) {
        refusal = "a room has exactly one opponent";
    } else if (!host && !IsLoopback(settings_.host)) {
        refusal = "the room is on 127.0.0.1 only, not " + settings_.host;
    } else if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        refusal = std::string("pipe failed: ") + std::strerror(errno);
    } else {
        worker->wakeRead = pipeFds[0];
        worker->wakeWrite = pipeFds[1];
    }
    if (refusal.empty() && host) {
        // The host listens before this call returns, so the port is known at once and a guest can
        // connect even before the worker thread reaches Accept.
        worker->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(settings_.port);
        socklen_t len = sizeof addr;
        // Allows the port to be bound again while connections of an earlier room linger in
        // TIME_WAIT.
        const int one = 1;
        // The chain stops at the first call that fails, so errno below belongs to that call.
        if (worker->listenFd < 0 ||
            ::setsockopt(worker->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::bind(worker->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(worker->listenFd, 1) != 0 ||
            ::getsockname(worker->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            refusal = "cannot listen on 127.0.0.1:" + std::to_string(settings_.port) + " (" +
                      std::strerror(errno) + ")";
        } else {
            // getsockname has written the bound address back into addr, so this is the real port
            // even when the setting was 0.
            listeningPort_ = ntohs(addr.sin_port);
        }
    }
    if (!refusal.empty()) {
        // Goes through dispatch like later failures. The worker was not stored, so it ends with
        // this function and closes whatever it had opened.
        worker->Fail(refusal);
        return;
    }
    worker_ = worker;
    // The thread holds its own reference, which keeps the worker alive until Run has returned.
    thread_ = std::thread([worker] { worker->Run(); });
}

bool TcpRoom::Stop() {
    if (!worker_) return false;
    {
        // The flag is set before the wake-up, so a worker that wakes finds it; the other way round
        // it could go back to sleep.
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->Wake();
    // Blocks until queued frames are flushed or their time is up. After it no other thread uses
    // the worker, so it can be released.
    if (thread_.joinable()) thread_.join();
    worker_.reset();
    listeningPort_ = 0;
    return true;
}

void TcpRoom::LeaveRoom() {
    const bool wasInRoom = Stop();
    // Raised after the join, so everything the old worker posted is out of date, and OnLeftRoom
    // carries the new number. A new request before it runs drops it as well.
    const uint64_t session = ++view_->session;
    view_->connected = false;
    view_->peerConnected = false;
    engine::Log::Info("TcpRoom.LeaveRoom");
    // No worker means there was nothing to leave, as after a refused request.
    if (!wasInRoom) return;
    dispatch_([view = view_, session] {
        if (view->session != session) return;
        if (auto listener = view->listener.lock()) listener->OnLeftRoom();
    });
}

std::vector<Participant> TcpRoom::GetConnectedParticipants() const {
    if (!view_->connected) return {};
    // The host is listed first on both sides, so the two players see the same order.
    std::vector<Participant> all{{kHostId, kHostId}, {kGuestId, kGuestId}};
    if (view_->peerConnected) return all;
    return {settings_.role == Role::Host ? all[0] : all[1]};
}

std::string TcpRoom::GetSelf() const {
    // The id is known as soon as a worker runs, so it is answered while the request is still
    // pending.
    if (!worker_ && !view_->connected) return {};
    return settings_.role == Role::Host ? kHostId : kGuestId;
}

void TcpRoom::SendMessageToAllReliable(const std::vector<uint8_t>& data) {
    if (!worker_ || !view_->connected || !view_->peerConnected) {
        engine::Log::Warning("TcpRoom: no connected peer; a message of " + std::to_string(data.size()) +
                             " bytes is dropped");
        return;
    }
    // The receiving side applies the same limit and ends the connection over it; dropping the
    // message here keeps the room alive.
    if (data.size() > kMaxPacket) {
        engine::Log::Warning("TcpRoom: a message of " + std::to_string(data.size()) + " bytes is over " +
                             std::to_string(kMaxPacket) + "; dropped");
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->outgoing.push_back(Frame(data));
    }
    // Woken after the lock is released, so the worker does not run straight into a held mutex.
    worker_->Wake();
}

}  // namespace sdk
