/*
 * Checks the Facebook sign-in, the requests for profile, friends, presents and invitations, and
 * the download of user pictures. A call first passes a gate, reachability and then the signed-in
 * flag, before it gets to the recording SDK; its callback receives a success flag, an error type
 * and an optional text. Profile, friend lists and pictures are kept in statics of FBHelper and the
 * screen lock is global too, so the fixture clears both around each test. The picture tests add a
 * local HTTP server that counts its downloads.
 */
#include "services/FBHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "modules/core/ScreenLock.h"
#include "platform/EventLogFile.h"
#include "screenfw/director/Scene.h"
#include "sdk/social/RecordingSocial.h"
#include "support/NetServices.h"

namespace {

using engine::LogType;
using nlohmann::json;
using OrvModule::Core::ScreenLock;
using sdk::SocialMethod;
using sdk::SocialResult;

// What one callback got.
struct Answer {
    bool ok = false;
    FB_ERROR_TYPE type = FB_ERROR_TYPE::NONE;
    std::optional<std::string> error;
    // Lets a test compare whole lists of answers, so a missing or repeated callback fails as
    // surely as a wrong value.
    bool operator==(const Answer&) const = default;
};

// Used by the test framework to print a mismatch; the error type appears as its number and an
// absent text as "none".
std::ostream& operator<<(std::ostream& os, const Answer& a) {
    return os << "(" << a.ok << ", " << static_cast<int>(a.type) << ", " << a.error.value_or("none") << ")";
}

// Scripted answers are looked up by path, so these texts must equal the paths FBHelper sends,
// character for character.
const std::string kMeQuery = "/me?fields=id,name,picture.width(40).height(40)";
const std::string kFriendsQuery = "/me/friends?fields=id,name,picture.width(40).height(40)";
const std::string kInvitableQuery = "/me/invitable_friends?fields=id,name,picture.width(40).height(40)";

// A user record in the shape FBUser reads, with the address nested as picture.data.url. User("7")
// has the name "User 7".
json User(const std::string& id, const std::string& url = "http://127.0.0.1/x.png") {
    return json{{"id", id}, {"name", "User " + id}, {"picture", {{"data", {{"url", url}}}}}};
}

class FBHelperTest : public support::NetServicesTest {
  protected:
    FBHelperTest() {
        sdk::Social::Install(social);
        FBHelper::Reset();
        // The lock outlives a test, so it is released here and again in the destructor; one left
        // behind would upset the checks on IsLock.
        OrvModule::SceneDirector::Scene::Unlock();
    }
    ~FBHelperTest() override {
        FBHelper::Reset();
        OrvModule::SceneDirector::Scene::Unlock();
    }

    // Runs op with a callback that keeps every answer.
    std::vector<Answer> Run(const std::function<void(FBHelper::Callback)>& op, int frames = 2) {
        std::vector<Answer> answers;
        op([&answers](bool ok, FB_ERROR_TYPE type, const std::optional<std::string>& error) {
            answers.push_back({ok, type, error});
        });
        // Steps all the frames even after an answer has come, so a second answer within them is
        // caught. The default of two is enough for a sign-in on an SDK that is already started.
        for (int i = 0; i < frames; ++i) Frames();
        return answers;
    }
    // Returns the logged events of one name in file order, one JSON object per line. If the file
    // does not exist the first read fails and the list is empty, which is what the tests for "no
    // event" rely on.
    std::vector<json> EventLog(const std::string& name) {
        std::ifstream in(engine::DataFolder::Path() / EventLogFile::kFileName);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line);
            if (j["name"] == name) lines.push_back(j);
        }
        return lines;
    }
    // Both flags are needed: with initialized alone the gate answers NOT_LOGINED.
    void SignedIn() {
        social->initialized = true;
        social->loggedIn = true;
    }

    std::shared_ptr<sdk::RecordingSocial> social = std::make_shared<sdk::RecordingSocial>();
};

TEST_F(FBHelperTest, LoginOfflineReportsNotReachableAndNeverLocks) {
    status->reachable = false;
    bool locked = false;
    // Samples the lock at each SDK call. As no call is expected, the lock is also checked after
    // the run.
    social->onCall = [&](const std::string&) { locked = locked || ScreenLock::IsLock(); };
    const auto answers = Run(FBHelper::Login);
    EXPECT_EQ(answers, std::vector<Answer>({{false, FB_ERROR_TYPE::NOT_REACHABLE, std::nullopt}}));
    EXPECT_TRUE(social->Calls().empty());
    EXPECT_FALSE(locked || ScreenLock::IsLock());
}

// Steps no frame, which proves that the answer comes inside the call. An existing sign-in is not a
// new one, so it leaves no event.
TEST_F(FBHelperTest, LoginWhenSignedInAnswersAtOnceWithoutLockOrEvent) {
    SignedIn();
    std::vector<Answer> answers;
    FBHelper::Login([&](bool ok, FB_ERROR_TYPE type, const std::optional<std::string>& error) {
        answers.push_back({ok, type, error});
    });
    EXPECT_EQ(answers, std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}})) << "inside the call";
    EXPECT_TRUE(social->Calls().empty());
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_TRUE(EventLog("FB.Login").empty());
}

// The expected course: Login starts the SDK inside the call, the first frame asks for the sign-in,
// the second delivers the answer. The lock is held throughout with a text for each phase, and it
// is released before the callback runs, so the caller finds the screen free.
TEST_F(FBHelperTest, AFirstSignInLocksWhileTheSdkStartsAndWhileThePlayerSignsIn) {
    // Each SDK call, with the screen lock as it stood then.
    std::vector<std::string> seen;
    social->onCall = [&](const std::string& call) {
        seen.push_back(call + (ScreenLock::IsLock() ? " locked:" + ScreenLock::Text() : " unlocked"));
    };
    std::vector<Answer> answers;
    FBHelper::Login([&](bool ok, FB_ERROR_TYPE type, const std::optional<std::string>& error) {
        answers.push_back({ok, type, error});
        EXPECT_FALSE(ScreenLock::IsLock()) << "unlocked before the report";
    });
    EXPECT_EQ(seen, std::vector<std::string>{"init locked:Initializing..."});
    Frames();  // started: the sign-in asks with three read permissions, not one joined text
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "init locked:Initializing...",
                  R"(login_read ["user_friends","publish_actions","read_friendlists"] locked:Signing...)"}));
    Frames();
    EXPECT_EQ(answers, std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    EXPECT_FALSE(ScreenLock::IsLock());
    const auto events = EventLog("FB.Login");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["values"], json::array({"10001", ""}));
}

// Whatever goes wrong, the type is NOT_LOGINED. The text is passed on only when the SDK gave one:
// an empty error becomes no error at all, as in the cancelled and unreadable cases.
TEST_F(FBHelperTest, ASignInThatFailsStillAnswersAndUnlocks) {
    struct Case {
        const char* name;
        SocialResult result;
        Answer expected;
    };
    const std::vector<Case> cases = {
        {"refused with an error",
         {R"({"is_logged_in":false})", "no local social account", false},
         {false, FB_ERROR_TYPE::NOT_LOGINED, "no local social account"}},
        // Neither signed in nor an error: the caller must not wait for ever.
        {"cancelled",
         {R"({"is_logged_in":false})", "", true},
         {false, FB_ERROR_TYPE::NOT_LOGINED, std::nullopt}},
        {"unreadable", {"<html>", "", false}, {false, FB_ERROR_TYPE::NOT_LOGINED, std::nullopt}},
    };
    // With the SDK already started, each Login goes straight to the sign-in and fits into the two
    // frames of Run. No case signs the player in, so none takes the shortcut for an existing
    // sign-in.
    social->initialized = true;
    for (const Case& c : cases) {
        social->readLogin = {c.result, false};
        EXPECT_EQ(Run(FBHelper::Login), std::vector<Answer>{c.expected}) << c.name;
        EXPECT_FALSE(ScreenLock::IsLock()) << c.name;
    }
    EXPECT_TRUE(EventLog("FB.Login").empty());
}

// Shows the order of the gate. Offline wins over signed out, and its success flag then only
// repeats the signed-in flag, so {true, NOT_REACHABLE} is a failed request: a caller has to look
// at the type as well.
TEST_F(FBHelperTest, EveryRequestPassesTheGate) {
    struct Op {
        const char* name;
        std::function<void(FBHelper::Callback)> call;
        const char* sdkCall;  // the call the SDK gets past the gate
    };
    const std::vector<Op> ops = {
        {"RequestProfile", FBHelper::RequestProfile, "api GET /me?fields"},
        {"RequestFriends", FBHelper::RequestFriends, "api GET /me/friends"},
        {"RequestInvitableFriends", FBHelper::RequestInvitableFriends, "api GET /me/invitable_friends"},
        {"RequestPresents", FBHelper::RequestPresents, "api GET /me/apprequests"},
        {"SendAppInvitations", [](auto cb) { FBHelper::SendAppInvitations({"8"}, cb); }, "app_request"},
        {"SendPresent", [](auto cb) { FBHelper::SendPresent({"8"}, cb); }, "app_request"},
    };
    for (const Op& op : ops) {
        // A new recorder for each operation, so that the single call counted at the end is its
        // own.
        social = std::make_shared<sdk::RecordingSocial>();
        sdk::Social::Install(social);
        social->initialized = true;
        status->reachable = false;
        EXPECT_EQ(Run(op.call), std::vector<Answer>({{false, FB_ERROR_TYPE::NOT_REACHABLE, std::nullopt}}))
            << op.name;
        social->loggedIn = true;
        EXPECT_EQ(Run(op.call), std::vector<Answer>({{true, FB_ERROR_TYPE::NOT_REACHABLE, std::nullopt}}))
            << op.name << ": offline reports the signed-in flag";
        status->reachable = true;
        social->loggedIn = false;
        EXPECT_EQ(Run(op.call), std::vector<Answer>({{false, FB_ERROR_TYPE::NOT_LOGINED, std::nullopt}}))
            << op.name;
        EXPECT_TRUE(social->Calls().empty()) << op.name;

        // Signed in, the SDK errs: a warning and UNKNOWN with its text.
        social->loggedIn = true;
        // Scripts the error for all the GET paths, as the table does not say which one an
        // operation uses. The two app requests take theirs from appRequestResult.
        for (auto q : {kMeQuery, kFriendsQuery, kInvitableQuery, std::string("/me/apprequests")})
            social->Answer(SocialMethod::GET, q, {"", "graph is down", false});
        social->appRequestResult = {"", "graph is down", false};
        // All operations fail with the same text, so an earlier warning would satisfy the check
        // below if it stayed in the log.
        Log().Clear();
        EXPECT_EQ(Run(op.call), std::vector<Answer>({{false, FB_ERROR_TYPE::UNKNOWN, "graph is down"}}))
            << op.name;
        EXPECT_TRUE(Log().Contains(LogType::Warning, "graph is down")) << op.name;
        ASSERT_EQ(social->Calls().size(), 1u) << op.name;
        // rfind with position 0 looks at the start only, so this tests a prefix; the rest of the
        // query is left open.
        EXPECT_EQ(social->Calls()[0].rfind(op.sdkCall, 0), 0u) << op.name << ": " << social->Calls()[0];
    }
}

// Runs on one recorder from request to request, so what an earlier step stored is still there for
// the later ones to keep or replace.
TEST_F(FBHelperTest, RequestsStoreWhatTheGraphAnswers) {
    SignedIn();
    social->Answer(SocialMethod::GET, kMeQuery, {User("7").dump(), "", false});
    EXPECT_EQ(Run(FBHelper::RequestProfile),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    ASSERT_TRUE(FBHelper::Me());
    EXPECT_EQ(FBHelper::Me()->ToString(), "ID : 7, Name : User 7, PictureURL : http://127.0.0.1/x.png");

    // An empty list is a list; entries that are not users are skipped after the assertion.
    social->Answer(SocialMethod::GET, kFriendsQuery, {R"({"data":[]})", "", false});
    EXPECT_EQ(Run(FBHelper::RequestFriends),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    ASSERT_TRUE(FBHelper::Friends());
    EXPECT_TRUE(FBHelper::Friends()->empty());
    // Of these five entries only 8 and 11 are complete users. The one without a picture, the one
    // whose picture is plain text and the number are left out, and the rest keep their order.
    json mixed = {
        {"data", json::array({User("8"), json{{"id", "9"}, {"name", "no picture"}},
                              json{{"id", "10"}, {"name", "x"}, {"picture", "flat"}}, 5, User("11")})}};
    social->Answer(SocialMethod::GET, kInvitableQuery, {mixed.dump(), "", false});
    EXPECT_EQ(Run(FBHelper::RequestInvitableFriends),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    ASSERT_TRUE(FBHelper::InvitableFriends());
    ASSERT_EQ(FBHelper::InvitableFriends()->size(), 2u);
    EXPECT_EQ(FBHelper::InvitableFriends()->at(0)->ID, "8");
    EXPECT_EQ(FBHelper::InvitableFriends()->at(1)->ID, "11");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_FBUser_Initialize_:_Picture_is_missing"));

    // A reply that is not a JSON object: an answer, not a crash, and nothing stored.
    for (const char* raw : {"[1,2]", "<html>", "", "\"text\""}) {
        // "[1,2]" and the quoted text are valid JSON but not objects, and are treated like broken
        // text. Profile 7 and the empty friend list from above must survive all four rounds.
        social->Answer(SocialMethod::GET, kMeQuery, {raw, "", false});
        social->Answer(SocialMethod::GET, kFriendsQuery, {raw, "", false});
        EXPECT_EQ(Run(FBHelper::RequestProfile),
                  std::vector<Answer>({{false, FB_ERROR_TYPE::UNKNOWN, "malformed reply"}}))
            << raw;
        EXPECT_EQ(Run(FBHelper::RequestFriends),
                  std::vector<Answer>({{false, FB_ERROR_TYPE::UNKNOWN, "malformed reply"}}))
            << raw;
    }
    EXPECT_EQ(FBHelper::Me()->ID, "7");
    EXPECT_TRUE(FBHelper::Friends()->empty());

    FBHelper::Logout();
    EXPECT_FALSE(FBHelper::Me());
    EXPECT_TRUE(FBHelper::Friends()) << "only Me goes";
    EXPECT_FALSE(social->loggedIn);
}

// Both kinds of request share the title. Only a present carries data, and its two recipients
// travel in a single request, so two operations leave two records.
TEST_F(FBHelperTest, AppRequestsCarryTheirMessageDataAndTitle) {
    SignedIn();
    social->appRequestResult = {R"({"request":"r9"})", "", false};
    EXPECT_EQ(Run([](auto cb) {
                  FBHelper::SendPresent({"8", "9"}, cb);
              }),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    EXPECT_EQ(Run([](auto cb) { FBHelper::SendAppInvitations({"8"}, cb); }),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    ASSERT_EQ(social->Requests().size(), 2u);
    const auto& present = social->Requests()[0];
    EXPECT_EQ(present.message, "You've got present !");
    EXPECT_EQ(present.to, (std::vector<std::string>{"8", "9"}));
    EXPECT_EQ(present.data, R"({"type":"request","item":"Bomb"})");
    EXPECT_EQ(present.title, FBHelper::kGreetingTitle);
    EXPECT_FALSE(present.maxRecipients);
    const auto& invitation = social->Requests()[1];
    EXPECT_EQ(invitation.message, "You already play Fizzgrove");
    EXPECT_EQ(invitation.data, "");
    EXPECT_EQ(invitation.title, present.title);
    EXPECT_TRUE(Log().Contains(LogType::Log, R"({"request":"r9"})"));

    social->Answer(SocialMethod::GET, "/me/apprequests", {R"({"data":[{"id":"r1"}]})", "", false});
    EXPECT_EQ(Run(FBHelper::RequestPresents),
              std::vector<Answer>({{true, FB_ERROR_TYPE::NONE, std::nullopt}}));
    // The test looks for the presents in the log alone, where the raw reply has to appear
    // unchanged.
    EXPECT_TRUE(Log().Contains(LogType::Log, R"({"data":[{"id":"r1"}]})"));
}

// Serves one small PNG from a local server under any name below /pic/, so a test can tell by the
// counter whether a picture was fetched or came from the cache. The routes are set up and the
// bytes encoded before the server starts, since requests may come in from then on.
class FBUserPictureTest : public FBHelperTest {
  protected:
    FBUserPictureTest() {
        // Four different pixels, one of them half transparent, show whether position, channel
        // order and alpha survive the transfer.
        engine::Texture picture("p", 2, 2,
                                std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF});
        png = *engine::ImageCodec::EncodePng(picture);
        server.server.Get(R"(/pic/(\w+)\.png)", [this](const httplib::Request&, httplib::Response& res) {
            ++downloads;
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "text/plain");
        });
        server.Start();
    }
    FBUserPtr Make(const std::string& id, const std::string& path) {
        return std::make_shared<FBUser>(User(id, server.Url("http", path)));
    }
    std::optional<bool> Request(FBUser& user) {
        // Empty means no callback yet, which keeps a wait that ran out apart from a download that
        // reported false.
        std::optional<bool> got;
        user.RequestPicture([&](bool ok) { got = ok; });
        support::StepUntil(Engine(), [&] { return got.has_value(); });
        return got;
    }

    std::vector<uint8_t> png;
    // Atomic because the server's handler raises it on another thread while the test reads it.
    std::atomic<int> downloads{0};
};

// Pixel (1, 0) is the second of the four and (1, 1) the last, so x comes first and the rows follow
// one another.
TEST_F(FBUserPictureTest, APictureIsDownloadedOnceAndCachedByUserId) {
    auto first = Make("7", "/pic/7.png");
    EXPECT_EQ(Request(*first), true);
    ASSERT_TRUE(first->Picture);
    EXPECT_EQ(first->Picture->width(), 2);
    EXPECT_EQ(first->Picture->GetPixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(first->Picture->GetPixel(1, 1), 0x80FFFFFFu);
    EXPECT_EQ(FBHelper::GetPicture(*first), first->Picture);
    EXPECT_EQ(downloads, 1);

    // Another record of the same id: the cached picture, at once, no download.
    auto again = Make("7", "/pic/other.png");
    std::optional<bool> got;
    again->RequestPicture([&](bool ok) { got = ok; });
    EXPECT_EQ(got, true);
    EXPECT_EQ(again->Picture, first->Picture);
    Frames(3);
    EXPECT_EQ(downloads, 1);
}

// The first path has no route and fails as a request; the second arrives in full but cannot be
// decoded. Neither may leave a picture on the user or in the cache.
TEST_F(FBUserPictureTest, AFailedOrNonImageDownloadReportsFalse) {
    for (const char* path : {"/missing.png", "/text"}) {
        // The letter after the slash picks the id: "/missing.png" gives u1 and "/text" gives u2,
        // so the two cases do not share a cache entry.
        auto user = Make(std::string("u") + (path[1] == 'm' ? "1" : "2"), path);
        EXPECT_EQ(Request(*user), false) << path;
        EXPECT_FALSE(user->Picture) << path;
        EXPECT_FALSE(FBHelper::GetPicture(*user)) << path;
    }
}

}  // namespace
