/*
 * Drives the publishing operations of Crestel against a recording SDK and, in the last test,
 * against the desktop one that works on files. Each test scripts the SDK's answers by method and
 * path, starts an operation with a callback, steps frames until a report arrives, then compares
 * the recorded calls, forms, shares and log lines with what it expects. Crestel keeps its
 * readiness and permission list in statics, so the fixture resets them around each test, and tests
 * that loop over cases set them again themselves.
 */
#include "services/Crestel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/storage/Files.h"
#include "platform/Platform.h"
#include "sdk/social/LocalSocial.h"
#include "sdk/social/RecordingSocial.h"
#include "services/SocialSettings.h"
#include "support/Services.h"

namespace {

using engine::LogType;
using Larkspire::SocialAPI::Crestel;
using sdk::SocialMethod;
using sdk::SocialResult;

// The permission list as the network returns it. Readiness hangs on publish_actions being listed
// as granted. The three fields of a result are the raw text, the error text and the cancelled
// flag.
const SocialResult kGranted{R"({"data":[{"permission":"user_friends","status":"granted"},
                                        {"permission":"publish_actions","status":"granted"}]})",
                            "", false};
// Lacks publish_actions, so a re-read that gets this list leaves the player not ready even after a
// sign-in without complaint.
const SocialResult kReadOnly{R"({"data":[{"permission":"user_friends","status":"granted"}]})", "", false};
const SocialResult kOk{R"({"success":true})", "", false};

class CrestelTest : public support::ServicesTest {
  protected:
    // Member initializers run before this body, so social exists by now although it is declared at
    // the end of the class.
    CrestelTest() {
        sdk::Social::Install(social);
        Crestel::Reset();
        // Puts the default settings in force, which the time-limit test relies on when it expects
        // 30 seconds.
        SocialSettings::Set(SocialSettings{});
    }
    ~CrestelTest() override {
        Crestel::Reset();
        SocialSettings::Set(std::nullopt);
    }

    // Starts op with a callback that keeps every report; steps frames until one came (or the limit).
    std::vector<bool> Run(const std::function<void(Crestel::Callback)>& op, int maxFrames = 30) {
        // A list instead of a flag, so that a second report shows up as an extra element. The
        // callback refers to this local, so an operation must not report after Run has returned.
        std::vector<bool> reports;
        op([&reports](bool ok) { reports.push_back(ok); });
        // An operation that reports inside the call leaves this loop before its first frame; only
        // the two closing frames are then stepped.
        for (int i = 0; i < maxFrames && reports.empty(); ++i) Frames();
        Frames(2);  // nothing more comes
        return reports;
    }
    // Signed in with the publishing permission already granted and read.
    void Ready() {
        // Sets the end state directly instead of running the sign-in, so the recorded calls hold
        // only those of the operation under test.
        social->loggedIn = true;
        Crestel::fbInit = true;
    }
    // Two pixels of different colours, so that a lost or swapped pixel is seen after the PNG round
    // trip.
    static engine::TexturePtr Image(const std::string& name) {
        return std::make_shared<engine::Texture>(name, 2, 1, std::vector<uint32_t>{0xFF112233, 0xFF445566});
    }

    // A test that puts a new recorder here must also install it, or Crestel would go on talking to
    // the earlier one.
    std::shared_ptr<sdk::RecordingSocial> social = std::make_shared<sdk::RecordingSocial>();
};

// Calls the operation directly and steps no frame: going through Run would hide whether the report
// came inside the call or a frame later.
TEST_F(CrestelTest, ReadyAtOnceWhenAlreadyReady) {
    Crestel::fbInit = true;
    std::vector<bool> reports;
    Crestel::FacebookReadyToPublish([&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, std::vector<bool>{true}) << "inside the call";
    EXPECT_TRUE(social->Calls().empty());
}

// A signed-out player has no permission to reset, so no DELETE is sent: the sign-in comes first,
// then the list is read back. The list that was read, not the sign-in's own answer, fills
// permissions.
TEST_F(CrestelTest, ASignedOutPlayerSignsInWithThePublishingPermission) {
    social->Answer(SocialMethod::GET, "/me/permissions", kGranted);
    EXPECT_EQ(Run(Crestel::FacebookReadyToPublish), std::vector<bool>{true});
    EXPECT_EQ(social->Calls(),
              (std::vector<std::string>{R"(login_publish ["publish_actions"])", "api GET /me/permissions"}));
    EXPECT_EQ(Crestel::permissions, (std::vector<std::string>{"user_friends", "publish_actions"}));
    EXPECT_TRUE(Log().Contains(LogType::Log, "permissionList : user_friends, publish_actions"));
    EXPECT_TRUE(Crestel::fbInit);
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "") << "the sign-in answered without the app leaving";
}

// Signed in but with readiness not yet known: the old grants are deleted, the sign-in asks for
// publishing again, and the list is re-read, which makes three calls. The second run finds fbInit
// set and adds none, so the count stays at 3.
TEST_F(CrestelTest, AMissingPermissionIsResetAndAskedForAgain) {
    social->loggedIn = true;
    social->Answer(SocialMethod::DELETE, "/me/permissions", kOk);
    social->Answer(SocialMethod::GET, "/me/permissions", kGranted);
    EXPECT_EQ(Run(Crestel::FacebookReadyToPublish), std::vector<bool>{true});
    EXPECT_EQ(social->Calls(),
              (std::vector<std::string>{"api DELETE /me/permissions", R"(login_publish ["publish_actions"])",
                                        "api GET /me/permissions"}));
    EXPECT_TRUE(Log().ContainsSubstring("FB.Login2 result:"));
    EXPECT_TRUE(Crestel::fbInit);
    EXPECT_EQ(Run(Crestel::FacebookReadyToPublish), std::vector<bool>{true});
    EXPECT_EQ(social->Calls().size(), 3u) << "ready stays ready";
}

// Each case starts signed in, so a DELETE and a sign-in are sent in all of them. A refusal, a
// cancel or an error ends there with 2 calls, although the scripted re-read would have granted the
// permission. Only a sign-in without complaint goes on to the GET, the 3rd call, and there the
// missing publish_actions decides.
TEST_F(CrestelTest, ARefusedPermissionIsNoReadiness) {
    struct Case {
        const char* name;
        SocialResult publishAnswer;
        SocialResult reRead;
        size_t calls;  // the re-read is the fourth call
    };
    const std::vector<Case> cases = {
        {"refused", {R"({"is_logged_in":false})", "", false}, kGranted, 2},
        {"cancelled", {R"({"cancelled":true})", "", true}, kGranted, 2},
        {"an error", {"", "denied", false}, kGranted, 2},
        // The sign-in answers without a complaint, but the network never granted it.
        {"not granted", {R"({"is_logged_in":true})", "", false}, kReadOnly, 3},
    };
    for (const Case& c : cases) {
        // A new recorder for each case: calls and unused answers of the previous case would
        // otherwise spoil the count.
        social = std::make_shared<sdk::RecordingSocial>();
        sdk::Social::Install(social);
        Crestel::Reset();
        social->loggedIn = true;
        social->publishLogin = {c.publishAnswer, false};
        social->Answer(SocialMethod::DELETE, "/me/permissions", kOk);
        social->Answer(SocialMethod::GET, "/me/permissions", c.reRead);
        EXPECT_EQ(Run(Crestel::FacebookReadyToPublish), std::vector<bool>{false}) << c.name;
        EXPECT_FALSE(Crestel::fbInit) << c.name;
        EXPECT_EQ(social->Calls().size(), c.calls) << c.name;
    }
}

// Without a sign-in there is nothing to re-read, so the sign-in stays the only call, and its raw
// answer goes to the log.
TEST_F(CrestelTest, APlayerWhoRefusesToSignInIsNotReady) {
    social->publishLogin = {{R"({"is_logged_in":false})", "", false}, false};
    EXPECT_EQ(Run(Crestel::FacebookReadyToPublish), std::vector<bool>{false});
    EXPECT_EQ(social->Calls(), std::vector<std::string>{R"(login_publish ["publish_actions"])"});
    EXPECT_TRUE(Log().Contains(LogType::Log, R"(FB.Login result:{"is_logged_in":false})"));
}

// The fixture leaves the player signed out here, so the empty call list also shows that a null
// image is turned away before any sign-in starts.
TEST_F(CrestelTest, PostImageWithoutAnImageFailsAtOnce) {
    std::vector<bool> reports;
    Crestel::FacebookPostImage(nullptr, "hi", [&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(Log().Contains(LogType::Error, "FacebookPostImage Fail : image is null"));
    Frames(3);
    EXPECT_TRUE(social->Calls().empty());
}

// The file name is the texture's name plus ".png", so "score" becomes "score.png". The upload is
// decoded and compared by pixels, which leaves the encoder free to choose its bytes.
TEST_F(CrestelTest, PostImageUploadsAPngFormToMePhotos) {
    Ready();
    social->Answer(SocialMethod::POST, "me/photos", {R"({"id":"555"})", "", false});
    EXPECT_EQ(Run([](auto cb) { Crestel::FacebookPostImage(Image("score"), "I cleared 12", cb); }),
              std::vector<bool>{true});
    ASSERT_EQ(social->Calls(), std::vector<std::string>{"api POST me/photos"});
    const sdk::SocialForm& form = social->Forms().at(0);
    ASSERT_TRUE(form.binary);
    EXPECT_EQ(form.binary->field, "image");
    EXPECT_EQ(form.binary->fileName, "score.png");
    auto decoded = engine::ImageCodec::Decode(
        std::string_view(reinterpret_cast<const char*>(form.binary->bytes.data()), form.binary->bytes.size()),
        "back");
    ASSERT_TRUE(decoded) << "PNG bytes";
    EXPECT_EQ(decoded->pixels(), (std::vector<uint32_t>{0xFF112233, 0xFF445566}));
    EXPECT_EQ(form.Field("message"), "I cleared 12");
    EXPECT_TRUE(Log().Contains(LogType::Log, "_imageID  : 555"));
}

// Success is judged by a non-empty id, not by the absence of an error: an empty id, an object
// without one, text that is not JSON and an SDK error all report false.
TEST_F(CrestelTest, AnUploadWithoutAPhotoIdIsAFailure) {
    for (const SocialResult& answer :
         {SocialResult{R"({"id":""})", "", false}, SocialResult{"{}", "", false},
          SocialResult{"<html>", "", false}, SocialResult{"", "too big", false}}) {
        social->Answer(SocialMethod::POST, "me/photos", answer);
        Ready();
        EXPECT_EQ(Run([](auto cb) { Crestel::FacebookPostImage(Image("score"), "m", cb); }),
                  std::vector<bool>{false})
            << answer.rawResult << answer.error;
    }
}

// A cancel can arrive in the JSON text or as the result's own flag; both must report false, as
// must an error.
TEST_F(CrestelTest, APostOpensTheShareDialogAndReadsItsAnswer) {
    struct Case {
        const char* name;
        SocialResult answer;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"posted", {R"({"postId":"p1"})", "", false}, true},
        {"cancelled in the answer", {R"({"cancelled":true})", "", false}, false},
        {"cancelled", {"", "", true}, false},
        {"an error", {"", "dialog failed", false}, false},
    };
    for (const Case& c : cases) {
        Ready();
        social->feedShareResult = c.answer;
        EXPECT_EQ(Run([](auto cb) { Crestel::FacebookPost("I cleared 12", "http://127.0.0.1/p.png", cb); }),
                  std::vector<bool>{c.reported})
            << c.name;
    }
    const sdk::FeedShareContent& share = social->Shares().at(0);
    EXPECT_EQ(share.linkDescription, "I cleared 12");
    EXPECT_EQ(share.picture, "http://127.0.0.1/p.png");
    // The joined text is empty only if all five fields are, so one comparison shows that the post
    // fills in none of them.
    EXPECT_EQ(share.toId + share.link + share.linkName + share.linkCaption + share.mediaSource, "");
}

// Two answers scripted for one path are used up in order: the first like gets the id, the second
// gets the error.
TEST_F(CrestelTest, ALikeCountsOnlyWithoutAnError) {
    Ready();
    social->Answer(SocialMethod::POST, "/me/og.likes", {R"({"id":"l1"})", "", false});
    social->Answer(SocialMethod::POST, "/me/og.likes", {"", "already liked", false});
    EXPECT_EQ(Run([](auto cb) { Crestel::FacebookLikePage("http://example.com/page", cb); }),
              std::vector<bool>{true});
    EXPECT_EQ(Run([](auto cb) { Crestel::FacebookLikePage("http://example.com/page", cb); }),
              std::vector<bool>{false});
    EXPECT_EQ(social->Forms().at(0).Field("object"), "http://example.com/page");
    EXPECT_EQ(social->Calls(), std::vector<std::string>(2, "api POST /me/og.likes"));
}

// The callback is accepted but not run, so a caller must not make its next step depend on it.
TEST_F(CrestelTest, TwitNeverCallsBack) {
    bool called = false;
    Crestel::Twit("hi", [&](bool) { called = true; });
    Frames(5);
    EXPECT_FALSE(called);
}

TEST_F(CrestelTest, ANeverAnsweringSdkReportsFalseAfterTheLimit) {
    EXPECT_EQ(SocialSettings::Get().waitLimitSeconds, 30) << "the shipped setting";
    // Two seconds are 120 frames at 60 a second; the default of 30 seconds would need 1800 for
    // each operation.
    SocialSettings::Set(SocialSettings{2.0, 10});
    social->neverAnswers = true;
    struct Op {
        const char* name;
        std::function<void(Crestel::Callback)> call;
        // Posting operations start from readiness so that their own SDK call is the one that
        // hangs. The readiness operation must start without it, or it would answer at once.
        bool ready;
    };
    const std::vector<Op> ops = {
        {"ready", Crestel::FacebookReadyToPublish, false},
        {"post", [](auto cb) { Crestel::FacebookPost("m", "", cb); }, true},
        {"image", [](auto cb) { Crestel::FacebookPostImage(Image("i"), "m", cb); }, true},
        {"like", [](auto cb) { Crestel::FacebookLikePage("u", cb); }, true},
    };
    for (const Op& op : ops) {
        Crestel::Reset();
        if (op.ready) Ready();
        std::vector<bool> reports;
        op.call([&](bool ok) { reports.push_back(ok); });
        // 110 frames stay below the limit of 120; the 15 that follow make 125, about 2.08 s, which
        // is past it.
        Frames(110);  // 1.83 s
        EXPECT_TRUE(reports.empty()) << op.name;
        Frames(15);
        EXPECT_EQ(reports, std::vector<bool>{false}) << op.name;
        EXPECT_TRUE(Log().ContainsSubstring("in time")) << op.name;
    }
    // The timed-out share's answer comes late, while the next post waits: it is not that post's.
    social->ReleaseHeld();
    std::vector<bool> reports;
    Crestel::FacebookPost("m", "", [&](bool ok) { reports.push_back(ok); });
    // Enough frames for the released answer to arrive and be ignored. The recorder still answers
    // nothing, so this post runs into its own limit after 125 frames.
    Frames(5);
    EXPECT_TRUE(reports.empty());
    Frames(120);
    EXPECT_EQ(reports, std::vector<bool>{false});
}

// The second operation is refused while the first waits on the sign-in. Its false comes a frame
// later and not inside the call, the like never reaches the SDK, and the first operation stays
// pending.
TEST_F(CrestelTest, OnePublishingOperationAtATime) {
    social->neverAnswers = true;
    std::vector<bool> first, second;
    Crestel::FacebookReadyToPublish([&](bool ok) { first.push_back(ok); });
    Crestel::FacebookLikePage("u", [&](bool ok) { second.push_back(ok); });
    EXPECT_TRUE(second.empty()) << "not inside the call";
    Frames();
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(Log().ContainsSubstring("another publishing operation is running"));
    EXPECT_EQ(social->Calls(), std::vector<std::string>{R"(login_publish ["publish_actions"])"});
    EXPECT_TRUE(first.empty());
}

// An answer without data logs the assertion and leaves the earlier list in place instead of
// emptying it. parseResult accepts JSON objects only: "[1]" is valid JSON and still fails, as does
// the broken "{".
TEST_F(CrestelTest, APermissionAnswerWithoutDataKeepsTheList) {
    Crestel::permissions = std::vector<std::string>{"user_friends"};
    social->Answer(SocialMethod::GET, "/me/permissions", {R"({"error":"x"})", "", false});
    Crestel::buildPermissionList();
    Frames();
    EXPECT_EQ(Crestel::permissions, std::vector<std::string>{"user_friends"});
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Crestel.buildPermissionList"));
    EXPECT_FALSE(Crestel::parseResult("[1]"));
    EXPECT_FALSE(Crestel::parseResult("{"));
    EXPECT_TRUE(Crestel::parseResult(R"({"a":1})"));
}

TEST_F(CrestelTest, OnTheDesktopAnImagePostSignsInAndLandsInThePhotosFolder) {
    // Replaces the recorder that the fixture installed, so nothing in this test reaches social.
    sdk::Social::Install(std::make_shared<sdk::LocalSocial>());
    const auto folder = engine::DataFolder::Path() / "social";
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the account file is complete
    // before the post reads it. It grants only user_friends; the post has to obtain
    // publish_actions through its own sign-in.
    std::ofstream(folder / "account.json")
        << R"({"me": {"id": "7", "name": "Ann", "picture": {"data": {"url": "http://127.0.0.1/7.png"}}},
              "permissions": ["user_friends"]})";
    EXPECT_EQ(Run([](auto cb) { Crestel::FacebookPostImage(Image("score"), "I cleared 12", cb); }),
              std::vector<bool>{true});
    EXPECT_TRUE(Crestel::isPermissionExist("publish_actions"));
    auto photo = engine::Files::ReadAll(folder / "photos" / "score.png");
    ASSERT_TRUE(photo);
    auto decoded = engine::ImageCodec::Decode(*photo, "back");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), (std::vector<uint32_t>{0xFF112233, 0xFF445566}));
    EXPECT_EQ(Run([](auto cb) { Crestel::FacebookLikePage("http://example.com/page", cb); }),
              std::vector<bool>{true});

    // One JSON object per line. The expected list holds the photo and the like alone, so the
    // sign-in must leave no entry here.
    std::ifstream in(engine::DataFolder::Path() / "social.log");
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) kinds.push_back(nlohmann::json::parse(line)["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"photo", "like"}));
}

}  // namespace
