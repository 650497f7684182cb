/*
 * Wraps the social SDK's sign-in, graph queries and app requests, and turns graph JSON into user
 * records with downloadable pictures. A request first passes Gate, then goes to the SDK, and its
 * answer comes back through Reply, which lets the request parse and store the result before the
 * caller hears of it. Login may first have to initialise the SDK and then continues in SignIn. The
 * profile, both friend lists and the picture cache are static, so they are shared by the whole
 * process, and pictures are keyed by user ID.
 */
#include "services/FBHelper.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkStatus.h"
#include "engine/render/ImageCodec.h"
#include "modules/network/WebRequestHelper.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"
#include "platform/ZeltHelper.h"
#include "screenfw/director/Scene.h"
#include "services/SocialSettings.h"

namespace {

using Json = nlohmann::ordered_json;
using Larkspire::Diagnostics::Debugger;
using OrvModule::SceneDirector::Scene;

const std::vector<std::string> kReadPermissions = {"user_friends", "publish_actions", "read_friendlists"};
constexpr const char* kMalformed = "malformed reply";

std::shared_ptr<sdk::Social> Sdk() {
    return sdk::Social::Current();
}

// An empty callback is allowed, so callers that don't need the answer can pass none.
void Report(const FBHelper::Callback& callback, bool ok, FB_ERROR_TYPE type,
            const std::optional<std::string>& error = std::nullopt) {
    if (callback) callback(ok, type, error);
}

// The text form of a graph value: strings as they are, anything else as JSON.
std::string Text(const Json& value) {
    // Calling dump() on a string would keep its JSON quotes; an id sent as the number 42 still
    // becomes the text 42.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

Json ParseObject(const std::string& raw) {
    // The false argument turns parse exceptions off: bad text yields a discarded value, which is
    // not an object and so comes back as null. Callers therefore need only is_object() to detect
    // both broken JSON and JSON of another shape, such as an array.
    Json j = Json::parse(raw, nullptr, false);
    return j.is_object() ? j : Json();
}

}  // namespace

// Works in two stages, top-level keys first and then picture.data.url, and fills the fields only
// when all are present. A record that fails either stage keeps empty strings and valid_ false.
FBUser::FBUser(const Json& dict) {
    const bool isObject = dict.is_object();
    const bool hasId = isObject && dict.contains("id");
    const bool hasName = isObject && dict.contains("name");
    const bool hasPicture = isObject && dict.contains("picture");
    Debugger::Assert(hasId, "FBUser Initialize : ID is missing");
    Debugger::Assert(hasName, "FBUser Initialize : Name is missing");
    Debugger::Assert(hasPicture, "FBUser Initialize : Picture is missing");
    // Must come before the lookups below: operator[] on a const JSON object requires the key to
    // exist.
    if (!hasId || !hasName || !hasPicture) return;
    const Json& picture = dict["picture"];
    const bool hasUrl = picture.is_object() && picture.contains("data") && picture["data"].is_object() &&
                        picture["data"].contains("url");
    Debugger::Assert(hasUrl, "FBUser Initialize : Picture has no data.url");
    if (!hasUrl) return;
    ID = Text(dict["id"]);
    Name = Text(dict["name"]);
    PictureURL = Text(picture["data"]["url"]);
    valid_ = true;
}

// Tries the picture already held, then the shared cache, then a download. In the first two cases
// the callback runs before this method returns; after a download it runs later, from the routine.
void FBUser::RequestPicture(std::function<void(bool)> callback) {
    if (!Picture) Picture = FBHelper::GetPicture(*this);
    if (!Picture) {
        // weak_from_this() gives an empty pointer when no shared_ptr owns this user, and the
        // download still works from the copy.
        TaskManager::StartCoroutine(CoDownload(weak_from_this(), *this, std::move(callback)));
        return;
    }
    if (callback) callback(true);
}

// Takes its arguments by value because a coroutine goes on after its caller has returned, and
// references could dangle by then. The weak pointer lets the user be destroyed during the download
// instead of being kept alive by it.
engine::Routine FBUser::CoDownload(std::weak_ptr<FBUser> self, FBUser copy,
                                   std::function<void(bool)> callback) {
    // Shared with the request's callback: it may outlive this routine.
    struct Download {
        bool done = false;
        engine::TexturePtr image;
    };
    auto download = std::make_shared<Download>();
    const std::string url = copy.PictureURL, id = copy.ID;
    OrvModule::Network::WebRequestHelper::Get(
        url, SocialSettings::Get().pictureTimeoutSeconds,
        [download, url, id](const OrvModule::Network::WebRequestError& err,
                            const std::optional<std::string>& resp) {
            // Set ahead of the early return, since a failed request must also end the wait below.
            // The outcome is told by image alone, which stays null on failure.
            download->done = true;
            if (err.isNetworkError || err.isHttpError || !resp) {
                engine::Log::Warning("FBUser.RequestPicture : " + url + " : " +
                                     (err.text.empty() ? std::string("no answer") : err.text));
                return;
            }
            std::string why;
            download->image = engine::ImageCodec::Decode(*resp, "picture_" + id, &why);
            if (!download->image) engine::Log::Warning("FBUser.RequestPicture : " + url + " : " + why);
        });
    // A named awaiter: g++ 12 may destroy a co_await operand's temporaries twice, and this
    // predicate holds a shared pointer.
    auto arrived = engine::WaitUntil([download] { return download->done; });
    co_await arrived;
    // A null image covers a failed request as well as data that could not be decoded.
    if (!download->image) {
        if (callback) callback(false);
        co_return;
    }
    // If the user is gone or was never shared, the picture still reaches the cache under the
    // copied ID, and the callback still reports true.
    if (auto user = self.lock()) user->Picture = download->image;
    FBHelper::CachePicture(copy, download->image);
    if (callback) callback(true);
}

std::string FBUser::ToString() const {
    return "ID : " + ID + ", Name : " + Name + ", PictureURL : " + PictureURL;
}

bool FBHelper::IsNetworkConnected() {
    return engine::INetworkStatus::Current().IsReachable();
}

void FBHelper::Login(Callback callback) {
    auto social = Sdk();
    // Offline, the flag tells whether the player is signed in, not whether this call succeeded, so
    // true can arrive together with NOT_REACHABLE.
    if (!IsNetworkConnected()) return Report(callback, social->IsLoggedIn(), FB_ERROR_TYPE::NOT_REACHABLE);
    if (social->IsInitialized()) return SignIn(std::move(callback));
    Scene::Lock(true, "Initializing...");
    social->Init([callback] {
        // The start-up lock is released before SignIn, which takes a lock of its own when a
        // sign-in is needed.
        Scene::Unlock();
        SignIn(callback);
    });
}

// Expects an initialised SDK; Login sees to that. A player who is already signed in gets the
// answer at once, with no lock and no FB.Login event.
void FBHelper::SignIn(Callback callback) {
    auto social = Sdk();
    if (social->IsLoggedIn()) return Report(callback, true, FB_ERROR_TYPE::NONE);
    Scene::Lock(true, "Signing...");
    social->LogInWithReadPermissions(kReadPermissions, [callback](const sdk::SocialResult& result) {
        Scene::Unlock();
        auto social = Sdk();
        // The SDK's own state decides the outcome, and the error text is looked at only when the
        // player is not signed in.
        if (social->IsLoggedIn()) {
            Report(callback, true, FB_ERROR_TYPE::NONE);
            ZeltHelper::logEvent("FB.Login", {social->AccessTokenUserId(), std::string()});
        } else if (!result.error.empty()) {
            Report(callback, false, FB_ERROR_TYPE::NOT_LOGINED, result.error);
        } else {
            // Neither signed in nor an error (a cancelled sign-in): the caller still gets its answer.
            Report(callback, false, FB_ERROR_TYPE::NOT_LOGINED);
        }
    });
}

void FBHelper::Logout() {
    Sdk()->LogOut();
    me.reset();
}

// A request returns at once when this gives false, because the callback has already been answered
// and a second report would break the one-answer rule. The network is checked first, so a
// signed-out player who is offline gets NOT_REACHABLE rather than NOT_LOGINED.
bool FBHelper::Gate(const Callback& callback) {
    auto social = Sdk();
    if (!IsNetworkConnected()) {
        Report(callback, social->IsLoggedIn(), FB_ERROR_TYPE::NOT_REACHABLE);
        return false;
    }
    if (!social->IsLoggedIn()) {
        Report(callback, false, FB_ERROR_TYPE::NOT_LOGINED);
        return false;
    }
    return true;
}

// An SDK error ends here without running onSuccess, so stored data is left as it was. Otherwise
// onSuccess stores its result first and returns nullopt for success, which means the callback can
// already read the new Me() or Friends().
void FBHelper::Reply(const Callback& callback, const sdk::SocialResult& result,
                     const std::function<std::optional<std::string>()>& onSuccess) {
    if (!result.error.empty()) {
        engine::Log::Warning(result.error);
        return Report(callback, false, FB_ERROR_TYPE::UNKNOWN, result.error);
    }
    if (auto failure = onSuccess()) {
        engine::Log::Warning("FBHelper : " + *failure);
        return Report(callback, false, FB_ERROR_TYPE::UNKNOWN, *failure);
    }
    Report(callback, true, FB_ERROR_TYPE::NONE);
}

void FBHelper::RequestProfile(Callback callback) {
    if (!Gate(callback)) return;
    Sdk()->API(std::string("/me?fields=id,name,") + pictureSizeAPI, sdk::SocialMethod::GET,
               [callback](const sdk::SocialResult& result) {
                   // Capturing by reference holds because Reply calls this lambda before it
                   // returns, while result is still alive.
                   Reply(callback, result, [&]() -> std::optional<std::string> {
                       Json dict = ParseObject(result.rawResult);
                       if (!dict.is_object()) return kMalformed;
                       auto user = std::make_shared<FBUser>(dict);
                       if (!user->IsValid()) return kMalformed;
                       // Replaced only by a complete record; after a malformed reply the former
                       // profile remains.
                       me = std::move(user);
                       return std::nullopt;
                   });
               });
}

void FBHelper::RequestFriends(Callback callback) {
    if (!Gate(callback)) return;
    Sdk()->API(std::string("/me/friends?fields=id,name,") + pictureSizeAPI, sdk::SocialMethod::GET,
               [callback](const sdk::SocialResult& result) {
                   Reply(callback, result, [&]() -> std::optional<std::string> {
                       // Checked here because GetUsers returns an empty list for unreadable text
                       // too, which would otherwise overwrite the stored friends and count as
                       // success.
                       if (!ParseObject(result.rawResult).is_object()) return kMalformed;
                       friends = GetUsers(result);
                       return std::nullopt;
                   });
               });
}

void FBHelper::RequestInvitableFriends(Callback callback) {
    if (!Gate(callback)) return;
    Sdk()->API(std::string("/me/invitable_friends?fields=id,name,") + pictureSizeAPI, sdk::SocialMethod::GET,
               [callback](const sdk::SocialResult& result) {
                   Reply(callback, result, [&]() -> std::optional<std::string> {
                       if (!ParseObject(result.rawResult).is_object()) return kMalformed;
                       // From here on the optional holds a value, even if the list is empty;
                       // before the first successful reply it holds none.
                       invitableFriends = GetUsers(result);
                       return std::nullopt;
                   });
               });
}

void FBHelper::RequestPresents(Callback callback) {
    if (!Gate(callback)) return;
    Sdk()->API("/me/apprequests", sdk::SocialMethod::GET, [callback](const sdk::SocialResult& result) {
        Reply(callback, result, [&]() -> std::optional<std::string> {
            // The reply is only written to the log; no presents are parsed or stored.
            engine::Log::Info(result.rawResult);
            return std::nullopt;
        });
    });
}

void FBHelper::SendAppInvitations(const std::vector<std::string>& to, Callback callback) {
    if (!Gate(callback)) return;
    sdk::AppRequestContent content;
    content.message = "You already play Fizzgrove";
    content.to = to;
    content.title = kGreetingTitle;
    Sdk()->AppRequest(content, [callback](const sdk::SocialResult& result) {
        Reply(callback, result, [&]() -> std::optional<std::string> {
            engine::Log::Info(result.rawResult);
            return std::nullopt;
        });
    });
}

void FBHelper::SendPresent(const std::vector<std::string>& to, Callback callback) {
    if (!Gate(callback)) return;
    sdk::AppRequestContent content;
    content.message = "You've got present !";
    content.to = to;
    // Two key and value pairs in braces make a JSON object, and the ordered type keeps their
    // order: {"type":"request","item":"Bomb"}.
    content.data = Json{{"type", "request"}, {"item", "Bomb"}}.dump();
    content.title = kGreetingTitle;
    Sdk()->AppRequest(content, [callback](const sdk::SocialResult& result) {
        Reply(callback, result, [&]() -> std::optional<std::string> {
            engine::Log::Info(result.rawResult);
            return std::nullopt;
        });
    });
}

void FBHelper::CachePicture(const FBUser& user, engine::TexturePtr image) {
    pictures[user.ID] = std::move(image);
}

engine::TexturePtr FBHelper::GetPicture(const FBUser& user) {
    // Uses find rather than operator[], which would add a null entry for each ID that is asked
    // for.
    auto it = pictures.find(user.ID);
    return it == pictures.end() ? nullptr : it->second;
}

std::optional<Json> FBHelper::GetData(const sdk::SocialResult& result) {
    Debugger::Assert(result.error.empty(), "GetData : the graph result has an error : " + result.error);
    Json dict = ParseObject(result.rawResult);
    const bool hasData = dict.is_object() && dict.contains("data");
    Debugger::Assert(hasData, "GetData : Invaild Format");
    // A null "data" gives none without a failed assertion, unlike a missing key or a value that is
    // not an array.
    if (!hasData || dict["data"].is_null()) return std::nullopt;
    if (!dict["data"].is_array()) {
        Debugger::Assert(false, "GetData : Invaild Format");
        return std::nullopt;
    }
    return dict["data"];
}

std::vector<FBUserPtr> FBHelper::GetUsers(const sdk::SocialResult& result) {
    std::vector<FBUserPtr> users;
    auto data = GetData(result);
    if (!data) return users;
    for (const Json& entry : *data) {
        // An entry that is not an object simply produces a record that is not valid, so one bad
        // entry does not lose the rest of the list.
        auto user = std::make_shared<FBUser>(entry);
        if (user->IsValid()) users.push_back(std::move(user));
    }
    return users;
}

engine::Event<std::string>& FBHelper::OnError() {
    static engine::Event<std::string> event;
    return event;
}

void FBHelper::Reset() {
    me.reset();
    friends.reset();
    invitableFriends.reset();
    pictures.clear();
}
