#pragma once
// The social network fake for tests: scripted answers per (method, path), sign-in and dialog
// results (an error, a cancel), a start that never completes and a mode in which nothing answers.
// Every call is recorded; answers come through engine::MainThreadQueue like the real SDK's.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/social/Social.h"

namespace sdk {

// Answers reach it only while a shared_ptr owns it (make it with std::make_shared).
class RecordingSocial : public Social, public std::enable_shared_from_this<RecordingSocial> {
  public:
    // What a sign-in answers and whether the player is signed in after it.
    struct LoginScript {
        SocialResult result{R"({"is_logged_in":true})", "", false};
        bool signsIn = true;
    };

    bool initialized = false;   // started already
    bool initCompletes = true;  // false: Init never calls back
    bool loggedIn = false;
    std::string userId = "10001";
    LoginScript readLogin;
    LoginScript publishLogin;
    SocialResult feedShareResult{R"({"postId":"p1"})", "", false};
    SocialResult appRequestResult{R"({"request":"r1"})", "", false};
    // Every callback is kept instead of answered (ReleaseHeld answers them).
    bool neverAnswers = false;
    // Runs inside each call, with its record (a test can look at the screen lock there).
    std::function<void(const std::string& call)> onCall;

    // Queues an answer for the query exactly as sent; each call takes the next, the last one
    // repeats. A query without an answer gets the error "no answer for METHOD QUERY".
    void Answer(SocialMethod method, const std::string& query, SocialResult result);

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() override { return initialized; }
    void ActivateApp() override;

    bool IsLoggedIn() override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  ResultCallback callback) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     ResultCallback callback) override;
    void LogOut() override;
    std::string AccessTokenUserId() override { return loggedIn ? userId : std::string(); }

    void API(const std::string& query, SocialMethod method, ResultCallback callback,
             const SocialForm& form = {}) override;
    void FeedShare(const FeedShareContent& content, ResultCallback callback) override;
    void AppRequest(const AppRequestContent& content, ResultCallback callback) override;

    // "init", "activate", "login_read [perms]", "login_publish [perms]", "logout",
    // "api GET /me/permissions", "feed_share {...}", "app_request {...}", oldest first.
    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls that start with prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const;
    // The form of each API call, in order.
    const std::vector<SocialForm>& Forms() const { return forms_; }
    const std::vector<FeedShareContent>& Shares() const { return shares_; }
    const std::vector<AppRequestContent>& Requests() const { return requests_; }
    size_t Held() const { return held_.size(); }
    // Answers every held call now (through the queue).
    void ReleaseHeld();

  private:
    void Record(std::string call);
    void Deliver(std::function<void()> answer);

    std::vector<std::string> calls_;
    std::vector<SocialForm> forms_;
    std::vector<FeedShareContent> shares_;
    std::vector<AppRequestContent> requests_;
    struct Answers {
        std::deque<SocialResult> queued;
        bool frontUsed = false;  // the front has answered once: the next call moves on if it can
    };
    std::map<std::pair<SocialMethod, std::string>, Answers> answers_;
    std::vector<std::function<void()>> held_;
};

}  // namespace sdk
