// The control center against a loopback HTTPS service that deciphers the request and answers
// with the same cipher: the request, its gates, the replies' messages and gifts, the failures,
// and push messages from a worker thread.
#include "platform/ControlCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/NetworkSettings.h"
#include "engine/net/NetworkStatus.h"
#include "engine/storage/Preferences.h"
#include "metagame/Wallet.h"
#include "platform/Debugger.h"
#include "platform/Encryptor.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/PlatformContext.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "sdk/device/RecordingDevicePlugin.h"
#include "sdk/push/PushMessaging.h"
#include "services/FirebaseInitializer.h"
#include "support/ItemLogger.h"
#include "support/NetTest.h"
#include "support/Services.h"

namespace {

using Larkspire::ControlCenter;
using Larkspire::Encryptor;
using Larkspire::InventoryItem;
using Larkspire::Profile;
using Larkspire::Wallet;
using nlohmann::json;

// Sixteen ASCII characters, the length the control center demands before it asks anything. A
// nine-character key is turned down in WithoutHostOrKeyNothingIsAsked.
constexpr const char* kKey = "floe-test-key-16";
// A user level keeps the debug facade's lines in the log only with this bit.
constexpr int kLogged = Profile::LOG_LOCAL;

// "gift" rewards 3 coins and a hammer; "lost_pkg" has no shop item; "forever" gives infinite
// lives and 10 coins; "huge" gives 2000000000 coins.
const char* kCatalogue = R"({
  "inventoryItems": [
    {"id": "coin", "name": "Coins", "count": 0, "consumable": true},
    {"id": "gamemoney", "name": "", "count": 0, "consumable": true},
    {"id": "hammer", "name": "Hammer", "count": 0, "consumable": true},
    {"id": "heart", "name": "Lives", "count": 0, "consumable": true},
    {"id": "gift_pkg", "name": "Gift Bundle", "count": 0, "consumable": true},
    {"id": "lost_pkg", "name": "Lost Bundle", "count": 0, "consumable": true},
    {"id": "forever_pkg", "name": "Forever Bundle", "count": 0, "consumable": true},
    {"id": "huge_pkg", "name": "Huge Bundle", "count": 0, "consumable": true}
  ],
  "shopItems": [
    {"id": "gift", "rewards": [{"itemId": "coin", "count": 3}, {"itemId": "hammer", "count": 1}]},
    {"id": "forever", "rewards": [{"itemId": "heart", "count": -1}, {"itemId": "coin", "count": 10}]},
    {"id": "huge", "rewards": [{"itemId": "coin", "count": 2000000000}]}
  ]
})";

// The service: what it heard (the deciphered "data"), and what it answers.
struct Service {
    // Guards the fields below between the server's thread, which runs Serve, and the test's
    // thread. The tests read path, queryKeys and heard directly only after Settle has seen the
    // reply handled.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> heard;      // deciphered parameter texts
    std::vector<std::string> queryKeys;  // the query's keys, per request
    std::string path;
    int status = 200;
    std::string body;
    bool hold = false, closing = false;  // a slow reply waits while hold is set

    // Status and body change under one lock, so a request cannot go out with the new status and
    // the old body.
    void Answer(int s, std::string b) {
        std::lock_guard lock(mutex);
        status = s;
        body = std::move(b);
    }
    // The notify is needed when hold is taken back: Serve waits on cv and would not look at the
    // flag again by itself.
    void Hold(bool on) {
        std::lock_guard lock(mutex);
        hold = on;
        cv.notify_all();
    }
    // Lets a held reply go even while hold is still set, so that stopping the server does not wait
    // for a handler that sleeps. It is not undone, so a closed service holds nothing any more.
    void Close() {
        std::lock_guard lock(mutex);
        closing = true;
        cv.notify_all();
    }
    // Serve adds one entry per request, also for one it cannot decipher, so the size of heard is
    // the number of requests.
    int Requests() {
        std::lock_guard lock(mutex);
        return static_cast<int>(heard.size());
    }
    // Real time, for a request the test keeps waiting at the server.
    bool WaitRequests(int n) {
        // Returns false after ten seconds instead of hanging. The predicate also covers a request
        // that came in before the wait began.
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10),
                           [&] { return static_cast<int>(heard.size()) >= n; });
    }
};

class ControlCenterTest : public support::ServicesTest {
  protected:
    // The order matters in places. The server must be started before its port is put into the
    // settings, and the CA file must be written before a request reads it. The log is cleared
    // last, so that tests which count lines do not see those of the set-up.
    ControlCenterTest() : server(certs.server(), certs.serverKey()) {
        Encryptor::SetProtocolKey(std::string(kKey));
        engine::NetworkSettings::Set({});
        engine::INetworkStatus::Install(network);
        sdk::DevicePlugin::Install(plugin);
        Larkspire::NativeInterface::Reset();
        sdk::PushMessaging::Install(push);
        ControlCenter::Reset();
        Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
        ZeltHelper::Reset();
        // CreateInstance gives access to the factory itself. The logger made here writes its
        // records into earned, where Earned looks them up.
        ZeltHelper::CreateInstance() = [this] { return std::make_unique<support::ItemLogger>(&earned); };
        MakeStoreContext(json::parse(kCatalogue));
        // Any path is answered, so a wrong one shows up as a failed comparison of service.path and
        // not as a missing request.
        server.server.Get(R"(/.*)",
                          [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        server.Start();
        certs.WriteCaPem(dir.Path() / "ca.pem");
        ControlCenter::Settings s;
        s.host = "127.0.0.1";
        s.port = server.port();
        s.caBundle = (dir.Path() / "ca.pem").string();
        // Longer than the ten seconds WaitRequests may take, so a reply held by a test does not
        // time out first.
        s.timeoutSeconds = 20;
        ControlCenter::Settings::Set(s);
        Log().Clear();
    }
    // Close comes before Stop, because a handler still waiting on a held reply would keep the
    // server from ending. The server must have stopped before the members go, since its handler
    // uses service, which is destroyed before server.
    ~ControlCenterTest() override {
        service.Close();
        server.Stop();
        ControlCenter::Reset();
        ControlCenter::Settings::Reset();
        sdk::PushMessaging::Install(nullptr);
        sdk::DevicePlugin::Install(nullptr);
        Larkspire::NativeInterface::Reset();
        engine::INetworkStatus::Install(nullptr);
        engine::NetworkSettings::Reset();
        Encryptor::SetProtocolKey(std::nullopt);
        Larkspire::Diagnostics::Debugger::EnableLocalLog(false);
        ZeltHelper::Reset();
    }

    // Runs on the server's thread and holds the lock except while it waits.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(service.mutex);
        service.path = req.path;
        std::string keys;
        for (const auto& [key, value] : req.params) keys += key + ";";
        service.queryKeys.push_back(keys);
        // A text that cannot be deciphered is recorded with the reason, so the test's comparison
        // shows it instead of an exception ending the handler.
        try {
            service.heard.push_back(Encryptor::Decrypt(req.get_param_value("data")));
        } catch (const std::exception& e) {
            service.heard.push_back(std::string("undecryptable: ") + e.what());
        }
        // The request is announced before the wait, so WaitRequests returns while the reply is
        // still held. Status and body are read after the wait and are therefore the latest ones
        // set.
        service.cv.notify_all();
        service.cv.wait(lock, [this] { return !service.hold || service.closing; });
        res.status = service.status;
        res.set_content(service.body, "text/plain");
    }

    // The reply the service gives from now on, enciphered.
    void Reply(const json& reply) { service.Answer(200, Encryptor::Encrypt(reply.dump())); }
    // The fields are taken by value, so the idx is added to a copy.
    static json Message(const std::string& idx, json fields) {
        fields["idx"] = idx;
        return fields;
    }

    // The platform's start, then frames until the reply was handled.
    void Start() {
        // A test calls Start once, and again only after ControlCenter::Reset; later requests are
        // triggered by Resume.
        ControlCenter::BeforeSceneLoad();
        Larkspire::Platform::OnCompleteInitialize().Raise();
        Settle();
    }
    void Resume() {
        Larkspire::Platform::OnEnterFromApplicationPause().Raise();
        Settle();
    }
    // When a gate has stopped the request the flag is already clear and this returns at once, so
    // it also serves tests that expect no request. It must not be used while the service holds a
    // reply, as the flag then stays set.
    void Settle() {
        EXPECT_TRUE(support::StepUntil(Engine(), [] { return !ControlCenter::isDataDownLoading(); }));
        Frames(2);
    }
    // The alerts shown, as [title, text].
    std::vector<std::pair<std::string, std::string>> Alerts() const {
        // A recorded call is its name followed by a JSON list, so the text from the first bracket
        // on can be parsed. The calls add up until ClearCalls, so the size counts the alerts since
        // then and not the open ones.
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& call : plugin->CallsOf("showAlert")) {
            auto args = json::parse(call.substr(call.find('[')));
            out.emplace_back(args[0].get<std::string>(), args[1].get<std::string>());
        }
        return out;
    }
    // The player presses OK on the alert (or cancels it); the answer comes from a worker thread.
    void Answer(bool ok) {
        plugin->RaiseOnThread([ok](sdk::NativeInterfaceListener& l) {
            if (ok)
                l.alertButtonClicked("OK");
            else
                l.alertButtonCanceled();
        });
        Frames(2);
    }
    // Reset follows the edit, so that nothing NativeInterface kept from before it is used for the
    // country.
    void SetCountry(const std::string& code) {
        plugin->Edit([&](auto& s) { s.countryCodes = {code}; });
        Larkspire::NativeInterface::Reset();
    }
    static int Count(const std::string& id) { return Wallet::GetItemCount(id); }
    // The log holds an assertion with its spaces turned into underscores. "storeType unknown :
    // Tstore" is thus looked up as "[ASSERT]_storeType_unknown_:_Tstore", and callers can pass the
    // plain text.
    bool Asserted(const std::string& message) const {
        std::string underscored = message;
        std::replace(underscored.begin(), underscored.end(), ' ', '_');
        return env.log.ContainsSubstring("[ASSERT]_" + underscored);
    }

    // Must stay above server, which is built from the certificate and key this creates.
    support::TestCertificates certs;
    support::LoopbackServer<httplib::SSLServer> server;
    Service service;
    std::shared_ptr<engine::FakeNetworkStatus> network = std::make_shared<engine::FakeNetworkStatus>();
    std::shared_ptr<sdk::RecordingDevicePlugin> plugin = std::make_shared<sdk::RecordingDevicePlugin>();
    std::shared_ptr<sdk::RecordingPushMessaging> push = std::make_shared<sdk::RecordingPushMessaging>();
    std::vector<std::string> earned;
    // An event-log earn record of that count of the item, granted from that place.
    bool Earned(const std::string& item, int count, const std::string& where) const {
        // The space after the count keeps a search for 6 from matching 60, and the spaces around
        // the place keep ControlCenter_m2 from matching ControlCenter_m20. The rfind from position
        // 0 tests for a prefix.
        const std::string head = "Earn " + item + " " + std::to_string(count) + " ";
        return std::any_of(earned.begin(), earned.end(), [&](const std::string& r) {
            return r.rfind(head, 0) == 0 && r.find(" " + where + " ") != std::string::npos;
        });
    }
};

// ---- the request ----

TEST_F(ControlCenterTest, TheRequestCarriesElevenParametersInOrderUnderOneKey) {
    // The context supplies the app id and the store type. It must exist before Start, because the
    // parameters are put together once and then kept.
    auto holder = engine::GameObject::Create("ModuleContext");
    holder->AddComponent<PlatformContext>(
        json::parse(R"({"appID": "floe.test", "storeType": "GoogleStore"})"));
    Reply({{"userLv", 5}});
    Start();
    ASSERT_EQ(service.Requests(), 1);
    EXPECT_EQ(service.path, "/api/v1/profile");
    // The query shows a single key; the eleven parameters are all inside its enciphered value.
    EXPECT_EQ(service.queryKeys[0], "data;");
    const std::string expected = "protocolVer=2.1&appId=floe.test&UUID=" + Profile::UUID() +
                                 "&aid=" + Profile::ADID() + "&vid=" + Profile::VID() +
                                 "&it=" + Profile::InstallTimeStr() + "&iv=" + Profile::InstallVersion() +
                                 "&cv=1.0&country=KR&platform=go&device=phone";
    EXPECT_EQ(service.heard[0], expected);
    EXPECT_EQ(Profile::UserLv(), 5);
    // The identifiers never reach the log: not in the URL line, not as the reply's text.
    EXPECT_TRUE(Log().ContainsSubstring("LarkspireRequest.Get url : https://127.0.0.1:"));
    EXPECT_FALSE(Log().ContainsSubstring(ControlCenter::requestParam()));
    EXPECT_FALSE(Log().ContainsSubstring(Profile::UUID()));
    // The reply {"userLv":5} is 12 characters long; the log gives this length in place of the
    // text.
    EXPECT_TRUE(Log().ContainsSubstring("LarkspireRequest.decrypted : 12 bytes"));

    // Built once: a changed profile is not sent on resume.
    Profile::InstallVersion("9.9");
    Resume();
    ASSERT_EQ(service.Requests(), 2);
    EXPECT_EQ(service.heard[1], expected);
    // Removed by hand, so that a later test does not find this context.
    engine::GameObject::DestroyImmediate(holder.get());
}

// Asks RequestParams directly, without a request, because it follows the context of the moment
// while the text that is sent is built once. An unknown store type still yields all eleven
// parameters, with an empty platform at index 9.
TEST_F(ControlCenterTest, PlatformFollowsTheStoreType) {
    struct Case {
        const char* storeType;
        const char* platform;
    };
    const Case cases[] = {{"AppleStore", "ap"}, {"GoogleStore", "go"}, {"AmazonStore", "az"}, {"Tstore", ""}};
    for (const auto& c : cases) {
        auto holder = engine::GameObject::Create("ModuleContext");
        holder->AddComponent<PlatformContext>(json{{"storeType", c.storeType}});
        Log().Clear();
        const auto params = ControlCenter::RequestParams();
        ASSERT_EQ(params.size(), 11u);
        EXPECT_EQ(params[9], (std::pair<std::string, std::string>{"platform", c.platform})) << c.storeType;
        // Checks both directions: the assertion comes for the unknown store type and stays away
        // for the three known ones.
        EXPECT_EQ(Asserted(std::string("storeType unknown : ") + c.storeType),
                  std::string(c.platform).empty())
            << c.storeType;
        engine::GameObject::DestroyImmediate(holder.get());
    }
}

TEST_F(ControlCenterTest, GatesOfflineInFlightAndConsentCountry) {
    // The levels carry the log bit because a debug line is looked for further down. 7 and 5 tell
    // the level set here from the one in the reply.
    Profile::SetUserLv(kLogged + 7);
    Reply({{"userLv", kLogged + 5}});
    // Offline: nothing, silently, also in a consent country.
    network->reachable = false;
    SetCountry("DE");
    // The network is tested before the country: offline, the level stays as it was, although this
    // country would have set it to 1024.
    Start();
    EXPECT_EQ(service.Requests(), 0);
    EXPECT_EQ(Profile::UserLv(), kLogged + 7);
    // Online in a consent country: the default level, no request, at every return.
    network->reachable = true;
    Resume();
    EXPECT_EQ(Profile::UserLv(), 1024);
    // The level is changed back so that the second return has something to overwrite; otherwise a
    // check made only once would pass too.
    Profile::SetUserLv(kLogged + 7);
    Resume();
    EXPECT_EQ(Profile::UserLv(), 1024);
    EXPECT_EQ(service.Requests(), 0);
    // Elsewhere: a resume during a slow reply only logs.
    SetCountry("KR");
    Profile::SetUserLv(kLogged + 7);
    service.Hold(true);
    // Called directly and not through Resume, because Settle would wait for the very reply that is
    // being held. The event two lines below is raised by hand for the same reason.
    ControlCenter::GetControlCenterInfo();
    ASSERT_TRUE(service.WaitRequests(1));
    Larkspire::Platform::OnEnterFromApplicationPause().Raise();
    EXPECT_TRUE(Log().Contains("ControlCenter.GetControlCenterInfo isDataDownLoading"));
    service.Hold(false);
    Settle();
    // The resume during the download was dropped, not put off: one request in all.
    EXPECT_EQ(service.Requests(), 1);
    EXPECT_EQ(Profile::UserLv(), kLogged + 5);
}

TEST_F(ControlCenterTest, WithoutHostOrKeyNothingIsAsked) {
    auto settings = ControlCenter::Settings::Current();
    settings.host = "";
    ControlCenter::Settings::Set(settings);
    Start();
    Resume();
    EXPECT_EQ(service.Requests(), 0);
    EXPECT_TRUE(Log().Contains("ControlCenter : no host set, so no request"));

    // Starts the second half as a new run, this time with a host but with a key of the wrong
    // length.
    ControlCenter::Reset();
    settings.host = "127.0.0.1";
    ControlCenter::Settings::Set(settings);
    Encryptor::SetProtocolKey(std::string("too short"));
    Start();
    EXPECT_EQ(service.Requests(), 0);
    // The log still holds the lines of the first half, so this also says that a missing host is no
    // error, while an unusable key is exactly one.
    EXPECT_EQ(Log().Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(Log().Contains(engine::LogType::Error,
                               "ControlCenter : the protocol key is not 16 ASCII characters, so no request"));
    EXPECT_FALSE(Log().ContainsSubstring("too short"));
}

// ---- replies ----

TEST_F(ControlCenterTest, RepliesTheirAlertsAndGifts) {
    // Each case is one reply to one running control center, so the wallet and the used marks carry
    // over from case to case. Each message therefore needs an idx of its own, or it would be
    // dropped as already used.
    struct Case {
        const char* name;
        json reply;
        // Title and desc arrive in URL form: "A+gift" is shown as "A gift" and "%21" as "!". The
        // item follows the desc on a line of its own, or stands alone when there is no desc.
        std::vector<std::pair<std::string, std::string>> alerts;  // what is shown
        bool pressOk;
        // Wallet changes after OK; kInfinite: the item turned infinite, kMaxFinite: it is capped there.
        std::map<std::string, int> gained;
        // A message is marked only when OK led to a result. With amount 0 the alert is shown and
        // OK pressed, yet nothing is granted and the message stays unmarked.
        std::vector<std::string> used;  // idx now marked
        std::string logged;             // a log text expected ("[ASSERT]_..." for an assertion)
    };
    // A package id without "_pkg" names the shop item whose rewards are multiplied by the amount:
    // gift_pkg twice gives 3 * 2 = 6 coins and 1 * 2 = 2 hammers. Without a shop item the package
    // itself is granted. A reward count of -1 stays infinite and is not multiplied to -3.
    // 2000000000 * 3 = 6000000000 does not fit 32 bits and ends at kMaxFinite, while an amount
    // that itself passes 2147483647 is refused before an alert is shown.
    const Case cases[] = {
        {"level 5 and an empty list", {{"userLv", 5}, {"message", json::array()}}, {}, false, {}, {}, ""},
        {"no message list", {{"userLv", 6}}, {}, false, {}, {}, ""},
        {"coins as gamemoney",
         {{"userLv", 5},
          {"message",
           {Message(
               "m1",
               {{"title", "A+gift"}, {"desc", "Thank+you%21"}, {"item", "gamemoney"}, {"amount", "100"}})}}},
         {{"A gift", "Thank you!\ncoin x 100"}},
         true,
         {{"gamemoney", 100}},
         {"m1"},
         ""},
        {"a package of 3 coins and a hammer, twice",
         {{"userLv", 5}, {"message", {Message("m2", {{"item", "gift_pkg"}, {"amount", "2"}})}}},
         {{"", "Gift Bundle x 2"}},
         true,
         {{"coin", 6}, {"hammer", 2}},
         {"m2"},
         ""},
        {"a package without its shop item",
         {{"userLv", 5}, {"message", {Message("m3", {{"item", "lost_pkg"}, {"amount", "2"}})}}},
         {{"", "Lost Bundle x 2"}},
         true,
         {{"lost_pkg", 2}},
         {"m3"},
         ""},
        {"an infinite package count",
         {{"userLv", 5}, {"message", {Message("m4", {{"item", "forever_pkg"}, {"amount", "3"}})}}},
         {{"", "Forever Bundle x 3"}},
         true,
         {{"heart", InventoryItem::kInfinite}, {"coin", 30}},
         {"m4"},
         ""},
        {"2000000000 three times is capped",
         {{"userLv", 5}, {"message", {Message("m5", {{"item", "huge_pkg"}, {"amount", "3"}})}}},
         {{"", "Huge Bundle x 3"}},
         true,
         {{"coin", InventoryItem::kMaxFinite}},
         {"m5"},
         ""},
        {"an unknown item",
         {{"userLv", 5}, {"message", {Message("m6", {{"item", "dragon"}, {"amount", "1"}})}}},
         {},
         false,
         {},
         {},
         "[ASSERT]_ControlCenter.Showmessage_inventory_item_not_found_dragon"},
        {"amount 0",
         {{"userLv", 5}, {"message", {Message("m7", {{"item", "hammer"}, {"amount", "0"}})}}},
         {{"", "Hammer x 0"}},
         true,
         {},
         {},
         "[ASSERT]_ControlCenter.UseMessage_amount_is_Zero"},
        {"amount x1",
         {{"userLv", 5}, {"message", {Message("m8", {{"item", "hammer"}, {"amount", "x1"}})}}},
         {},
         false,
         {},
         {},
         "ControlCenter.ShowMessage amount \"x1\" is not a number"},
        {"an amount past 32 bits",
         {{"userLv", 5}, {"message", {Message("m8b", {{"item", "hammer"}, {"amount", "3000000000"}})}}},
         {},
         false,
         {},
         {},
         "ControlCenter.ShowMessage amount \"3000000000\" is out of range"},
        {"neither item nor desc",
         {{"userLv", 5}, {"message", {Message("m9", {{"title", "Hi"}})}}},
         {},
         false,
         {},
         {},
         "[ASSERT]_ControlCenter.ValidateMessage_item_or_desc_is_null"},
        {"a notice",
         {{"userLv", 5}, {"message", {Message("m10", {{"title", "News"}, {"desc", "Hello"}})}}},
         {{"News", "Hello"}},
         true,
         {},
         {"m10"},
         ""},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are compared as differences, because earlier cases have already filled the
        // wallet. Only the ids listed here are checked, so a case that gains some other item needs
        // its id added.
        std::map<std::string, int> before;
        for (const char* id : {"coin", "gamemoney", "hammer", "heart", "lost_pkg"}) before[id] = Count(id);
        // Without this, Alerts would also return those of the earlier cases.
        plugin->ClearCalls();
        Log().Clear();
        Reply(c.reply);
        if (first)
            Start();
        else
            Resume();
        first = false;
        // The level is taken over even when the message in the same reply is turned down.
        EXPECT_EQ(Profile::UserLv(), c.reply["userLv"].get<int>());
        EXPECT_EQ(Alerts(), c.alerts);
        if (!c.alerts.empty()) Answer(c.pressOk);
        // An item that the case does not name must keep its count, so a grant of the wrong item
        // fails as well.
        for (const auto& [id, held] : before) {
            auto it = c.gained.find(id);
            if (it == c.gained.end())
                EXPECT_EQ(Count(id), held) << id;
            else if (it->second == InventoryItem::kInfinite)
                EXPECT_TRUE(InventoryItem::IsInfinite(Count(id))) << id;
            else if (it->second == InventoryItem::kMaxFinite)
                EXPECT_EQ(Count(id), InventoryItem::kMaxFinite) << id;
            else
                EXPECT_EQ(Count(id), held + it->second) << id;
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(Log().ContainsSubstring(c.logged)) << c.logged;
        }
        // Checks refused messages too: they must remain unmarked.
        for (const auto& m : c.reply.value("message", json::array())) {
            const std::string idx = m["idx"];
            const bool used = std::find(c.used.begin(), c.used.end(), idx) != c.used.end();
            EXPECT_EQ(ControlCenter::IsUsed(idx), used) << idx;
        }
        if (!c.gained.empty()) {
            EXPECT_TRUE(engine::Preferences::HasKey(Wallet::kPreferenceKey)) << "saved";
        }
    }
    // The sources of the grants.
    EXPECT_TRUE(Earned("coin", 6, "ControlCenter_m2"));
    // The place recorded with a grant is "ControlCenter_" plus the message's idx, which ties each
    // earn record to its message.
    EXPECT_TRUE(Earned("hammer", 2, "ControlCenter_m2"));
    EXPECT_TRUE(Earned("lost_pkg", 2, "ControlCenter_m3"));
}

// The alert's text says "coin" without asking the catalogue; the lookup that matters comes after
// OK. There "gamemoney" is not found, so an assertion is logged, nothing is granted in its place,
// and the message is not marked.
TEST_F(ControlCenterTest, GamemoneyIsShownAsCoinButGrantedOnlyFromTheCatalogue) {
    MakeStoreContext();  // the shipped catalogue has no "gamemoney"
    // Counted after the new store context is in place, so the comparison at the end is with the
    // same wallet.
    const int coins = Count("coin");
    Reply({{"userLv", kLogged + 5},
           {"message", {Message("m1", {{"desc", "Thanks"}, {"item", "gamemoney"}, {"amount", "100"}})}}});
    Start();
    EXPECT_EQ(Alerts(), (std::vector<std::pair<std::string, std::string>>{{"", "Thanks\ncoin x 100"}}));
    Answer(true);
    EXPECT_TRUE(Asserted("ControlCenter.Showmessage inventory item not found gamemoney"));
    EXPECT_EQ(Count("coin"), coins);
    EXPECT_FALSE(ControlCenter::IsUsed("m1")) << "it comes again with the next reply";
}

TEST_F(ControlCenterTest, AUsedMessageIsDroppedAndACancelledOneComesBack) {
    // The reply's level keeps the log bit, because the line about the used message is looked for
    // at the end.
    const json reply = {{"userLv", kLogged + 5},
                        {"message", {Message("m1", {{"desc", "Hi"}, {"item", "hammer"}, {"amount", "1"}})}}};
    Reply(reply);
    Start();
    ASSERT_EQ(Alerts().size(), 1u);
    Answer(false);  // cancelled: nothing, and the message stays unused
    EXPECT_EQ(Count("hammer"), 0);
    EXPECT_FALSE(ControlCenter::IsUsed("m1"));
    Resume();
    ASSERT_EQ(Alerts().size(), 2u);
    Answer(true);
    // The mark is written with the grant, so the third reply, which carries the same message,
    // shows no alert and leaves the count at 1.
    EXPECT_EQ(Count("hammer"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("ControlCenter.used.m1"), 1);
    Resume();
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_TRUE(Log().Contains("ControlCenter.ValidateMessage already use message - m1"));
    EXPECT_EQ(Count("hammer"), 1);
}

// The mark is stored under "ControlCenter.used." plus the idx. Without that prefix, an idx equal
// to the name of a preference would overwrite the agreement to the terms or the whole wallet.
TEST_F(ControlCenterTest, AnIdxNeverNamesAnotherPreference) {
    engine::Preferences::SetString("TOS_Agreed", "no");
    // The wallet's stored text is kept to show at the end that it did not change by a single
    // character.
    const std::string wallet = engine::Preferences::GetString(Wallet::kPreferenceKey);
    Reply({{"userLv", 5},
           {"message",
            {Message("TOS_Agreed", {{"desc", "a"}}), Message(Wallet::kPreferenceKey, {{"desc", "b"}})}}});
    Start();
    // One alert at a time: answer the first, the second comes with the next reply.
    Answer(true);
    Resume();
    Answer(true);
    EXPECT_TRUE(ControlCenter::IsUsed("TOS_Agreed"));
    EXPECT_TRUE(ControlCenter::IsUsed(Wallet::kPreferenceKey));
    EXPECT_EQ(engine::Preferences::GetString("TOS_Agreed"), "no");
    EXPECT_FALSE(Larkspire::Platform::IsTOSAgreed());
    EXPECT_EQ(engine::Preferences::GetString(Wallet::kPreferenceKey), wallet);
}

TEST_F(ControlCenterTest, MessagesGoToOnMessageArrivedWhenSet) {
    std::vector<std::string> arrived;
    // Must be set before the reply comes. The handler takes the place of the alert, so both
    // messages of one reply arrive, in their order, with no need to answer the first.
    ControlCenter::OnMessageArrived = [&](const ControlCenter::Msg& m) {
        arrived.push_back(m.idx + ":" + m.desc);
    };
    Reply({{"userLv", 5}, {"message", {Message("a", {{"desc", "one"}}), Message("b", {{"desc", "two"}})}}});
    Start();
    EXPECT_EQ(arrived, (std::vector<std::string>{"a:one", "b:two"}));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(ControlCenterTest, AnAcknowledgedMessageAssemblesItsAckAndSendsNothing) {
    Reply({{"userLv", 5}, {"message", {Message("m1", {{"desc", "x"}, {"needAck", "1"}})}}});
    Start();
    Answer(true);
    // An assertion that ends the test, because the next line reads the optional.
    ASSERT_TRUE(ControlCenter::pendingAck().has_value());
    EXPECT_EQ(*ControlCenter::pendingAck(),
              (ControlCenter::Params{{"protocolVer", "2.1"}, {"aid", Profile::ADID()}, {"idx", "m1"}}));
    // Still the one request of Start: the acknowledgement is only kept in pendingAck.
    EXPECT_EQ(service.Requests(), 1);
}

// ---- failures ----

TEST_F(ControlCenterTest, BadRepliesChangeNothingAndClearTheFlag) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        // Left empty when no particular line is expected; the loop then skips the log check.
        const char* error;  // a substring of the error line
    };
    // A body is deciphered whatever the HTTP status, so the 500 case fails at the cipher. One
    // field of the wrong type discards the whole reply: in the fourth case userLv 5 is well
    // formed, but the level stays 7 because the message's amount is a number and not a text.
    const Case cases[] = {
        {"HTTP 500 with garbage", 500, "Internal Server Error",
         "LarkspireRequest.decrypt Fail.. text : Internal"},
        {"not JSON", 200, Encryptor::Encrypt("{userLv: five"),
         "ControlCenter.ParseControlCenterInfo - JsonDeserializationException - "},
        {"a wrong-typed field", 200, Encryptor::Encrypt(R"({"userLv":"5"})"),
         "ControlCenter.ParseControlCenterInfo - JsonDeserializationException - "},
        {"a wrong-typed message field", 200,
         Encryptor::Encrypt(R"({"userLv":5,"message":[{"idx":"m","desc":"d","amount":3}]})"),
         "ControlCenter.ParseControlCenterInfo - JsonDeserializationException - "},
        {"JSON null", 200, Encryptor::Encrypt("null"),
         "[ASSERT]_ControlCenter.ParseControlCenterInfo_json_parse_fail_:_null"},
        {"an empty text", 200, Encryptor::Encrypt(""), ""},
    };
    Profile::SetUserLv(7);
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().Clear();
        service.Answer(c.status, c.body);
        if (first)
            Start();
        else
            Resume();
        first = false;
        // If a failure left this flag set, each later resume would be taken for one during a
        // download and dropped.
        EXPECT_FALSE(ControlCenter::isDataDownLoading());
        EXPECT_EQ(Profile::UserLv(), 7);
        EXPECT_TRUE(Alerts().empty());
        if (*c.error) {
            EXPECT_TRUE(Log().ContainsSubstring(c.error));
        }
    }
    // One request per case, so no failed reply kept the next resume from asking.
    EXPECT_EQ(service.Requests(), static_cast<int>(std::size(cases)));
}

TEST_F(ControlCenterTest, ARefusedConnectionLetsTheNextResumeAskAgain) {
    Reply({{"userLv", 5}});
    auto settings = ControlCenter::Settings::Current();
    const int port = settings.port;
    {
        // Started only to obtain a port that nobody listens on once this block has ended.
        support::HttpServer gone;
        gone.Start();
        settings.port = gone.port();  // free again once it stops: the connection is refused
    }
    ControlCenter::Settings::Set(settings);
    Start();
    EXPECT_FALSE(ControlCenter::isDataDownLoading());
    EXPECT_GE(Log().Count(engine::LogType::Error), 1u);
    settings.port = port;
    // The settings are read for each request, so the corrected port takes effect at the next
    // resume without a new Start.
    ControlCenter::Settings::Set(settings);
    Resume();
    EXPECT_EQ(service.Requests(), 1);
    EXPECT_EQ(Profile::UserLv(), 5);
}

TEST_F(ControlCenterTest, ACertificateOfAnotherCaOrHostGrantsNothing) {
    Reply(
        {{"userLv", 5}, {"message", {Message("m1", {{"desc", "x"}, {"item", "hammer"}, {"amount", "5"}})}}});
    // Another CA: the system's bundle does not know the test's.
    auto settings = ControlCenter::Settings::Current();
    settings.caBundle = "";
    ControlCenter::Settings::Set(settings);
    Start();
    // Another host: the certificate names 127.0.0.1 and localhost only.
    settings = ControlCenter::Settings::Current();
    settings.caBundle = (dir.Path() / "ca.pem").string();
    ControlCenter::Settings::Set(settings);
    support::TestCertificates otherHost("DNS:service.example");
    // The second server's CA is handed to the client below, so the chain is accepted and only the
    // host name can make the connection fail.
    support::LoopbackServer<httplib::SSLServer> impostor(otherHost.server(), otherHost.serverKey());
    // Uses the same Serve, so the zero requests checked at the end cover both servers.
    impostor.server.Get(R"(/.*)",
                        [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    impostor.Start();
    otherHost.WriteCaPem(dir.Path() / "other-ca.pem");
    settings.caBundle = (dir.Path() / "other-ca.pem").string();
    settings.port = impostor.port();
    ControlCenter::Settings::Set(settings);
    Resume();
    impostor.Stop();
    EXPECT_EQ(service.Requests(), 0);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Count("hammer"), 0);
    // The reply offered level 5 as well; it must not have been taken over either.
    EXPECT_NE(Profile::UserLv(), 5);
}

// ---- push messages ----

class ControlCenterPushTest : public ControlCenterTest {
  protected:
    // Runs after the base constructor has set the loopback host. With the host empty, Start sends
    // no request, so any alert seen comes from a push.
    ControlCenterPushTest() {
        auto settings = ControlCenter::Settings::Current();
        settings.host = "";  // pushes only
        ControlCenter::Settings::Set(settings);
    }
    // ASSERT_EQ returns only from this function, so a test goes on even if the subscription
    // failed.
    void Subscribe() {
        Start();
        ASSERT_EQ(push->Subscribers(), 1);
    }
    // From the service's worker thread; handled in the next main-thread drain.
    void Send(sdk::PushMessage message) {
        // The message is handed over on a worker thread and handled when the frames drain the main
        // thread's queue.
        push->Send(message);
        Frames(2);
    }
    // Leaves the notification part empty, so the message can only be treated as data.
    static sdk::PushMessage Data(std::map<std::string, std::string> data) {
        return {std::move(data), std::nullopt};
    }
};

TEST_F(ControlCenterPushTest, DataAndNotificationsAreShownOnTheMainThread) {
    Subscribe();
    Send(Data({{"title", "Hello"}, {"desc", "From+afar"}}));
    Send(Data({{"desc", "no title"}}));         // dropped: title and desc are both needed
    Send(Data({{"title", ""}, {"desc", ""}}));  // shown only if it has item or desc: asserts
    EXPECT_EQ(Alerts(), (std::vector<std::pair<std::string, std::string>>{{"Hello", "From afar"}}));
    Answer(true);
    // A push without an idx is filed under "fbmessage". That mark does not hold back the plain
    // notifications below, whereas in NoPushGiftIsGrantedTwice it does stop a second gift.
    EXPECT_TRUE(ControlCenter::IsUsed("fbmessage"));
    // A notification, twice: shown twice.
    Send({{}, sdk::PushNotification{"News", "Body"}});
    // Each alert is answered before the next push, because a second alert would be ignored while
    // one is open.
    Answer(true);
    Send({{}, sdk::PushNotification{"News", "Body"}});
    EXPECT_EQ(Alerts().size(), 3u);
    EXPECT_EQ(Alerts().back(), (std::pair<std::string, std::string>{"News", "Body"}));
}

TEST_F(ControlCenterPushTest, NoPushGiftIsGrantedTwice) {
    Subscribe();
    // Marks the message as if an earlier reply had granted it, through the same key that IsUsed
    // looks up.
    engine::Preferences::SetInt(ControlCenter::UsedKey("old"), 1);
    Send(Data({{"idx", "old"}, {"title", "t"}, {"desc", "d"}, {"item", "hammer"}, {"amount", "1"}}));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(Log().Contains("ControlCenter.ValidateMessage already use message - old"));
    // A gift without idx is "fbmessage": the first is granted, the second dropped.
    const auto gift = Data({{"title", "t"}, {"desc", "d"}, {"item", "hammer"}, {"amount", "2"}});
    Send(gift);
    ASSERT_EQ(Alerts().size(), 1u);
    Answer(true);
    EXPECT_EQ(Count("hammer"), 2);
    // The same push again: its idx is now marked, so it is dropped before an alert is shown and
    // the count stays at 2.
    Send(gift);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Count("hammer"), 2);
}

TEST_F(ControlCenterPushTest, AnUnusableBackEndMeansNoSubscription) {
    // Two flags play together: the first says whether the check has ended, the second whether it
    // went well. While the first is false the registration waits from frame to frame; once it is
    // true, the second decides between subscribing and giving up with a log line.
    FirebaseInitializer::SetFinishedCheckFirebase(false);
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    Start();
    Frames(5);
    EXPECT_EQ(push->Subscribers(), 0) << "waits for the check";
    FirebaseInitializer::SetFinishedCheckFirebase(true);
    Frames(2);
    EXPECT_EQ(push->Subscribers(), 0);
    EXPECT_TRUE(
        Log().Contains("ControlCenter.CoRegisterFIRMessageReceived : push messages cannot be received"));
}

}  // namespace
