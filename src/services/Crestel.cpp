/*
 * Runs sign-in, permission and posting exchanges with the social SDK as coroutines polled once per
 * frame. A publishing call takes the single slot in StartPublishing; its routine makes sure of
 * readiness, sends a request and waits in CoWait until the SDK callback has left an answer in the
 * shared flags or in a struct of its own. The step number ties post answers to the request that is
 * still waiting, and permissionReads marks fresh permission lists. Each path through a publishing
 * routine must end in a report, because the report frees the slot.
 */
#include "services/Crestel.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ImageCodec.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "sdk/social/Social.h"
#include "services/SocialSettings.h"

namespace Larkspire::SocialAPI {
namespace {

using Json = nlohmann::ordered_json;
using Larkspire::Diagnostics::Debugger;

std::shared_ptr<sdk::Social> Sdk() {
    return sdk::Social::Current();
}

void Report(const Crestel::Callback& callback, bool ok) {
    Platform::SafeCallback(callback, ok);
}

// A sign-in answer that did not sign the player in: refused, cancelled or failed.
bool IsRefusal(const sdk::SocialResult& result) {
    // An error, a cancel or "is_logged_in": false counts as a refusal. An answer that is no JSON
    // object, or lacks that member, does not; the callers go on to check the sign-in state or the
    // permission list.
    if (!result.error.empty() || result.cancelled) return true;
    auto answer = Crestel::parseResult(result.rawResult);
    return answer && answer->contains("is_logged_in") && (*answer)["is_logged_in"] == false;
}

std::string Text(const Json& value) {
    // A text comes out without JSON quotes and other values in JSON form, so an id of 42 and an id
    // of "42" both give 42.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void Crestel::FacebookReadyToPublish(Callback callback) {
    StartPublishing("FacebookReadyToPublish", std::move(callback),
                    [](Callback report) { return coFacebookReadyForPublish(std::move(report)); });
}

void Crestel::FacebookPost(const std::string& message, const std::string& pictureUrl, Callback callback) {
    StartPublishing("FacebookPost", std::move(callback), [message, pictureUrl](Callback report) {
        return coFacebookPostMessage(message, pictureUrl, std::move(report));
    });
}

void Crestel::FacebookPostImage(engine::TexturePtr img, const std::string& message, Callback callback) {
    // Turned away before the slot is taken, so this answer comes inside the call even while
    // another operation runs.
    if (!img) {
        engine::Log::Error("FacebookPostImage Fail : image is null");
        Report(callback, false);
        return;
    }
    StartPublishing("FacebookPostImage", std::move(callback), [img, message](Callback report) {
        return coFacebookPostImage(message, img, std::move(report));
    });
}

void Crestel::FacebookLikePage(const std::string& url, Callback callback) {
    StartPublishing("FacebookLikePage", std::move(callback),
                    [url](Callback report) { return coFacebookLikePage(url, std::move(report)); });
}

void Crestel::Twit(const std::string&, Callback) {}

void Crestel::StartPublishing(const char* operation, Callback callback,
                              const std::function<engine::Routine(Callback)>& routine) {
    // The steps share the flags: a second operation would read the first one's answers.
    if (publishing) {
        engine::Log::Warning(std::string("Crestel.") + operation +
                             " : another publishing operation is running");
        // Deferred by a frame so that the caller's code after the call runs before its callback
        // does.
        TaskManager::DoNextFrame([callback] { Report(callback, false); });
        return;
    }
    // Taken before the routine starts: a report made during the start would otherwise be
    // overwritten and leave the slot taken.
    publishing = true;
    TaskManager::StartCoroutine(routine([callback](bool ok) {
        // Freed before the callback runs, so the callback may itself start the next publishing
        // operation.
        publishing = false;
        Report(callback, ok);
    }));
}

// Callers make the wait a named routine before awaiting it: g++ 12 may destroy a co_await
// operand's temporaries twice, and the predicates hold shared pointers.
engine::Routine Crestel::CoWait(std::function<bool()> done, const char* what, std::shared_ptr<bool> met) {
    // Unscaled time keeps the limit running when game time is slowed or paused. With a limit of 30
    // seconds, a wait begun at 100 gives up at 130.
    const double deadline = engine::Time::unscaledTime() + SocialSettings::Get().waitLimitSeconds;
    // The condition is tested before the deadline, so an answer seen in the very frame the limit
    // passes still counts. The text in what is kept as a bare pointer and must outlive the wait;
    // the callers pass literals.
    while (!done()) {
        if (engine::Time::unscaledTime() >= deadline) {
            engine::Log::Warning(std::string("Crestel : no answer to ") + what + " in time");
            *met = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
    *met = true;
}

bool Crestel::isPermissionExist(const std::string& perm) {
    // A list that was never read holds nothing, which differs from an empty list only in that no
    // answer has come yet.
    if (!permissions) return false;
    for (const std::string& name : *permissions)
        if (name == perm) return true;
    return false;
}

void Crestel::buildPermissionList() {
    Sdk()->API("/me/permissions", sdk::SocialMethod::GET, [](const sdk::SocialResult& result) {
        // Counted before any check, so that a failed or malformed answer also ends the wait of
        // whoever asked for the list.
        ++permissionReads;
        engine::Log::Info("Crestel.buildPermissionList response : " + result.rawResult);
        auto answer = parseResult(result.rawResult);
        const bool hasData = answer && answer->contains("data");
        Debugger::Assert(hasData, "Crestel.buildPermissionList : the answer has no data");
        // Without data the earlier list stays as it was.
        if (!hasData) return;
        std::vector<std::string> names;
        const Json& data = (*answer)["data"];
        // Data that is not an array yields an empty list, which then replaces the old one; entries
        // without a text "permission" are skipped.
        if (data.is_array())
            for (const Json& entry : data)
                if (entry.is_object() && entry.contains("permission") && entry["permission"].is_string())
                    names.push_back(entry["permission"].get<std::string>());
        permissions = names;
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
        engine::Log::Info("permissionList : " + joined);
    });
}

std::optional<nlohmann::ordered_json> Crestel::parseResult(const std::string& res) {
    // Parses without exceptions. Arrays and plain values are rejected as well, so callers can look
    // members up by name.
    Json j = Json::parse(res, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

void Crestel::facebookUploadImage(const std::string& message, engine::TexturePtr image,
                                  std::function<void(const std::string&)> callback) {
    // Remembers the caller's step, so the caller must advance step before calling. The comparison
    // in the callbacks then tells whether that caller is still waiting.
    const int myStep = step;
    // This reason stands when there is no image, since the encoder is then not called; otherwise
    // the encoder is given the string for its own reason.
    std::string why = "image is null";
    auto png = image ? engine::ImageCodec::EncodePng(*image, &why) : std::nullopt;
    if (!png) {
        engine::Log::Error("Crestel.facebookUploadImage : " + why);
        // Reports the failure a frame later with an empty id, the same form an SDK error takes.
        // The flag goes first because the image post's callback clears fbDone again and sets
        // fbCancel on an empty id.
        TaskManager::DoNextFrame([callback, myStep] {
            if (myStep == step) fbDone = true;
            Platform::SafeCallback(callback, std::string());
        });
        return;
    }
    sdk::SocialForm form;
    form.AddBinaryData("image", std::move(*png), image->name() + ".png");
    form.AddField("message", message);
    Sdk()->API(
        "me/photos", sdk::SocialMethod::POST,
        [callback, myStep](const sdk::SocialResult& result) {
            // A late answer must not end a later step's wait.
            const bool current = myStep == step;
            if (!result.error.empty()) {
                engine::Log::Warning("Crestel.facebookUploadImage : " + result.error);
                if (current) fbDone = true;
                Platform::SafeCallback(callback, std::string());
                return;
            }
            auto answer = parseResult(result.rawResult);
            const std::string id = answer && answer->contains("id") ? Text((*answer)["id"]) : std::string();
            // An answer without an id passes an empty one on. Here fbDone is set after the
            // callback, so both flags may end up true; the image post still reports false, as its
            // result is taken from fbCancel alone.
            Platform::SafeCallback(callback, id);
            if (current) fbDone = true;
        },
        form);
}

// Reports nothing itself: the caller checks IsLoggedIn afterwards. A player who is already signed
// in returns at once, without a new read of the permission list.
engine::Routine Crestel::coFacebookLogin() {
    auto social = Sdk();
    if (social->IsLoggedIn()) co_return;
    struct Answer {
        bool answered = false;
        bool refused = false;
    };
    // Shared with the SDK callback, so an answer that comes after this routine has given up still
    // writes to live memory.
    auto answer = std::make_shared<Answer>();
    Platform::SetRecoverPoint(kRecoverPoint);
    social->LogInWithPublishPermissions({kPublishPermission}, [answer](const sdk::SocialResult& result) {
        Platform::ReleaseRecoverPoint(kRecoverPoint);
        engine::Log::Info("FB.Login result:" + result.rawResult);
        // Stored before answered, which is what ends the wait, so the refusal is settled by the
        // time it is read.
        answer->refused = IsRefusal(result);
        answer->answered = true;
    });
    auto met = std::make_shared<bool>(false);
    engine::Routine wait1 = CoWait([answer] { return answer->answered; }, "the sign-in", met);
    co_await std::move(wait1);
    if (!*met || answer->refused) co_return;
    // The sign-in answer and the SDK's signed-in state are separate signals, so the second is
    // waited for as well before permissions are asked for.
    engine::Routine wait2 = CoWait([social] { return social->IsLoggedIn(); }, "the signed-in state", met);
    co_await std::move(wait2);
    if (!*met) co_return;
    // The count is taken before the request, in case the answer arrives within the call. With 2
    // reads so far, the wait ends when the count reaches 3.
    const int reads = permissionReads;
    buildPermissionList();
    engine::Routine wait3 = CoWait([reads] { return permissionReads > reads; }, "the permission list", met);
    co_await std::move(wait3);
}

// Works from cheapest to dearest: an earlier success, sign-in, the known permission list, and
// finally a permission reset with a second sign-in. Success stays in fbInit, so later operations
// pass straight through until Reset. The posting routines pass an empty callback and read fbInit
// instead, which leaves the report, and with it the freeing of the slot, to them.
engine::Routine Crestel::coFacebookReadyForPublish(Callback callback) {
    // 1.
    if (fbInit) {
        Report(callback, true);
        co_return;
    }
    // 2.
    fbCancel = false;
    fbDone = false;
    co_await coFacebookLogin();
    // 3.
    auto social = Sdk();
    if (!social->IsLoggedIn()) {
        Report(callback, fbInit);
        co_return;
    }
    // 4.
    if (isPermissionExist(kPublishPermission)) {
        // The list already holds the permission, so the player is spared the reset and a second
        // dialog.
        fbInit = true;
        Report(callback, true);
        co_return;
    }
    // 5.
    auto met = std::make_shared<bool>(false);
    Platform::SetRecoverPoint(kRecoverPoint);
    auto deleted = std::make_shared<bool>(false);
    // Clears the permissions given so far so that the next sign-in asks for them anew. Any answer
    // ends the wait, an error included; only silence up to the limit stops the operation.
    social->API("/me/permissions", sdk::SocialMethod::DELETE,
                [deleted](const sdk::SocialResult&) { *deleted = true; });
    engine::Routine wait4 = CoWait([deleted] { return *deleted; }, "the permission reset", met);
    co_await std::move(wait4);
    if (!*met) {
        Report(callback, false);
        co_return;
    }
    // 6.
    const int myStep = ++step;
    auto answered = std::make_shared<bool>(false);
    social->LogInWithPublishPermissions({kPublishPermission},
                                        [answered, myStep](const sdk::SocialResult& result) {
                                            Platform::ReleaseRecoverPoint(kRecoverPoint);
                                            engine::Log::Info("FB.Login2 result:" + result.rawResult);
                                            *answered = true;
                                            // The flag is shared with the posts, so a refusal that
                                            // arrives after this wait was given up must not cancel
                                            // a later operation.
                                            if (myStep == step && IsRefusal(result)) fbCancel = true;
                                        });
    engine::Routine wait5 = CoWait([answered] { return *answered; }, "the publishing sign-in", met);
    co_await std::move(wait5);
    if (!*met) {
        // Retires the number given to the callback, so that its late answer no longer matches.
        ++step;
        Report(callback, false);
        co_return;
    }
    // 7. Ready only when the network's own list, read again, holds the permission: a refused
    // grant is no readiness.
    if (!fbCancel) {
        // Taken before the request for the same reason as in coFacebookLogin: only an answer newer
        // than this count ends the wait.
        const int reads = permissionReads;
        buildPermissionList();
        engine::Routine wait6 =
            CoWait([reads] { return permissionReads > reads; }, "the permission list", met);
        co_await std::move(wait6);
        fbInit = *met && isPermissionExist(kPublishPermission);
    }
    Report(callback, fbInit);
}

namespace {

// The share dialog's answer, as both posts read it.
void OnShareAnswered(const sdk::SocialResult& result) {
    // Expects fbCancel to have been cleared before the request: an answer that says nothing about
    // cancelling leaves it as it is. An error sets only fbCancel, which is enough to end the wait.
    if (!result.error.empty()) {
        Crestel::fbCancel = true;
        Crestel::fbDone = false;
        return;
    }
    auto answer = Crestel::parseResult(result.rawResult);
    if (answer && answer->contains("cancelled") && (*answer)["cancelled"].is_boolean())
        Crestel::fbCancel = (*answer)["cancelled"].get<bool>();
    // Either sign of a cancel is enough; this one also overrides "cancelled": false in the raw
    // text.
    if (result.cancelled) Crestel::fbCancel = true;
    Crestel::fbDone = true;
}

}  // namespace

// Text parameters are taken by value because the coroutine runs on after the caller's strings may
// be gone.
engine::Routine Crestel::coFacebookPostMessage(std::string message, std::string pictureUrl,
                                               Callback callback) {
    // 1.
    engine::Routine wait7 = coFacebookReadyForPublish({});
    co_await std::move(wait7);
    if (!fbInit) {
        Report(callback, false);
        co_return;
    }
    // 2.-3.
    fbCancel = false;
    // The flags are cleared only after the readiness routine, which uses fbCancel too, and before
    // the request, whose callback may set them.
    fbDone = false;
    const int myStep = ++step;
    Platform::SetRecoverPoint(kRecoverPoint);
    sdk::FeedShareContent content;
    content.linkDescription = message;
    content.picture = pictureUrl;
    Sdk()->FeedShare(content, [myStep](const sdk::SocialResult& result) {
        // Released for late answers as well, since the player has returned from the dialog either
        // way; only the flags depend on the step.
        Platform::ReleaseRecoverPoint(kRecoverPoint);
        if (myStep == step) OnShareAnswered(result);
    });
    // 4.
    auto met = std::make_shared<bool>(false);
    engine::Routine wait8 = CoWait([] { return fbDone || fbCancel; }, "the share dialog", met);
    co_await std::move(wait8);
    if (!*met) {
        // On a timeout the step moves on, say from 4 to 5, so an answer still carrying 4 is
        // ignored, and fbCancel turns the report below to false.
        ++step;
        fbCancel = true;
    }
    // The wait ends on either flag, but only a cancel spoils the result.
    Report(callback, !fbCancel);
}

// Has two ways to post, an upload when there is an image and a text-only share dialog when there
// is none. Both leave their outcome in the same flags, so a single wait serves them.
engine::Routine Crestel::coFacebookPostImage(std::string message, engine::TexturePtr image,
                                             Callback callback) {
    // 1.
    engine::Routine wait9 = coFacebookReadyForPublish({});
    co_await std::move(wait9);
    if (!fbInit) {
        Report(callback, false);
        co_return;
    }
    // 2.
    fbCancel = false;
    fbDone = false;
    const int myStep = ++step;
    if (image) {
        facebookUploadImage(message, image, [myStep](const std::string& imageId) {
            // Drops an upload result that belongs to a step already given up.
            if (myStep != step) return;
            engine::Log::Info("_imageID  : " + imageId);
            // A non-empty id is the proof of a successful upload; an empty one stands for an
            // encoding failure, an SDK error or an answer without an id.
            if (!imageId.empty()) {
                fbDone = true;
                fbCancel = false;
            } else {
                fbCancel = true;
                fbDone = false;
            }
        });
    } else {
        // 3.
        Platform::SetRecoverPoint(kRecoverPoint);
        // FacebookPostImage rejects a null image beforehand, so this branch serves direct calls of
        // the routine.
        sdk::FeedShareContent content;
        content.linkDescription = message;
        Sdk()->FeedShare(content, [myStep](const sdk::SocialResult& result) {
            Platform::ReleaseRecoverPoint(kRecoverPoint);
            if (myStep == step) OnShareAnswered(result);
        });
    }
    // 4.
    auto met = std::make_shared<bool>(false);
    engine::Routine wait10 = CoWait([] { return fbDone || fbCancel; }, "the image post", met);
    co_await std::move(wait10);
    if (!*met) {
        // Retires the step as the message post does, which covers a late upload answer and a late
        // dialog answer alike.
        ++step;
        fbCancel = true;
    }
    Report(callback, !fbCancel);
}

// Keeps its answer in a struct of its own instead of the shared flags. A late answer can then
// reach only that struct, so no step number is needed.
engine::Routine Crestel::coFacebookLikePage(std::string url, Callback callback) {
    // 1.
    engine::Routine wait11 = coFacebookReadyForPublish({});
    co_await std::move(wait11);
    if (!fbInit) {
        Report(callback, false);
        co_return;
    }
    // 2.
    struct Answer {
        bool answered = false;
        bool ok = false;
    };
    auto answer = std::make_shared<Answer>();
    sdk::SocialForm form;
    form.AddField("object", url);
    Sdk()->API(
        "/me/og.likes", sdk::SocialMethod::POST,
        [answer](const sdk::SocialResult& result) {
            engine::Log::Info(result.rawResult);
            if (!result.error.empty()) engine::Log::Warning("Crestel.FacebookLikePage : " + result.error);
            // Set before answered, because answered ends the wait that leads to reading ok.
            answer->ok = result.error.empty();
            answer->answered = true;
        },
        form);
    // 3. An error answer is no like.
    auto met = std::make_shared<bool>(false);
    engine::Routine wait12 = CoWait([answer] { return answer->answered; }, "the like", met);
    co_await std::move(wait12);
    // A timeout leaves *met false, so the default value of ok is not relied on.
    Report(callback, *met && answer->ok);
}

// This and the following handlers write the shared flags without comparing step. Either flag ends
// a post's wait, and fbCancel makes its report false.
void Crestel::facebookLoginFailed(const std::string& error) {
    engine::Log::Info("facebookLoginFailed : " + error);
    fbCancel = true;
}
void Crestel::facebookReauthorizationFailed(const std::string& error) {
    engine::Log::Info("facebookReauthorizationFailed : " + error);
    fbCancel = true;
}
void Crestel::facebookDialogFailed(const std::string& error) {
    engine::Log::Info("facebookDialogFailed: " + error);
    fbCancel = true;
}
// Sets just one of the two flags and leaves the other as it was, so fbCancel from an earlier event
// would outlast a success.
void Crestel::facebookComposerCompleted(bool didSucceed) {
    engine::Log::Info(std::string("facebookComposerCompletedEvent did succeed: ") +
                      (didSucceed ? "True" : "False"));
    if (didSucceed)
        fbDone = true;
    else
        fbCancel = true;
}
void Crestel::facebookDialogCompletedWithUrl(const std::string& url) {
    engine::Log::Info("facebookDialogCompletedWithUrl: " + url);
    fbDone = true;
}
void Crestel::facebookGraphRequestCompleted(const nlohmann::ordered_json& obj) {
    engine::Log::Info("facebookGraphRequestCompleted succeed: " + Text(obj));
    fbDone = true;
}
void Crestel::facebookGraphRequestFailed(const std::string& error) {
    engine::Log::Info("facebookGraphRequestFailed failed : " + error);
    fbCancel = true;
}
// The twitter handlers use their own pair of flags, so they cannot end a Facebook wait.
void Crestel::twitterLoginFailed(const std::string& error) {
    engine::Log::Info("twitterLoginFailed : " + error);
    twCancel = true;
}
void Crestel::twitterPostFailed(const std::string& error) {
    engine::Log::Info("twitterPostFailed : " + error);
    twCancel = true;
}
void Crestel::twitterRequestSucceeded(const nlohmann::ordered_json&) {
    twDone = true;
}
void Crestel::twitterPostSucceeded() {
    twDone = true;
}
void Crestel::twitterSheetCompleted(bool didSucceed) {
    if (didSucceed)
        twDone = true;
    else
        twCancel = true;
}

// Forgets readiness as well, so the next operation goes through sign-in and permission checks
// again.
void Crestel::Reset() {
    fbInit = fbCancel = fbDone = false;
    permissions.reset();
    twInit = twCancel = twDone = false;
    publishing = false;
    // Advanced rather than zeroed: starting again from 0 would let a pending answer from before
    // match a reused number.
    ++step;
    permissionReads = 0;
}

}  // namespace Larkspire::SocialAPI
