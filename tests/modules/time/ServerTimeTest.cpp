/*
 * Tests the server clock at two levels: the pure parsers that turn an NTP packet or a time service
 * body into a time, and the singleton that fetches, retries and reports its state. The fixture
 * records state changes and their frames through a static handler, so settings, fake replies and
 * network status are prepared before Instance() is first called. Tests then step the engine until
 * a state or log line appears and compare the times. Server replies lie around 1 March 2024 and
 * the device clock starts on 16 May 2024, so the two sources can't be confused. The second fixture
 * adds an HTTPS server for the time service.
 */
#include "modules/time/ServerTime.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DateFormat.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/NetServices.h"

namespace {

using engine::SystemTime;
using OrvModule::TimeUtility::ServerTime;
using OrvModule::TimeUtility::ServerTimeSettings;
using OrvModule::TimeUtility::ServerTimeState;
using S = ServerTimeState;

// Throws on text that does not fit the format, so a typing error in a test can't turn into some
// default time.
SystemTime Utc(const char* text) {
    auto t = engine::DateFormat::ParseUtc(text, "yyyy-MM-ddTHH:mm:ss.fffZ");
    if (!t) throw std::invalid_argument(text);
    return *t;
}

std::string Text(SystemTime t) {
    return engine::DateFormat::FormatUtc(t, "yyyy-MM-ddTHH:mm:ss.fffZ");
}

// A server's reply: LI 0, version 4, mode 4, stratum 2, the transmit timestamp in bytes 40..47.
std::vector<uint8_t> NtpReply(uint32_t seconds, uint32_t fraction, uint8_t first = 0x24, uint8_t stratum = 2,
                              size_t size = 48) {
    // Built at the full 48 bytes and cut to size only at the end, so the writes to bytes 40 to 47
    // stay in range even when a 10-byte reply is wanted.
    std::vector<uint8_t> r(48, 0);
    r[0] = first;
    r[1] = stratum;
    for (int i = 0; i < 4; ++i) {
        // Network byte order, highest byte first: 0xE98B9900 becomes E9 8B 99 00 in bytes 40 to
        // 43.
        r[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
        r[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    r.resize(size);
    return r;
}

// 2024-03-01T00:00:00.500Z
constexpr uint32_t kSeconds2024 = 0xE98B9900, kHalfSecond = 0x80000000;

class ServerTimeTest : public support::NetServicesTest {
  protected:
    ServerTimeTest() {
        env.clock->SetUtc(Utc("2024-05-16T06:00:00.000Z"));
        settings.ntpHost = "127.0.0.1";
        ServerTimeSettings::Set(settings);
        pinger->result = 5;
        // Registered before any test creates the instance, so the first state is recorded too. The
        // handler keeps this fixture's address.
        handler = ServerTime::onServerTimeStateChangedHandler.Add([this](ServerTimeState s) {
            states.push_back(s);
            stateFrames.push_back(engine::Time::frameCount());
        });
    }
    ~ServerTimeTest() override {
        // The instance goes first, while its handler is still valid. The handler list is static
        // and outlives the fixture, so the handler has to be removed before the members it writes
        // to are destroyed.
        ServerTime::DestroyInstance();
        ServerTime::onServerTimeStateChangedHandler.Remove(handler);
        ServerTimeSettings::Reset();
    }
    // With no reply queued, an attempt over the fake fails, and tests use that to get failures
    // without waiting for a socket.
    void UseFakeUdp() { engine::UdpExchange::Install(udp); }
    // Publishes the changed copy of the settings. Tests call it before creating the instance that
    // is to use the port.
    void AimAt(uint16_t port) {
        settings.ntpPort = port;
        ServerTimeSettings::Set(settings);
    }
    // The limit of 3000 frames is 50 seconds of engine time; callers assert on the result so that
    // a state that doesn't come ends the test.
    bool Until(const std::function<bool()>& done, int frames = 3000) {
        return support::StepUntil(Engine(), done, frames);
    }
    bool UntilLogged(const std::string& line) {
        return Until([&] { return Log().Contains(line); });
    }
    ServerTimeState State() { return ServerTime::Instance().State(); }

    ServerTimeSettings settings;
    std::shared_ptr<engine::FakeUdpExchange> udp = std::make_shared<engine::FakeUdpExchange>();
    std::vector<ServerTimeState> states;
    std::vector<int64_t> stateFrames;
    int handler = 0;
};

TEST_F(ServerTimeTest, ParseNetworkTimeReadsTheTransmitTimestamp) {
    struct Case {
        uint32_t seconds, fraction;
        const char* expected;  // nullptr: the device's UTC time
    };
    // NTP seconds wrap after 2^32, which falls on 2036-02-07T06:28:16. Small values are therefore
    // read as the next era, while 2^31 and above count from 1900. A timestamp that is zero down to
    // the millisecond counts as missing: a fraction of 1000 is about 0.0002 ms.
    const Case cases[] = {
        {kSeconds2024, kHalfSecond, "2024-03-01T00:00:00.500Z"},
        {0, 0, nullptr},                              // empty: the device's time, before the era pivot
        {0, 1000, nullptr},                           // below a millisecond
        {0xFFFFFFFF, 0, "2036-02-07T06:28:15.000Z"},  // the last second of era 0
        {0, 0x80000000, "2036-02-07T06:28:16.500Z"},  // era 1
        {1, 0, "2036-02-07T06:28:17.000Z"},
        {0x80000000, 0, "1968-01-20T03:14:08.000Z"},  // 2^31 stays in era 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const SystemTime t = ServerTime::ParseNetworkTime(NtpReply(c.seconds, c.fraction));
        EXPECT_EQ(Text(t), c.expected ? c.expected : Text(engine::Time::UtcNow()));
    }
    // Only the low 32 bits are used: 55 66 77 88 reversed is 88 77 66 55.
    EXPECT_EQ(ServerTime::SwapEndianness(0x1122334455667788ull), 0x88776655u);
}

TEST_F(ServerTimeTest, OnlyAServersSynchronisedReplyWithATimeIsUsable) {
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        const char* refusal;  // nullptr: usable
    };
    // The first byte packs LI in two bits, the version in three and the mode in three. 0x1B is 00
    // 011 011, a client's request, so a host that just echoes the packet is refused; 0xE4 is 11
    // 100 100, where LI 3 marks an unsynchronised clock. Stratum 0 and 16 lie just outside the
    // accepted range at either end.
    const Case cases[] = {
        {"good", NtpReply(kSeconds2024, kHalfSecond), nullptr},
        {"broadcast", NtpReply(kSeconds2024, 0, 0x25), "mode 5"},
        {"10 bytes", NtpReply(kSeconds2024, 0, 0x24, 2, 10), "only 10 bytes"},
        {"mode 0", NtpReply(kSeconds2024, 0, 0x20), "mode 0"},
        {"client echo", NtpReply(kSeconds2024, 0, 0x1B), "mode 3"},
        {"stratum 0", NtpReply(kSeconds2024, 0, 0x24, 0), "stratum 0"},
        {"stratum 16", NtpReply(kSeconds2024, 0, 0x24, 16), "stratum 16"},
        {"LI 3", NtpReply(kSeconds2024, 0, 0xE4), "clock not synchronised"},
        {"zero timestamp", NtpReply(0, 0), "no transmit timestamp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = ServerTime::RefuseReply(c.reply);
        if (c.refusal)
            EXPECT_EQ(refusal, std::optional<std::string>(c.refusal));
        else
            EXPECT_FALSE(refusal) << *refusal;
    }
}

TEST_F(ServerTimeTest, TimeServiceBodiesAreFourteenDigitsInRange) {
    // White space around the digits is accepted but not between them. The refused dates have the
    // right length and fail on range alone: month 13, 30 February in a leap year, hour 24.
    const std::pair<const char*, const char*> cases[] = {
        {"20240301000000", "2024-03-01T00:00:00.000Z"},
        {"20240301000000\n", "2024-03-01T00:00:00.000Z"},
        {" \t20241231235959\r\n", "2024-12-31T23:59:59.000Z"},
        {"2024030100000", nullptr},
        {"202403010000000", nullptr},
        {"20241301000000", nullptr},
        {"20240230000000", nullptr},
        {"20240301240000", nullptr},
        {"2024 301000000", nullptr},
        {"<html>500 Internal Server Error</html>", nullptr},
        {"", nullptr},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        const auto t = ServerTime::ParseTimeServiceBody(body);
        if (expected) {
            // The assertion guards the dereference on the next line.
            ASSERT_TRUE(t);
            EXPECT_EQ(Text(*t), expected);
        } else {
            EXPECT_FALSE(t);
        }
    }
}

TEST_F(ServerTimeTest, SettingsAreReadFromTheAssetAndBadValuesKeepTheirDefaults) {
    // Load reads the asset and ignores the loopback host that the fixture has set.
    const auto shipped = ServerTimeSettings::Load();
    EXPECT_EQ(shipped.ntpHost, "pool.ntp.org");
    EXPECT_EQ(shipped.ntpPort, 123);
    EXPECT_EQ(shipped.ntpTimeoutMs, 500);
    EXPECT_EQ(shipped.timeServiceBase, "");
    EXPECT_EQ(shipped.timeServiceTimeout, 5);

    std::filesystem::create_directories(dir / "assets" / "settings");
    std::ofstream(dir / "assets" / "settings" / "ServerTime.json")
        << R"({"ntpHost": "", "ntpPort": 70000, "ntpTimeoutMs": -1, "timeServiceBase": 1, "timeServiceTimeout": 0})";
    // From here resources come from the test's own directory. The log is cleared afterwards so
    // that the warning count covers this one load.
    engine::Resources::SetRoot(dir / "assets");
    Log().Clear();
    const auto bad = ServerTimeSettings::Load();
    engine::Resources::ResetRoot();
    EXPECT_EQ(bad.ntpHost, "pool.ntp.org");
    EXPECT_EQ(bad.ntpPort, 123);
    EXPECT_EQ(bad.ntpTimeoutMs, 500);
    EXPECT_EQ(bad.timeServiceBase, "");
    EXPECT_EQ(bad.timeServiceTimeout, 5);
    // One warning for each of the five bad fields: an empty host, a port above 65535, a negative
    // timeout, a number where text belongs and a zero timeout.
    EXPECT_EQ(Log().Count(engine::LogType::Warning), 5u);
}

TEST_F(ServerTimeTest, SntpFromALoopbackResponderGivesAValidTimeThatAdvancesWithRealTime) {
    std::vector<uint8_t> request;
    support::UdpResponder responder([&](const std::vector<uint8_t>& r) {
        request = r;
        return NtpReply(kSeconds2024, kHalfSecond);
    });
    AimAt(responder.port());
    ServerTime& st = ServerTime::Instance();
    EXPECT_EQ(st.PrevCheckerKey(), 1);
    // Creating the instance has not pinged anything yet; that takes a frame.
    EXPECT_EQ(pinger->pinged, std::vector<std::string>{});
    ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Valid}));
    EXPECT_EQ(pinger->pinged, std::vector<std::string>{"127.0.0.1"});
    EXPECT_TRUE(Log().Contains("Get ServerTime!"));
    EXPECT_TRUE(Log().Contains("Received ServerTime >> 03/01/2024 00:00:00"));
    EXPECT_TRUE(Log().Contains("Success! >> 0"));
    EXPECT_EQ(responder.heard(), 1);
    ASSERT_EQ(request.size(), 48u);
    // The request has mode 3, client, and version 3, in the 48 bytes of a plain NTP packet.
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_TRUE(st.IsValidServerTime());
    EXPECT_EQ(Text(st.GetServerTime(false)), "2024-03-01T00:00:00.500Z");
    Frames(600);  // ten seconds of real time
    // The time held moves on with the clock: 0.5 s plus 600 frames at 60 a second is 10.5 s. No
    // second request is needed for that.
    EXPECT_EQ(Text(st.GetServerTime(false)), "2024-03-01T00:00:10.500Z");
    EXPECT_EQ(st.GetServerTime(true), st.GetServerTime(false));
}

TEST_F(ServerTimeTest, EachBadReplyIsAFailedAttempt) {
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> reply;
        int delayMs;
    };
    // The last reply is a good one that comes too late, 700 ms against a timeout of 500 ms, so it
    // must count the same as no reply.
    const Case cases[] = {
        {"10 bytes", NtpReply(kSeconds2024, 0, 0x24, 2, 10), 0},
        {"mode 0", NtpReply(kSeconds2024, 0, 0x20), 0},
        {"stratum 0", NtpReply(kSeconds2024, 0, 0x24, 0), 0},
        {"LI 3", NtpReply(kSeconds2024, 0, 0xE4), 0},
        {"zero timestamp", NtpReply(0, 0), 0},
        {"none", std::nullopt, 0},
        {"700 ms late", NtpReply(kSeconds2024, kHalfSecond), 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::UdpResponder responder([&](const std::vector<uint8_t>&) { return c.reply; });
        responder.delayMs = c.delayMs;
        AimAt(responder.port());
        ServerTime& st = ServerTime::Instance();
        ASSERT_TRUE(UntilLogged("Fail! >> 0"));
        EXPECT_EQ(st.State(), S::Receiving);  // a retry follows
        EXPECT_FALSE(st.IsValidServerTime());
        // A failed attempt logs the zero time, year 1, in place of a received one.
        EXPECT_TRUE(Log().Contains("Received ServerTime >> 01/01/0001 00:00:00"));
        EXPECT_EQ(responder.heard(), 1);
        ServerTime::DestroyInstance();
        // Waits for the network workers after the instance is gone and before the log is cleared,
        // so an old attempt can't leave lines in the next case's log.
        engine::NetWorkers::WaitAll();
        Log().Clear();
    }
}

TEST_F(ServerTimeTest, FourFailedAttemptsOneRealSecondApartEndInvalidWithTheDeviceTime) {
    UseFakeUdp();
    engine::Time::SetTimeScale(0);  // a paused game still retries
    ServerTime& st = ServerTime::Instance();
    // The extra test on states makes sure that Invalid was really announced, and is not just what
    // the instance holds before its first notification.
    ASSERT_TRUE(Until([&] { return st.State() == S::Invalid && !states.empty(); }));
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Receiving, S::Receiving, S::Receiving, S::Invalid}));
    // Compares the four Receiving notifications, one per attempt. A gap of 60 to 63 frames is the
    // one second of waiting plus a few frames for the attempt itself. The final Invalid has no
    // such wait and is left out.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GE(stateFrames[i] - stateFrames[i - 1], 60);
        EXPECT_LE(stateFrames[i] - stateFrames[i - 1], 63);
    }
    EXPECT_EQ(udp->requests.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Log().Contains("Fail! >> " + std::to_string(i)));
    EXPECT_EQ(st.GetServerTime(false), engine::Time::UtcNow());
    Frames(600);
    // Ten seconds later it still follows the device clock, so the fallback is not a time frozen at
    // the moment of failure.
    EXPECT_EQ(Text(st.GetServerTime(false)), Text(engine::Time::UtcNow()));
}

TEST_F(ServerTimeTest, WithoutANetworkNoFetchStarts) {
    UseFakeUdp();
    status->reachable = false;
    int removedCalls = 0;
    const int removed = ServerTime::onServerTimeStateChangedHandler.Add([&](S) { ++removedCalls; });
    // Removed before the instance exists, so not even the first notification may reach it.
    ServerTime::onServerTimeStateChangedHandler.Remove(removed);
    ServerTime& st = ServerTime::Instance();
    Frames(120);
    EXPECT_EQ(states, std::vector<S>{S::Invalid});
    EXPECT_EQ(removedCalls, 0);
    // Two seconds without a network produce neither a ping nor a request, and Invalid is announced
    // once, not repeated.
    EXPECT_TRUE(udp->requests.empty());
    EXPECT_TRUE(pinger->pinged.empty());
    EXPECT_EQ(st.GetServerTime(false), engine::Time::UtcNow());
}

TEST_F(ServerTimeTest, LosingReachabilityFallsBackAtOnceAndRegainingItReceivesAgain) {
    UseFakeUdp();
    udp->Reply(NtpReply(kSeconds2024, kHalfSecond));
    udp->Reply(NtpReply(kSeconds2024 + 60, 0));
    ServerTime& st = ServerTime::Instance();
    ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
    std::optional<SystemTime> toldInvalidAt;
    // Asks for the time from inside the notification. This shows that the state and the time have
    // both changed before the handlers are called.
    const int id = ServerTime::onServerTimeStateChangedHandler.Add([&](S s) {
        if (s == S::Invalid) toldInvalidAt = ServerTime::Instance().GetServerTime(false);
    });
    status->reachable = false;
    Frames(1);
    ServerTime::onServerTimeStateChangedHandler.Remove(id);
    EXPECT_EQ(st.State(), S::Invalid);
    EXPECT_EQ(st.GetServerTime(false), engine::Time::UtcNow());
    EXPECT_EQ(toldInvalidAt, engine::Time::UtcNow());  // the callback already sees the device's time
    status->reachable = true;
    ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Valid, S::Invalid, S::Receiving, S::Valid}));
    // The second reply is 60 s later than the first and has no fraction, so this value can't come
    // from the time held before.
    EXPECT_EQ(Text(st.GetServerTime(false)), "2024-03-01T00:01:00.000Z");
}

TEST_F(ServerTimeTest, AFetchWhileValidIsUpdatingAndItsFailuresEndInvalid) {
    UseFakeUdp();
    udp->Reply(NtpReply(kSeconds2024, kHalfSecond));
    udp->Reply(NtpReply(kSeconds2024 + 3600, 0));
    ServerTime& st = ServerTime::Instance();
    ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
    // A new checker reports reachable once more: the fetch runs while a valid time is held.
    st.SwitchToGoogle();
    EXPECT_EQ(st.PrevCheckerKey(), 2);
    // Waits on the number of notifications because the state is already Valid at this point, and a
    // wait for Valid would end before the fetch had run.
    ASSERT_TRUE(Until([&] { return states.size() == 4; }));
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Valid, S::Updating, S::Valid}));
    EXPECT_EQ(Text(st.GetServerTime(false)), "2024-03-01T01:00:00.000Z");
    // Every attempt of the next one fails (no replies left): it stays Updating, then falls back.
    st.SwitchToGoogle();
    ASSERT_TRUE(Until([&] { return st.State() == S::Invalid; }));
    // Four attempts announce Updating each, the same number as for a first fetch. The old time
    // stays valid until the last has failed, and only then does the device's time take over.
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Valid, S::Updating, S::Valid, S::Updating, S::Updating,
                                      S::Updating, S::Updating, S::Invalid}));
    EXPECT_EQ(st.GetServerTime(false), engine::Time::UtcNow());
}

TEST_F(ServerTimeTest, AnOlderChainsFailureAfterANewerSuccessChangesNothing) {
    UseFakeUdp();
    // Held requests stay open until the test answers them, which lets it answer the newer one
    // first.
    udp->hold = true;
    ServerTime& st = ServerTime::Instance();
    ASSERT_TRUE(Until([&] { return udp->held.size() == 1; }));
    // A drop and return of the network starts a second chain while the first still waits. Index 0
    // in held is then the old attempt and index 1 the new one.
    status->reachable = false;  // the first chain's attempt is still out
    Frames(1);
    status->reachable = true;
    ASSERT_TRUE(Until([&] { return udp->held.size() == 2; }));
    engine::UdpReply good;
    good.received = true;
    good.data = NtpReply(kSeconds2024, kHalfSecond);
    udp->AnswerHeld(1, good);
    ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
    engine::UdpReply failed;
    failed.error = "timed out";
    udp->AnswerHeld(0, failed);
    // Five seconds, well past the one-second retry delay, so a retry by the old chain would have
    // shown up as a third request.
    Frames(300);
    EXPECT_EQ(st.State(), S::Valid);
    EXPECT_EQ(states, (std::vector<S>{S::Receiving, S::Invalid, S::Receiving, S::Valid}));
    EXPECT_EQ(udp->requests.size(), 2u);  // the old chain did not retry
    EXPECT_FALSE(Log().ContainsSubstring("Fail!"));
}

TEST_F(ServerTimeTest, WithoutATimeServiceTheHttpSourceIsNeverReachable) {
    // settings.timeServiceBase is empty: the checker's HEAD of "/api/time.php" fails every probe.
    ServerTime& st = ServerTime::Instance();
    st.SwitchToLarkspire();
    ASSERT_TRUE(Until([&] { return !states.empty(); }, 2000));
    EXPECT_EQ(states, std::vector<S>{S::Invalid});
    EXPECT_FALSE(Log().Contains("Get ServerTime!"));
}

// The maker's time service over HTTPS, with a CA made for the test.
class ServerTimeServiceTest : public ServerTimeTest {
  protected:
    // The server is built from the certificates, which works because certs is declared before
    // https and so is initialised first.
    ServerTimeServiceTest() : https(certs.server(), certs.serverKey()) {
        https.server.Get("/api/time.php", [this](const httplib::Request& req, httplib::Response& res) {
            // httplib also uses Get handlers for HEAD. The reachability probe is a HEAD, and
            // returning here lets it succeed whatever answer the test has set for the fetch
            // itself.
            if (req.method == "HEAD") return;
            int s = 200;
            std::string b;
            bool l = false;
            {
                // The handler runs on a server thread while the test changes the answer on its
                // own. The values are copied and the lock is released before the possible 30 s
                // wait, so Answer() isn't blocked by it.
                std::lock_guard lock(mutex);
                s = status;
                b = body;
                l = late;
            }
            if (l) {
                trickle.Closing(std::chrono::seconds(30));  // no answer until the test ends
                return;
            }
            res.status = s;
            res.set_content(b, "text/plain");
        });
        https.Start();
        certs.WriteCaPem(dir.Path() / "ca.pem");
        engine::NetworkSettings net;
        net.caBundle = (dir.Path() / "ca.pem").string();
        // The test's own CA has to be in the bundle, or the HTTPS client would reject the
        // certificate.
        engine::NetworkSettings::Set(net);
        settings.timeServiceBase = "https://127.0.0.1:" + std::to_string(https.port());
        ServerTimeSettings::Set(settings);
    }
    ~ServerTimeServiceTest() override {
        // Releases a handler that is still waiting before the server is stopped; otherwise Stop
        // would have to sit out the rest of its 30 s.
        trickle.Close();
        https.Stop();
    }
    // Call this before StartLarkspire. With nothing set, the server answers 200 with an empty
    // body, which is no time.
    void Answer(int s, std::string b, bool l = false) {
        std::lock_guard lock(mutex);
        status = s;
        body = std::move(b);
        late = l;
    }
    ServerTime& StartLarkspire() {
        ServerTime& st = ServerTime::Instance();
        // Switches in the same frame that created the instance, before the default NTP checker has
        // had a chance to probe.
        st.SwitchToLarkspire();
        return st;
    }

    support::TestCertificates certs;
    support::LoopbackServer<httplib::SSLServer> https;
    std::mutex mutex;
    int status = 200;
    std::string body;
    bool late = false;
};

TEST_F(ServerTimeServiceTest, BodiesOfTheTimeService) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* expected;  // nullptr: a failed attempt
    };
    // The body decides and not the HTTP status: a 500 that carries fourteen digits is accepted,
    // while the 500 with an HTML page fails for lack of digits.
    const Case cases[] = {
        {"valid", 200, "20240301000000", "2024-03-01T00:00:00.000Z"},
        {"trailing LF", 200, "20240301000000\n", "2024-03-01T00:00:00.000Z"},
        {"13 digits", 200, "2024030100000", nullptr},
        {"500 page", 500, "<html><body>500 Internal Server Error</body></html>", nullptr},
        {"500 with digits", 500, "20240301000000", "2024-03-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        ServerTime& st = StartLarkspire();
        EXPECT_EQ(st.GetCheckHost(), ServerTime::CheckHost::Larkspire);
        if (c.expected) {
            ASSERT_TRUE(Until([&] { return st.State() == S::Valid; }));
            EXPECT_EQ(Text(st.GetServerTime(false)), c.expected);
        } else {
            ASSERT_TRUE(UntilLogged("Fail! >> 0"));
            // A first failure leaves the state at Receiving because more attempts follow.
            EXPECT_EQ(st.State(), S::Receiving);
        }
        EXPECT_TRUE(pinger->pinged.empty());  // the NTP checker was replaced before it probed
        ServerTime::DestroyInstance();
        Log().Clear();
    }
}

TEST_F(ServerTimeServiceTest, AnAnswerAfterFiveSecondsIsAFailedAttempt) {
    Answer(200, "", true);
    StartLarkspire();
    ASSERT_TRUE(UntilLogged("Get ServerTime!"));
    // 295 frames are about 4.92 s, just short of the 5 s timeout, and the ten after them reach
    // about 5.08 s. The failure must fall in between.
    Frames(295);
    EXPECT_FALSE(Log().ContainsSubstring("Fail!"));
    Frames(10);
    EXPECT_TRUE(Log().Contains("Fail! >> 0"));
    EXPECT_TRUE(Log().Contains("Received ServerTime >> 01/01/0001 00:00:00"));
}

}  // namespace
