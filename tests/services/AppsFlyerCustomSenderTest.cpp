// Cross-promotion postbacks reach a loopback server with the exact path and query: the store
// number's "id" prefix and advertising id, the idfa of a bundle id, escaped values, the forced
// publisher keys in the caller's place, and nothing at all for a bad app id, a missing key, no
// network or no consent; a server error is only logged.
#include "services/AppsFlyerCustomSender.h"

#include <gtest/gtest.h>

#include <mutex>

#include "support/NetServices.h"

namespace {

using Parameters = AppsFlyerCustomSender::Parameters;

// Sends cross-promotion postbacks to a local HTTP server and compares the raw request targets it
// receives. A test builds a parameter list, calls the impression or click sender, then steps the
// engine until the result is logged and takes the targets collected so far. The order of the pairs
// matters, because the query keeps it. The app id goes into the path and not into the query.
// Refused postbacks are checked by the absence of a target and of a result line.
Parameters Campaign(const std::string& appId) {
    return {{"appid", appId},
            {"af_siteid", "site"},
            {"af_ad", "banner 1"},
            {"af_cost_value", "0.5"},
            {"c", "camp"}};
}

// The sender keeps its endpoints and advertising id in static members, so they are set for each
// test and reset afterwards.
class AppsFlyerCustomSenderTest : public support::NetServicesTest {
  protected:
    AppsFlyerCustomSenderTest() {
        server.server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // The server answers on its own thread while the test reads the list on the main one,
            // hence the lock here and in Sent.
            std::lock_guard lock(mutex);
            // The target is stored as it came over the wire, before any decoding, so the tests can
            // check the escaping itself.
            targets.push_back(req.target);
            res.status = status500 ? 500 : 200;
        });
        server.Start();
        AppsFlyerCustomSender::impressionURL = server.Url("http", "/imp/");
        AppsFlyerCustomSender::clickURL = server.Url("http", "/clk/");
        // The space and the slash both need escaping: the query must show ad+id%2f1.
        AppsFlyerCustomSender::adid = "ad id/1";
    }
    ~AppsFlyerCustomSenderTest() override { AppsFlyerCustomSender::Reset(); }

    // Runs until the request's result is logged (or a while when none is expected).
    std::vector<std::string> Sent(bool expectOne = true) {
        // Any result line already in the log ends the wait at once, so clear the log before a send
        // whose arrival, or absence, is to be waited for.
        support::StepUntil(
            Engine(), [this] { return Log().ContainsSubstring("AppsFlyerCustomSender.SendLog result : "); },
            expectOne ? 3000 : 30);
        std::lock_guard lock(mutex);
        // Hands over the collected targets and leaves the list empty, so the next call sees only
        // what arrived since.
        return std::exchange(targets, {});
    }

    std::mutex mutex;
    std::vector<std::string> targets;
    bool status500 = false;
};

TEST_F(AppsFlyerCustomSenderTest, PathAndQueryFollowTheAppIdKind) {
    // The last three keys are not in Campaign: the sender adds the publisher id, cost model and
    // currency behind the caller's own.
    const std::string tail =
        "&af_siteid=site&af_ad=banner+1&af_cost_value=0.5&c=camp&pid=larkspire"
        "&af_cost_model=CPI&af_cost_currency=USD";
    struct Case {
        bool impression;
        std::string appId, target;
    };
    // An all-digit app id gets the id prefix and advertising_id, while com.x stays as it is and
    // uses idfa. Clicks carry neither key. Each parameter starts with an ampersand, even the first
    // after the question mark.
    const Case cases[] = {
        {true, "123456", "/imp/id123456?&advertising_id=ad+id%2f1" + tail},
        {false, "123456", "/clk/id123456?" + tail},
        {true, "com.x", "/imp/com.x?&idfa=ad+id%2f1" + tail},
        {false, "com.x", "/clk/com.x?" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Log().Clear();
        if (c.impression)
            AppsFlyerCustomSender::SendCPImpressionEvent(Campaign(c.appId));
        else
            AppsFlyerCustomSender::SendCPClickEvent(Campaign(c.appId));
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.target}));
        EXPECT_TRUE(Log().Contains("AppsFlyerCustomSender.SendLog result : "));
        EXPECT_FALSE(Log().ContainsSubstring("ad+id%2f1")) << "the log line leaves the advertising id out";
    }
}

TEST_F(AppsFlyerCustomSenderTest, ValuesAreEscapedAndTheCallersPidIsReplacedInItsPlace) {
    // pid and af_cost_currency are forced keys that the caller already gives, so their values are
    // replaced where they stand. af_cost_model is absent and goes to the end.
    Parameters given{{"pid", "someone"},     {"appid", "9"}, {"af_siteid", "a b&c"},     {"af_ad", "x"},
                     {"af_cost_value", "1"}, {"c", "q=1"},   {"af_cost_currency", "EUR"}};
    const Parameters copy = given;
    AppsFlyerCustomSender::SendCPClickEvent(given);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"/clk/id9?&pid=larkspire&af_siteid=a+b%26c&af_ad=x&af_cost_value=1"
                                        "&c=q%3d1&af_cost_currency=USD&af_cost_model=CPI"}));
    EXPECT_EQ(given, copy) << "the caller's map stays as it was";
}

TEST_F(AppsFlyerCustomSenderTest, NothingArrivesWhenAPostbackMayNotGo) {
    struct Case {
        const char* what;
        Parameters parameters;
        std::string country;
        bool reachable;
        std::vector<std::string> lines;
    };
    Parameters noCampaign = Campaign("123");
    // Removes c, which Campaign puts last. Changing the order there would change what this case
    // tests.
    noCampaign.pop_back();
    const Case cases[] = {
        {"missing c",
         noCampaign,
         "KR",
         true,
         {"AppsFlyerCustomSender.ValidateParameters::paramters are invalid!!! (c)",
          "AppsFlyerCustomSender.SendCPImpressionEvent::paramters are invalid!!!"}},
        {"app id with a slash",
         Campaign("a/b"),
         "KR",
         true,
         {"AppsFlyerCustomSender.ValidateParameters::paramters are invalid!!! (appid)",
          "AppsFlyerCustomSender.SendCPImpressionEvent::paramters are invalid!!!"}},
        {"empty app id",
         Campaign(""),
         "KR",
         true,
         {"AppsFlyerCustomSender.ValidateParameters::paramters are invalid!!! (appid)"}},
        {"no network", Campaign("123"), "KR", false, {}},
        {"consent country without terms", Campaign("123"), "DE", true, {"ZeltLight.SendLog GDPR not agreed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().Clear();
        SetCountry(c.country);
        // The terms are refused in every case, but only the DE case expects the consent line.
        Larkspire::Platform::IsTOSAgreed(false);
        status->reachable = c.reachable;
        AppsFlyerCustomSender::SendCPImpressionEvent(c.parameters);
        // No result line is expected, so this waits out the short limit before it finds the list
        // empty.
        EXPECT_TRUE(Sent(false).empty());
        for (const std::string& line : c.lines) EXPECT_TRUE(Log().Contains(line)) << line;
        EXPECT_FALSE(Log().ContainsSubstring("SendLog result"));
    }
}

TEST_F(AppsFlyerCustomSenderTest, AServerErrorIsOnlyLoggedAndAnEmptyEndpointSendsNothing) {
    status500 = true;
    AppsFlyerCustomSender::SendCPClickEvent(Campaign("123"));
    EXPECT_EQ(Sent().size(), 1u);
    // Contains compares the whole line and ContainsSubstring a part of it. Together they show that
    // text follows the colon after an error, where a success leaves it empty.
    EXPECT_FALSE(Log().Contains("AppsFlyerCustomSender.SendLog result : "));
    EXPECT_TRUE(Log().ContainsSubstring("AppsFlyerCustomSender.SendLog result : "));
    // The result line from the first send is still in the log, so Sent below returns at once.
    // These frames are the time in which a retry could have arrived.
    Frames(30);
    EXPECT_TRUE(Sent(false).empty()) << "no retry";

    // Without this the old result line would end the next wait early and the empty list would
    // prove nothing.
    Log().Clear();
    AppsFlyerCustomSender::clickURL.clear();
    AppsFlyerCustomSender::SendCPClickEvent(Campaign("123"));
    EXPECT_TRUE(Sent(false).empty());
    EXPECT_TRUE(Log().Contains("AppsFlyerCustomSender.SendCPClickEvent : no endpoint, nothing sent"));
}

}  // namespace
