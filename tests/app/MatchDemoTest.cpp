// --match: two game processes play one match over the desktop room on 127.0.0.1, each printing
// its steps as JSON lines; bad values stop the game with exit code 2.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/FloeRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// The game started in the background with its standard output on a pipe.
class Background {
  public:
    // Forks, then replaces the child with the game. The child's standard output goes to the pipe
    // and its errors to the file `err`, so a failed check can print them while the lines are read
    // live. If the pipe can't be made, the members keep their defaults: no stream, no child.
    Background(const std::filesystem::path& data, const std::vector<std::string>& args,
               const std::filesystem::path& err) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(e, 2);
            ::close(fds[0]);
            // These strings own the bytes that `argv` points into, so the list has to be complete
            // before the pointers are taken and must live until `execv`.
            std::vector<std::string> all = {FLOE_BINARY, "--data-dir", data.string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            // `execv` finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(FLOE_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent's write end is closed before this; while it stayed open, reading would never
        // reach the end of the output, even after the child exits.
        out_ = ::fdopen(fds[0], "r");
    }
    // The read end closes before the wait, so a child still printing can't block for ever on a
    // full pipe. A code below -1 means nobody has waited yet; a child is reaped once only.
    ~Background() {
        if (out_) std::fclose(out_);
        if (pid_ > 0 && code_ < -1) Wait();
    }
    // The next line of its output; none at its end.
    std::optional<std::string> Line() {
        if (!out_) return std::nullopt;
        std::string line;
        char buf[1024];
        // `fgets` hands over at most 1023 characters at a time, so a longer line is joined from
        // pieces until its newline arrives.
        while (std::fgets(buf, sizeof buf, out_)) {
            line += buf;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                return line;
            }
        }
        // The output may end without a newline; that last piece still counts as a line.
        if (!line.empty()) return line;
        return std::nullopt;
    }
    // Blocks until the child ends. Read the output to its end first, since a child with a full
    // pipe can't finish. Gives the exit code, or -1 when a signal ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int code_ = -2;
};

// Keeps the lines whose text begins with the "match" member and drops the rest unparsed, so other
// output need not be JSON.
std::vector<json> MatchLines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"match\"", 0) == 0) lines.push_back(json::parse(line));
    return lines;
}

// The lines without the sends and receipts, and those two kinds apart (each in its own order).
struct Steps {
    std::vector<json> main;
    std::vector<int> sent, received;
};
// Sends and receipts of two processes may interleave differently from run to run. Taken apart,
// each sequence can be compared exactly without fixing how they mix.
Steps Split(const std::vector<json>& lines) {
    Steps s;
    for (const json& line : lines) {
        if (line["match"] == "send")
            s.sent.push_back(line["turn"]);
        else if (line["match"] == "recv")
            s.received.push_back(line["turn"]);
        else
            s.main.push_back(line);
    }
    return s;
}

TEST(MatchDemo, TwoProcessesPlayOneMatch) {
    support::TempDir dir("floe-match");
    std::filesystem::create_directories(dir / "host");
    std::filesystem::create_directories(dir / "guest");
    // Port 0 leaves the choice of a free port to the system; the host's "listening" line tells
    // which one it got.
    Background host(dir / "host", {"--headless", "--realtime", "--match", "host:0"}, dir / "host-err");
    std::vector<json> hostLines;
    int port = 0;
    // Stops at the "listening" line, as the guest can't start without the port. If the output ends
    // first, `port` stays 0 and the assertion below fails.
    while (auto line = host.Line()) {
        if (line->rfind("{\"match\"", 0) != 0) continue;
        hostLines.push_back(json::parse(*line));
        if (hostLines.back()["match"] == "listening") {
            port = hostLines.back()["port"];
            break;
        }
    }
    ASSERT_GT(port, 0) << support::ReadAll(dir / "host-err");
    const auto guest = support::RunFloe(
        dir.Path(), dir / "guest", "--headless --realtime --match join:127.0.0.1:" + std::to_string(port));
    // The guest has finished by now; what the host printed meanwhile is read to its end before the
    // wait.
    while (auto line = host.Line())
        if (line->rfind("{\"match\"", 0) == 0) hostLines.push_back(json::parse(*line));
    EXPECT_EQ(host.Wait(), 0) << support::ReadAll(dir / "host-err");
    EXPECT_EQ(guest.code, 0) << guest.err;

    const Steps h = Split(hostLines);
    const std::vector<json> hostMain = {
        {{"match", "listening"}, {"port", port}},
        {{"match", "open"}, {"ok", true}, {"master", true}},
        {{"match", "ready"}, {"opponent", "guest"}, {"message", "hello from guest"}},
        {{"match", "fin"}, {"score", 30}, {"turns", 3}},
        {{"match", "rematch"}, {"result", false}},
        {{"match", "close"}, {"opponent", false}},
    };
    EXPECT_EQ(h.main, hostMain);
    EXPECT_EQ(h.sent, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.received, (std::vector<int>{1, 2, 3}));

    const Steps g = Split(MatchLines(guest.out));
    // The mirror of the host's list: no "listening" line, `master` false, and `opponent` true at
    // the close where the host has false.
    const std::vector<json> guestMain = {
        {{"match", "open"}, {"ok", true}, {"master", false}},
        {{"match", "ready"}, {"opponent", "host"}, {"message", "hello from host"}},
        {{"match", "fin"}, {"score", 30}, {"turns", 3}},
        {{"match", "rematch"}, {"result", false}},
        {{"match", "close"}, {"opponent", true}},
    };
    EXPECT_EQ(g.main, guestMain) << guest.out;
    EXPECT_EQ(g.sent, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g.received, (std::vector<int>{1, 2, 3}));
}

TEST(MatchDemo, NoRoomAtThePortIsAnErrorWithExitOne) {
    support::TempDir dir("floe-match");
    std::filesystem::create_directories(dir / "data" / "settings");
    std::ofstream(dir / "data" / "settings" / "MatchRoom.json") << R"({"connectTimeoutSeconds": 0.5})";
    // A port nothing listens on.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so `bind` picks a free one and `getsockname` reads
    // it back. Closing the socket then leaves that number without a listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    const auto run = support::RunFloe(
        dir.Path(), dir / "data",
        "--headless --realtime --match join:127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
    EXPECT_EQ(run.code, 1) << run.err;
    const auto lines = MatchLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // A failed join still reports its "open" step, with `ok` false, and the error line follows it.
    EXPECT_EQ(lines[0], (json{{"match", "open"}, {"ok", false}, {"master", false}}));
    EXPECT_EQ(lines[1]["match"], "error");
    EXPECT_EQ(lines[1]["reason"], "the room did not open");
}

// In turn: a port that is no number, one above 65535, an address other than loopback, port 0 for a
// join (a host may use it), neither host nor join, and a match together with a level.
TEST(MatchDemo, BadValuesExitWithTwo) {
    support::TempDir dir("floe-match");
    for (const char* args :
         {"--headless --frames 1 --match host:abc", "--headless --frames 1 --match host:70000",
          "--headless --frames 1 --match join:10.0.0.1:4000",
          "--headless --frames 1 --match join:127.0.0.1:0", "--headless --frames 1 --match play",
          "--headless --match host:0 --level 0"}) {
        SCOPED_TRACE(args);
        const auto run = support::RunFloe(dir.Path(), dir / "data", args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("--match"), std::string::npos) << run.err;
    }
}

}  // namespace
