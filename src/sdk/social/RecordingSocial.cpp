/*
 * Stands in for a social network in tests by recording each call and answering from scripted
 * results. A call is first recorded, which runs onCall, then its answer is picked and handed to
 * Deliver, which queues it for the main thread or holds it until ReleaseHeld. There is no lock, so
 * calls and queued answers must not run at the same time on different threads.
 */
#include "sdk/social/RecordingSocial.h"

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"

namespace sdk {

// The query is matched as written, with no trimming: "/me" and "me" are separate keys.
void RecordingSocial::Answer(SocialMethod method, const std::string& query, SocialResult result) {
    answers_[{method, query}].queued.push_back(std::move(result));
}

void RecordingSocial::Init(std::function<void()> onInitComplete) {
    Record("init");
    if (!initCompletes) return;
    // initialized turns true when the queue runs this, not when Init returns. The weak pointer
    // keeps a queued answer from touching a destroyed fake; the callback still runs.
    Deliver([self = weak_from_this(), onInitComplete] {
        if (auto me = self.lock()) me->initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void RecordingSocial::ActivateApp() {
    Record("activate");
}

void RecordingSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                               ResultCallback callback) {
    Record("login_read " + nlohmann::json(permissions).dump());
    // The script is copied now, so changing readLogin later does not alter this answer. With
    // signsIn false, loggedIn keeps its value and is not cleared.
    Deliver([self = weak_from_this(), script = readLogin, callback] {
        if (auto me = self.lock(); me && script.signsIn) me->loggedIn = true;
        if (callback) callback(script.result);
    });
}

void RecordingSocial::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                  ResultCallback callback) {
    Record("login_publish " + nlohmann::json(permissions).dump());
    Deliver([self = weak_from_this(), script = publishLogin, callback] {
        if (auto me = self.lock(); me && script.signsIn) me->loggedIn = true;
        if (callback) callback(script.result);
    });
}

void RecordingSocial::LogOut() {
    Record("logout");
    loggedIn = false;
}

void RecordingSocial::API(const std::string& query, SocialMethod method, ResultCallback callback,
                          const SocialForm& form) {
    // Recording comes before the lookup, so an onCall hook can still add the answer for this very
    // call.
    Record(std::string("api ") + SocialMethodName(method) + " " + query);
    forms_.push_back(form);
    SocialResult result{"", std::string("no answer for ") + SocialMethodName(method) + " " + query, false};
    if (auto it = answers_.find({method, query}); it != answers_.end() && !it->second.queued.empty()) {
        Answers& answers = it->second;
        // A used answer is removed only when the next call comes and another one waits, which
        // makes the last one repeat. With A and B queued, calls get A, B, B; after C is added, the
        // next call gets C.
        if (answers.frontUsed && answers.queued.size() > 1) answers.queued.pop_front();
        result = answers.queued.front();
        answers.frontUsed = true;
    }
    Deliver([callback, result] {
        if (callback) callback(result);
    });
}

void RecordingSocial::FeedShare(const FeedShareContent& content, ResultCallback callback) {
    Record("feed_share " + nlohmann::ordered_json{{"to", content.toId},
                                                  {"link", content.link},
                                                  {"linkName", content.linkName},
                                                  {"linkCaption", content.linkCaption},
                                                  {"linkDescription", content.linkDescription},
                                                  {"picture", content.picture},
                                                  {"mediaSource", content.mediaSource}}
                               .dump());
    shares_.push_back(content);
    Deliver([callback, result = feedShareResult] {
        if (callback) callback(result);
    });
}

void RecordingSocial::AppRequest(const AppRequestContent& content, ResultCallback callback) {
    Record("app_request " + nlohmann::ordered_json{{"message", content.message},
                                                   {"to", content.to},
                                                   {"data", content.data},
                                                   {"title", content.title}}
                                .dump());
    requests_.push_back(content);
    Deliver([callback, result = appRequestResult] {
        if (callback) callback(result);
    });
}

std::vector<std::string> RecordingSocial::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind from position 0 matches only at the start of a call, so an empty prefix returns them
    // all.
    for (auto& call : calls_)
        if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
}

void RecordingSocial::ReleaseHeld() {
    // The list is taken out first, so anything held from now on waits for the next release.
    // neverAnswers is left as it is.
    auto held = std::move(held_);
    held_.clear();
    for (auto& answer : held) engine::MainThreadQueue::Post(std::move(answer));
}

void RecordingSocial::Record(std::string call) {
    // Stored before the hook runs, so onCall already finds this call in Calls().
    calls_.push_back(call);
    if (onCall) onCall(call);
}

void RecordingSocial::Deliver(std::function<void()> answer) {
    // The flag is read at call time: turning it off later does not free what is already held.
    if (neverAnswers)
        held_.push_back(std::move(answer));
    else
        engine::MainThreadQueue::Post(std::move(answer));
}

}  // namespace sdk
