/*
 * Sends real HTTP requests to a loopback server and checks both ends: what the server received and
 * what the callbacks were given. The server handler records each request under a mutex, because it
 * runs on the server's own threads. Answers arrive while engine frames are stepped, so tests wait
 * with WaitFor() before they look at the results. Pending headers are static state in Request,
 * which is why the fixture resets it before and after each test.
 */
#include "platform/Request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Debugger.h"
#include "support/NetTest.h"
#include "support/Services.h"

namespace {

using Larkspire::Request;

// What the loopback server saw of one request.
struct Seen {
    std::string method, path, body, contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::pair<std::string, std::string>> params;
};

class RequestTest : public support::ServicesTest {
  protected:
    // The routes are registered before the server starts, so no request can arrive ahead of its
    // handler.
    RequestTest() {
        Request::Reset();
        Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Seen s{req.method, req.path, req.body, req.get_header_value("Content-Type"), {}, {}};
            // Keeps just the "X-" headers, so that those added by the HTTP client itself don't
            // disturb the comparisons.
            for (const auto& [name, value] : req.headers)
                if (name.rfind("X-", 0) == 0) s.headers.emplace_back(name, value);
            for (const auto& [name, value] : req.params) s.params.emplace_back(name, value);
            {
                std::lock_guard lock(mutex);
                seen.push_back(std::move(s));
            }
            // The 404 answer has a body too, which lets a test tell whether an error status still
            // delivers its text.
            if (req.path == "/missing") {
                res.status = 404;
                res.set_content("no such page", "text/plain");
            } else {
                res.set_content("answer to " + req.method, "text/plain");
            }
        };
        for (const char* path : {"/page", "/missing"}) {
            server.server.Get(path, record);
            server.server.Put(path, record);
            server.server.Post(path, record);
            server.server.Delete(path, record);
        }
        server.Start();
    }
    // The server stops first because its handler writes to members of this fixture.
    ~RequestTest() override {
        server.Stop();
        Request::Reset();
        Larkspire::Diagnostics::Debugger::EnableLocalLog(false);
    }

    std::string Url(const std::string& path) const { return server.Url("http", path); }
    // Steps frames until `count` answers came.
    void WaitFor(const std::vector<std::string>& answers, size_t count) {
        // Steps frames instead of sleeping, since the callbacks need the engine to run. A timeout
        // is reported with the number of answers that did arrive.
        EXPECT_TRUE(support::StepUntil(Engine(), [&] { return answers.size() >= count; })) << answers.size();
    }
    // Returns a copy made under the lock, so the caller can read or reorder it freely.
    std::vector<Seen> Heard() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // The one request of that method (requests sent together may arrive in either order).
    Seen HeardOf(const std::string& method) {
        // Exactly one match is expected. With none, the returned record is empty, and the check
        // below names the method.
        std::lock_guard lock(mutex);
        Seen found;
        int n = 0;
        for (const auto& s : seen)
            if (s.method == method) found = s, ++n;
        EXPECT_EQ(n, 1) << method;
        return found;
    }

    std::mutex mutex;
    std::vector<Seen> seen;
    support::HttpServer server;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(RequestTest, PendingHeadersGoWithTheNextRequestOnly) {
    std::vector<std::string> answers;
    auto keep = [&](const std::string& body) { answers.push_back(body); };
    Request::SetHeader("X-One", "1");
    Request::SetHeader("X-Two", "two words");
    // A name that is already pending is refused and its first value kept: the server later sees
    // "1", not "again".
    EXPECT_THROW(Request::SetHeader("X-One", "again"), std::invalid_argument);
    Request::GET(Url("/page"), keep);
    // No frame has been stepped yet, so the headers are taken inside the GET call and not when the
    // request is sent.
    EXPECT_TRUE(Request::PendingHeaders().empty()) << "taken by the request that started";
    Request::GET(Url("/page"), keep);
    WaitFor(answers, 2);
    auto seen = Heard();
    ASSERT_EQ(seen.size(), 2u);
    // Either may arrive first: one carries both headers, the other none.
    if (seen[0].headers.empty()) std::swap(seen[0], seen[1]);
    EXPECT_EQ(seen[0].headers, (Pairs{{"X-One", "1"}, {"X-Two", "two words"}}));
    EXPECT_TRUE(seen[1].headers.empty());
    EXPECT_EQ(answers, (std::vector<std::string>{"answer to GET", "answer to GET"}));
    EXPECT_TRUE(Log().Contains("Request.Get url : " + Url("/page")));
    EXPECT_TRUE(Log().Contains("Request::GET success!"));
}

TEST_F(RequestTest, AnErrorStatusStillHandsItsBodyToTheCallback) {
    std::vector<std::string> answers;
    Request::GET(Url("/missing"), [&](const std::string& body) { answers.push_back(body); });
    WaitFor(answers, 1);
    EXPECT_EQ(answers, std::vector<std::string>{"no such page"});
}

TEST_F(RequestTest, PutSendsItsBodyWithTheGivenVerb) {
    std::vector<std::string> answers;
    auto keep = [&](const std::string& body) { answers.push_back(body); };
    // The zero and 0xFF bytes show that the body is handled as raw data. The expected string below
    // needs its explicit length of 5, or it would end at the zero.
    const Request::Bytes body{'k', '=', 'v', 0, 0xFF};
    Request::PUT(Url("/page"), body, keep);
    // Set after the first PUT has started, so just the second request may carry it.
    Request::SetHeader("X-Token", "t");
    // The second argument replaces the verb: this goes out as a DELETE with a body, though it is
    // logged as a Put.
    Request::PUT(Url("/page"), "DELETE", {'g', 'o', 'n', 'e'}, keep);
    WaitFor(answers, 2);
    const Seen put = HeardOf("PUT"), del = HeardOf("DELETE");
    EXPECT_EQ(put.body, std::string("k=v\0\xFF", 5));
    EXPECT_EQ(put.contentType, "application/octet-stream");
    EXPECT_TRUE(put.headers.empty());
    EXPECT_EQ(del.body, "gone");
    EXPECT_EQ(del.headers, (Pairs{{"X-Token", "t"}}));
    // The two answers may come in either order, so they are sorted before the comparison.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"answer to DELETE", "answer to PUT"}));
    EXPECT_TRUE(Log().Contains("Request.Put(DELETE) url : " + Url("/page")));
    EXPECT_TRUE(Log().Contains("Request::PUT success!"));
}

TEST_F(RequestTest, PostSendsAnUrlencodedFormInItsOrder) {
    std::vector<std::string> answers;
    // The city is split into two literals because "b" and "e" are hex digits and would be read as
    // part of the \xB8 escape.
    const Request::Form form{{"name", "Ann Lee"},
                             {"note", "a&b=c/d"},
                             {"city",
                              "K\xC3\xB8"
                              "benhavn"}};
    Request::POST(Url("/page"), form, [&](const std::string& body) { answers.push_back(body); });
    WaitFor(answers, 1);
    auto seen = Heard();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // The fields keep the order of the form. A space becomes "+", reserved characters become
    // lower-case hex such as "%3d" for "=", and the two UTF-8 bytes of the city's second letter
    // become "%c3%b8".
    EXPECT_EQ(seen[0].body, "name=Ann+Lee&note=a%26b%3dc%2fd&city=K%c3%b8benhavn");
    // The server reads the form back, in its own (sorted) order.
    EXPECT_EQ(seen[0].params, (Pairs{{"city",
                                      "K\xC3\xB8"
                                      "benhavn"},
                                     {"name", "Ann Lee"},
                                     {"note", "a&b=c/d"}}));
    EXPECT_TRUE(Log().Contains("Form upload complete!"));
}

TEST_F(RequestTest, ANetworkFailureIsOnlyLogged) {
    // The address is taken while the server is still running, before its port is given up.
    const std::string url = Url("/page");
    server.Stop();  // the port is free: the connection is refused
    int calls = 0;
    Request::GET(url, [&](const std::string&) { ++calls; });
    EXPECT_TRUE(support::StepUntil(Engine(), [&] { return Log().Count(engine::LogType::Error) > 0; }));
    // A few more frames give a late callback the chance to show itself before the count is
    // checked.
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Log().Contains("Request::GET success!"));
}

}  // namespace
