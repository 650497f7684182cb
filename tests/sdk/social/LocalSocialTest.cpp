/*
 * Drives the desktop's social service against a local account.json and checks its answers, the
 * changes it makes to that file, the photos it saves and the lines in social.log. Requests go
 * through Ask, which drains the main-thread queue to collect the answer. Most scenarios write an
 * account and sign in before they ask, because graph requests and shares are refused while signed
 * out.
 */
#include "sdk/social/LocalSocial.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;
using sdk::SocialMethod;
using sdk::SocialResult;

// Permissions are listed in two forms, a plain text and an object with a "permission" key, and the
// reader must take both. The empty invitable_friends must still answer with an empty list.
constexpr const char* kAccount = R"({
  "me": {"id": "7", "name": "Ann", "picture": {"data": {"url": "http://127.0.0.1/7.png"}}},
  "friends": [{"id": "8", "name": "Bo", "picture": {"data": {"url": "http://127.0.0.1/8.png"}}}],
  "invitable_friends": [],
  "permissions": ["public_profile", {"permission": "user_friends"}],
  "apprequests": [{"id": "r1", "message": "hi"}]
})";

class LocalSocialTest : public ::testing::Test {
  protected:
    // The queue is shared by the whole process, so callbacks left by an earlier test are dropped
    // before this one starts.
    LocalSocialTest() {
        engine::DataFolder::SetPath(dir.Path());
        engine::MainThreadQueue::Clear();
    }
    ~LocalSocialTest() override {
        // Waiting callbacks may hold references to a finished test's locals, so they are dropped
        // and not run.
        engine::MainThreadQueue::Clear();
        engine::DataFolder::Reset();
    }

    void WriteAccount(const std::string& text) {
        std::filesystem::create_directories(dir.Path() / "social");
        std::ofstream(dir.Path() / "social" / "account.json") << text;
    }
    // Reads the file again at each call, so the checks see what the service wrote and not a copy
    // in memory.
    json Account() { return json::parse(*engine::Files::ReadAll(dir.Path() / "social" / "account.json")); }
    std::vector<json> LogLines() {
        std::ifstream in(dir.Path() / "social.log");
        std::vector<json> lines;
        // One JSON object per line; parse throws on a broken line and so fails the test.
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    // Every answer comes from the main-thread queue, never inside the call.
    template <typename Call>
    SocialResult Ask(Call call) {
        // Empty until the callback runs, which tells "no answer" from an answer with empty fields.
        std::optional<SocialResult> answer;
        call([&](const SocialResult& r) { answer = r; });
        EXPECT_FALSE(answer) << "answered inside the call";
        // Runs the queued callback while answer, which it refers to, is still alive.
        engine::MainThreadQueue::Drain();
        EXPECT_TRUE(answer) << "no answer";
        // The fallback lets a test go on to its other checks after a missing answer has been
        // recorded as a failure.
        return answer.value_or(SocialResult{});
    }
    SocialResult Graph(const std::string& query, SocialMethod method, const sdk::SocialForm& form = {}) {
        // The generic lambda lets Ask supply the callback while the query, method and form are
        // fixed here.
        return Ask([&](auto cb) { social.API(query, method, cb, form); });
    }
    SocialResult SignIn(std::vector<std::string> permissions = {"user_friends"}) {
        return Ask([&](auto cb) { social.LogInWithReadPermissions(permissions, cb); });
    }

    // Declared first and so destroyed last: the folder outlives the engine and the service, and
    // the fixture's destructor has already reset the data path by then.
    support::TempDir dir{"floe-social"};
    floe_test::TestEngine env;
    sdk::LocalSocial social;
};

TEST_F(LocalSocialTest, WithoutAnAccountSignInFailsAndNothingAnswers) {
    const SocialResult r = SignIn();
    EXPECT_EQ(r.error, "no local social account");
    // A failed sign-in still carries a raw result that parses, so callers can read is_logged_in
    // either way.
    EXPECT_EQ(json::parse(r.rawResult)["is_logged_in"], false);
    EXPECT_FALSE(social.IsLoggedIn());
    EXPECT_EQ(Graph("/me/friends", SocialMethod::GET).error, "not signed in");

    WriteAccount("{not json");
    EXPECT_NE(SignIn().error.find("unreadable"), std::string::npos);
    // Well-formed JSON, but without an id there is nobody to sign in as.
    WriteAccount(R"({"me": {"name": "no id"}})");
    EXPECT_FALSE(SignIn().error.empty());
    EXPECT_FALSE(social.IsLoggedIn());
}

TEST_F(LocalSocialTest, SignedInGraphReadsAnswerFromTheAccount) {
    WriteAccount(kAccount);
    // Asks for one permission the account has, one to publish and one new to read, which gives the
    // three cases for the permission list below.
    const SocialResult login = SignIn({"user_friends", "publish_actions", "read_friendlists"});
    ASSERT_TRUE(login.error.empty()) << login.error;
    EXPECT_EQ(json::parse(login.rawResult)["is_logged_in"], true);
    EXPECT_TRUE(social.IsLoggedIn());
    EXPECT_EQ(social.AccessTokenUserId(), "7");

    // The fields part, with its nested picture sizes, must not keep the path from being recognised
    // as /me.
    EXPECT_EQ(
        json::parse(
            Graph("/me?fields=id,name,picture.width(40).height(40)", SocialMethod::GET).rawResult)["name"],
        "Ann");
    EXPECT_EQ(json::parse(Graph("/me/friends?fields=id,name", SocialMethod::GET).rawResult)["data"][0]["id"],
              "8");
    EXPECT_EQ(json::parse(Graph("/me/invitable_friends", SocialMethod::GET).rawResult),
              json::parse(R"({"data":[]})"));
    EXPECT_EQ(json::parse(Graph("/me/apprequests", SocialMethod::GET).rawResult)["data"][0]["id"], "r1");
    // A read sign-in grants read permissions only: publishing takes a publishing sign-in.
    EXPECT_EQ(json::parse(Graph("/me/permissions", SocialMethod::GET).rawResult),
              json::parse(R"({"data":[{"permission":"public_profile","status":"granted"},
                                      {"permission":"user_friends","status":"granted"},
                                      {"permission":"read_friendlists","status":"granted"}]})"));
    EXPECT_NE(Graph("/me/unknown", SocialMethod::GET).error.find("unknown graph request GET /me/unknown"),
              std::string::npos);

    social.LogOut();
    EXPECT_FALSE(social.IsLoggedIn());
    EXPECT_EQ(social.AccessTokenUserId(), "");
}

TEST_F(LocalSocialTest, PermissionsAreRevokedAndGrantedInTheAccountFile) {
    WriteAccount(kAccount);
    SignIn();
    // DELETE without naming a permission revokes them all. The file then holds an empty array and
    // not a missing key.
    EXPECT_TRUE(Graph("/me/permissions", SocialMethod::DELETE).error.empty());
    EXPECT_EQ(Account()["permissions"], json::array());
    EXPECT_EQ(json::parse(Graph("/me/permissions", SocialMethod::GET).rawResult)["data"], json::array());

    const SocialResult r = Ask([&](auto cb) { social.LogInWithPublishPermissions({"publish_actions"}, cb); });
    EXPECT_TRUE(r.error.empty());
    // Only the newly granted one: the sign-in adds to the emptied list and does not bring the
    // revoked ones back.
    EXPECT_EQ(Account()["permissions"], json::array({"publish_actions"}));
    EXPECT_EQ(Account()["me"]["name"], "Ann") << "the rest of the account stays";
}

TEST_F(LocalSocialTest, APhotoIsWrittenUnderItsPlainNameOnly) {
    WriteAccount(kAccount);
    SignIn();
    sdk::SocialForm form;
    form.AddBinaryData("image", {0x89, 'P', 'N', 'G'}, "score.png");
    form.AddField("message", "look");
    // No leading slash here, unlike the other queries; both spellings must reach the same request.
    const SocialResult r = Graph("me/photos", SocialMethod::POST, form);
    ASSERT_TRUE(r.error.empty()) << r.error;
    // The id is the file name without its extension: score.png gives score.
    EXPECT_EQ(json::parse(r.rawResult)["id"], "score");
    // The hex escape ends at P, which is no hex digit, so this is four bytes, the same as those
    // put in the form.
    EXPECT_EQ(engine::Files::ReadAll(dir.Path() / "social" / "photos" / "score.png"), std::string("\x89PNG"));

    // Refused in turn: a step up, a subfolder, a name starting with two dots, another extension,
    // an extension alone, and no name.
    for (const char* name : {"../account.png", "a/b.png", "..png", "score.jpg", ".png", ""}) {
        sdk::SocialForm bad;
        bad.AddBinaryData("image", {1, 2, 3}, name);
        EXPECT_FALSE(Graph("me/photos", SocialMethod::POST, bad).error.empty()) << name;
    }
    EXPECT_FALSE(Graph("me/photos", SocialMethod::POST).error.empty()) << "no image";
    // From the photos folder, ../account.png would have landed here.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "social" / "account.png"));
}

TEST_F(LocalSocialTest, StartActivationLikesSharesAndRequestsGoToTheLog) {
    int started = 0;
    social.Init([&] { ++started; });
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(started, 0) << "the start completes later";
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(started, 1);
    social.Init([&] { ++started; });  // started already: completes, no second start line
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(started, 2);
    social.ActivateApp();

    // Refused before it is logged, so this share has no line in the list of kinds below.
    EXPECT_FALSE(Ask([&](auto cb) { social.FeedShare({}, cb); }).error.empty()) << "signed out";
    WriteAccount(kAccount);
    SignIn();
    sdk::SocialForm like;
    like.AddField("object", "http://example.com/page");
    EXPECT_TRUE(Graph("/me/og.likes", SocialMethod::POST, like).error.empty());
    // Without an object field the like fails and writes nothing, which leaves a single like line.
    EXPECT_FALSE(Graph("/me/og.likes", SocialMethod::POST).error.empty()) << "nothing to like";
    sdk::FeedShareContent share;
    share.linkDescription = "I cleared 12";
    share.picture = "http://127.0.0.1/p.png";
    EXPECT_TRUE(Ask([&](auto cb) { social.FeedShare(share, cb); }).error.empty());
    sdk::AppRequestContent request;
    request.message = "You've got present !";
    request.to = {"8"};
    request.data = R"({"type":"request","item":"Bomb"})";
    request.title = "Hello!";
    EXPECT_TRUE(Ask([&](auto cb) { social.AppRequest(request, cb); }).error.empty());

    const auto lines = LogLines();
    std::vector<std::string> kinds;
    for (auto& line : lines) {
        EXPECT_TRUE(line.contains("time"));
        kinds.push_back(line["kind"]);
    }
    // Call order, one line for each accepted action. The second Init, the sign-in, the refused
    // share and the empty like add none.
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "activate", "like", "share", "app_request"}));
    EXPECT_EQ(lines[2]["object"], "http://example.com/page");
    EXPECT_EQ(lines[3]["description"], "I cleared 12");
    EXPECT_EQ(lines[3]["picture"], "http://127.0.0.1/p.png");
    EXPECT_EQ(lines[4]["to"], json::array({"8"}));
    // The data stays one text, quotes and all, and is not unpacked into a JSON object.
    EXPECT_EQ(lines[4]["data"], R"({"type":"request","item":"Bomb"})");
}

}  // namespace
