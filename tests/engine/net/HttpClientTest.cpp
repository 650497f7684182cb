/*
 * Runs HttpClient against an httplib server started by the test, over plain HTTP and TLS. A test
 * registers its handlers, starts the server, sends a request and steps the engine until the
 * request is done. Handlers run on server threads beside the test, so what they share goes through
 * a mutex or the Gate, which also lets a test hold an answer back. Network settings and the main
 * thread queue are global, so the fixtures reset and clear them at the end.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine/net/NetworkSettings.h"
#include "support/NetTest.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;

// A gate the server's handler waits at until the test opens it.
struct Gate {
    std::mutex mutex;
    // One condition variable serves both flags, so changes notify all waiters and each checks its
    // own flag.
    std::condition_variable cv;
    bool open = false;
    bool serverSawClose = false;

    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
    // False means the limit passed with the gate shut. Testing the flag in the wait also covers a
    // gate opened before the wait began and a wakeup without cause.
    bool WaitOpen(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, limit, [this] { return open; });
    }
    void NoteClose() {
        std::lock_guard lock(mutex);
        serverSawClose = true;
        cv.notify_all();
    }
    bool WaitClose(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, limit, [this] { return serverSawClose; });
    }
};

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() { engine::NetworkSettings::Set({}); }
    ~HttpClientTest() override {
        // Members are destroyed in reverse order, gate before server, so the server is stopped
        // here while its handlers can still use the gate. The queue is cleared last, to drop
        // answers that came in until then.
        server.Stop();
        engine::NetworkSettings::Reset();
        engine::MainThreadQueue::Clear();
    }

    // Returns the request even if it did not finish in time: ASSERT macros need a void function,
    // so the failure is noted with the URL and the test goes on.
    std::shared_ptr<HttpRequest> Finish(std::shared_ptr<HttpRequest> request) {
        EXPECT_TRUE(support::StepUntil(env.engine, [&] { return request->isDone(); })) << request->url();
        return request;
    }

    floe_test::TestEngine env;
    support::HttpServer server;
    Gate gate;
};

TEST_F(HttpClientTest, GetGivesBodyHeadersAndStatus) {
    server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Floe", "yes");
        res.set_content("hi there", "text/plain");
    });
    server.Start();
    auto r = Finish(HttpClient::Instance().Get(server.Url("http", "/hello")));
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hi there");
    EXPECT_EQ(r->responseHeaders().at("X-Floe"), "yes");
    EXPECT_EQ(r->responseHeaders().at("Content-Type"), "text/plain");
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->downloadProgress(), 1.f);
}

TEST_F(HttpClientTest, ErrorStatusKeepsItsBodyAndHeadHasNoBody) {
    server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("it broke", "text/plain");
    });
    server.server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Kind", "page");
        res.set_content("a body HEAD must not carry", "text/plain");
    });
    server.Start();
    auto broken = Finish(HttpClient::Instance().Get(server.Url("http", "/broken")));
    EXPECT_EQ(broken->responseCode(), 500);
    // An answer with an error status is an HTTP error, not a network error: the transfer itself
    // worked, and the error text names the status.
    EXPECT_TRUE(broken->isHttpError());
    EXPECT_FALSE(broken->isNetworkError());
    EXPECT_EQ(broken->text(), "it broke");
    EXPECT_EQ(broken->error(), "HTTP 500");

    // httplib answers HEAD through the Get handler, so X-Kind shows that the handler ran while no
    // body came back.
    auto head = Finish(HttpClient::Instance().Head(server.Url("http", "/page")));
    EXPECT_EQ(head->responseCode(), 200);
    EXPECT_EQ(head->responseHeaders().at("X-Kind"), "page");
    EXPECT_EQ(head->text(), "");
}

TEST_F(HttpClientTest, NothingListeningIsANetworkError) {
    server.Start();
    const std::string url = server.Url("http", "/gone");
    server.Stop();  // the port is free again: the connection is refused
    auto r = Finish(HttpClient::Instance().Get(url));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_FALSE(r->error().empty());
    EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(HttpClientTest, ProgressFollowsTheBodyAsItArrives) {
    server.server.Get("/half", [this](const httplib::Request&, httplib::Response& res) {
        // The provider is called again with the offset reached so far: the first call writes 5 of
        // the 10 bytes, the second waits for the gate. That holds progress at 5 / 10 until the
        // test has checked it.
        res.set_content_provider(10, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) return sink.write("01234", 5);
            // The limit keeps a failed test from hanging; false ends the transfer.
            if (!gate.WaitOpen(std::chrono::seconds(10))) return false;
            return sink.write("56789", 5);
        });
    });
    server.Start();
    auto r = HttpClient::Instance().Get(server.Url("http", "/half"));
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return r->downloadProgress() > 0; }));
    EXPECT_FLOAT_EQ(r->downloadProgress(), 0.5f);
    EXPECT_FALSE(r->isDone());
    gate.Open();
    Finish(r);
    EXPECT_EQ(r->text(), "0123456789");
    EXPECT_EQ(r->downloadProgress(), 1.f);
}

TEST_F(HttpClientTest, AbortEndsTheTransferAndTheServerSeesIt) {
    server.server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
        // A declared length of 1 << 30 bytes, sent one at a time, keeps the transfer from ending
        // by itself and progress below 1.
        res.set_content_provider(1 << 30, "text/plain", [this](size_t, size_t, httplib::DataSink& sink) {
            // A byte at a time until the client is gone.
            for (;;) {
                // A failed write is how the handler learns that the client has closed the
                // connection.
                if (!sink.write("x", 1)) {
                    gate.NoteClose();
                    return false;
                }
                // This test does not open the gate, so the wait is a 5 ms pause between bytes.
                gate.WaitOpen(std::chrono::milliseconds(5));
            }
        });
    });
    server.Start();
    auto r = HttpClient::Instance().Get(server.Url("http", "/endless"));
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return r->downloadProgress() > 0; }));
    r->Abort();
    // Abort settles the request in the call, without a step of the engine.
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "aborted");
    EXPECT_TRUE(gate.WaitClose(std::chrono::seconds(10)));
    env.Frames(3);  // answers still queued from before the abort change nothing
    EXPECT_EQ(r->error(), "aborted");
    EXPECT_LT(r->downloadProgress(), 1.f);
}

TEST_F(HttpClientTest, AnyVerbWithItsBodyAndHeaders) {
    struct Seen {
        std::string method, body, agent, token, length;
    };
    std::mutex mutex;
    std::vector<Seen> seen;
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        seen.push_back({req.method, req.body, req.get_header_value("User-Agent"),
                        req.get_header_value("X-Token"), req.get_header_value("Content-Length")});
        res.set_content("ok", "text/plain");
    };
    server.server.Put("/thing", record);
    server.server.Post("/thing", record);
    server.server.Delete("/thing", record);
    server.server.Patch("/thing", record);
    server.Start();
    struct Case {
        const char* verb;
        // Tells an empty body from none: a PUT with an empty body must still send Content-Length
        // 0.
        bool hasBody;
        std::string body;
    };
    // The first body is built with its length, because a plain C string would stop at the zero
    // byte; it must arrive as 3 bytes.
    const Case cases[] = {
        {"PUT", true, std::string("a\0b", 3)},
        {"PUT", true, ""},
        {"POST", true, "x=1&y=2"},
        {"DELETE", true, "gone"},
        {"DELETE", false, ""},
        {"PATCH", true, "{}"},
    };
    for (const auto& c : cases) {
        engine::HttpRequestOptions o;
        o.verb = c.verb;
        o.hasBody = c.hasBody;
        o.body = c.body;
        o.headers = {{"User-Agent", "floe-test"}, {"X-Token", "t1"}};
        auto r = Finish(HttpClient::Instance().Send(server.Url("http", "/thing"), o));
        EXPECT_EQ(r->verb(), c.verb);
        EXPECT_EQ(r->method(), HttpRequest::Method::Other);
        EXPECT_EQ(r->text(), "ok") << c.verb << " " << r->error();
        std::lock_guard lock(mutex);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().method, c.verb);
        EXPECT_EQ(seen.back().body, c.body) << c.verb;
        EXPECT_EQ(seen.back().agent, "floe-test") << "a header given replaces the client's own";
        EXPECT_EQ(seen.back().token, "t1");
        if (c.hasBody) {
            EXPECT_EQ(seen.back().length, std::to_string(c.body.size())) << c.verb;
        }
    }
}

TEST_F(HttpClientTest, PastItsTimeLimitARequestIsANetworkError) {
    server.server.Get("/late", [this](const httplib::Request&, httplib::Response& res) {
        gate.WaitOpen(std::chrono::seconds(10));
        res.set_content("too late", "text/plain");
    });
    server.Start();
    engine::HttpRequestOptions o;
    o.timeoutSeconds = 0.2;
    auto r = Finish(HttpClient::Instance().Send(server.Url("http", "/late"), o));
    // Opened after the client has given up, so the handler can end and teardown need not wait out
    // its 10 seconds.
    gate.Open();
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->text(), "");
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

class HttpClientTlsTest : public ::testing::Test {
  protected:
    // certs is declared before server, so it is built in time to supply the certificate and key.
    HttpClientTlsTest() : server(certs.server(), certs.serverKey()) {
        server.server.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("sealed", "text/plain");
        });
        server.Start();
        // The client takes its CA as a file path, so the test CA is written out before a request
        // is made.
        certs.WriteCaPem(dir / "ca.pem");
    }
    ~HttpClientTlsTest() override {
        engine::NetworkSettings::Reset();
        engine::MainThreadQueue::Clear();
    }

    std::shared_ptr<HttpRequest> Fetch(const std::string& caBundle) {
        engine::NetworkSettings settings;
        settings.caBundle = caBundle;
        engine::NetworkSettings::Set(settings);
        auto r = HttpClient::Instance().Get(server.Url("https", "/secure"));
        EXPECT_TRUE(support::StepUntil(env.engine, [&] { return r->isDone(); }));
        return r;
    }

    floe_test::TestEngine env;
    support::TempDir dir{"floe-https"};
    support::TestCertificates certs;
    support::LoopbackServer<httplib::SSLServer> server;
};

TEST_F(HttpClientTlsTest, TheTestCaPassesAndTheSystemBundleFails) {
    auto trusted = Fetch((dir / "ca.pem").string());
    EXPECT_FALSE(trusted->isNetworkError()) << trusted->error();
    EXPECT_EQ(trusted->text(), "sealed");

    // Same server and path as above with another bundle: the certificate is refused before any
    // body arrives.
    auto untrusted = Fetch("");
    EXPECT_TRUE(untrusted->isNetworkError());
    EXPECT_EQ(untrusted->text(), "");
    EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
}

TEST_F(HttpClientTlsTest, ARequestsOwnCaFileStandsForTheSetting) {
    // Default settings do not name the test CA, so the file in the request's options is what makes
    // it pass.
    engine::NetworkSettings::Set({});
    engine::HttpRequestOptions o;
    o.caBundle = (dir / "ca.pem").string();
    auto r = HttpClient::Instance().Send(server.Url("https", "/secure"), o);
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return r->isDone(); }));
    EXPECT_FALSE(r->isNetworkError()) << r->error();
    EXPECT_EQ(r->text(), "sealed");
}

}  // namespace
