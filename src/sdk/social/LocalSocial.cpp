/*
 * Acts out a social network on the local disk: sign-ins and graph requests are answered from an
 * account file, while likes, photos, shares and app requests are appended to a log. Public calls
 * that touch state take mutex_, do their work on the calling thread and pass the callback to the
 * main-thread queue, so only the answer comes later. The private methods expect mutex_ to be held
 * and must not take it again. Graph requests, shares and app requests need an earlier successful
 * sign-in, but nothing here checks that Init has run.
 */
#include "sdk/social/LocalSocial.h"

#include <algorithm>
#include <fstream>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace sdk {
namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the output on one line, which the log's one-record-per-line form relies on.
// Invalid UTF-8 is replaced instead of making dump throw.
std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SocialResult Failure(std::string error, const Json& raw = Json::object()) {
    return SocialResult{Dump(raw), std::move(error), false};
}

SocialResult Success(const Json& raw) {
    return SocialResult{Dump(raw), {}, false};
}

// Callers hold mutex_ here, so the callback is queued and not called directly: one that called
// back into this object would block on that lock. Without a callback the result is dropped, but
// the work behind it has been done.
void Answer(const Social::ResultCallback& callback, SocialResult result) {
    if (!callback) return;
    engine::MainThreadQueue::Post([callback, result = std::move(result)] { callback(result); });
}

// "/me/friends?fields=id,name" -> "me/friends".
std::string GraphPath(const std::string& query) {
    // Without a '?' find gives npos and the whole query is kept. The parameters go first so that a
    // slash before them is trimmed too: "/me/?fields=id" becomes "me".
    std::string path = query.substr(0, query.find('?'));
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// The account's granted names; entries are names or {"permission": name}.
std::vector<std::string> Granted(const Json& account) {
    std::vector<std::string> names;
    // A missing or non-array member counts as nothing granted, and entries of other shapes are
    // passed over.
    auto it = account.find("permissions");
    if (it == account.end() || !it->is_array()) return names;
    for (auto& entry : *it) {
        if (entry.is_string())
            names.push_back(entry.get<std::string>());
        else if (entry.is_object() && entry.contains("permission") && entry["permission"].is_string())
            names.push_back(entry["permission"].get<std::string>());
    }
    return names;
}

// A missing or non-array member answers {"data": []}, so callers get the same shape either way.
Json DataOf(const Json& account, const char* key) {
    auto it = account.find(key);
    return Json{{"data", it != account.end() && it->is_array() ? *it : Json::array()}};
}

// A plain file name ending in ".png": nothing that could leave the photos folder.
bool IsPhotoFileName(const std::string& name) {
    // The length is tested first, which keeps size() - 4 from wrapping and refuses a bare ".png".
    // The comparison is case-sensitive, so "a.PNG" is refused.
    if (name.size() <= 4 || name.size() > 128 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
    if (name.find("..") != std::string::npos || name.front() == '.') return false;
    // The cast matters where char is signed: bytes of non-ASCII UTF-8 letters would be negative
    // there and would pass for control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

}  // namespace

std::filesystem::path LocalSocial::Folder() {
    return engine::DataFolder::Path() / "social";
}

void LocalSocial::Init(std::function<void()> onInitComplete) {
    {
        std::lock_guard lock(mutex_);
        // The "start" line is written once per object, while every call with a callback still gets
        // it queued.
        if (!initialized_) {
            initialized_ = true;
            Append("start");
        }
    }
    if (onInitComplete) engine::MainThreadQueue::Post(std::move(onInitComplete));
}

bool LocalSocial::IsInitialized() {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void LocalSocial::ActivateApp() {
    std::lock_guard lock(mutex_);
    Append("activate");
}

bool LocalSocial::IsLoggedIn() {
    std::lock_guard lock(mutex_);
    return loggedIn_;
}

void LocalSocial::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           ResultCallback callback) {
    std::lock_guard lock(mutex_);
    Answer(callback, LogIn(permissions, false));
}

void LocalSocial::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                              ResultCallback callback) {
    std::lock_guard lock(mutex_);
    Answer(callback, LogIn(permissions, true));
}

// Only the session ends. Granted permissions stay in the account file, and the next sign-in finds
// them there.
void LocalSocial::LogOut() {
    std::lock_guard lock(mutex_);
    loggedIn_ = false;
    userId_.clear();
}

std::string LocalSocial::AccessTokenUserId() {
    std::lock_guard lock(mutex_);
    return loggedIn_ ? userId_ : std::string();
}

void LocalSocial::API(const std::string& query, SocialMethod method, ResultCallback callback,
                      const SocialForm& form) {
    std::lock_guard lock(mutex_);
    Answer(callback, Graph(query, method, form));
}

void LocalSocial::FeedShare(const FeedShareContent& content, ResultCallback callback) {
    std::lock_guard lock(mutex_);
    if (!loggedIn_) return Answer(callback, Failure("not signed in"));
    // Shares, app requests and likes draw on one counter, so a share, a request and a like in a
    // row get share_1, request_2 and like_3. A new object starts again at 1.
    const std::string id = "share_" + std::to_string(nextId_++);
    Append("share", Json{{"id", id},
                         {"to", content.toId},
                         {"link", content.link},
                         {"link_name", content.linkName},
                         {"caption", content.linkCaption},
                         {"description", content.linkDescription},
                         {"picture", content.picture},
                         {"media_source", content.mediaSource}});
    Answer(callback, Success(Json{{"postId", id}}));
}

void LocalSocial::AppRequest(const AppRequestContent& content, ResultCallback callback) {
    std::lock_guard lock(mutex_);
    if (!loggedIn_) return Answer(callback, Failure("not signed in"));
    const std::string id = "request_" + std::to_string(nextId_++);
    Append("app_request", Json{{"id", id},
                               {"message", content.message},
                               {"to", content.to},
                               {"data", content.data},
                               {"title", content.title}});
    Answer(callback, Success(Json{{"request", id}, {"to", content.to}}));
}

// The file is read afresh for each sign-in and graph request, so an edit to it shows in the next
// answer without a new sign-in.
std::optional<LocalSocial::Json> LocalSocial::LoadAccount(std::string& error) {
    const auto path = Folder() / kAccountFile;
    // Tested apart from the read so that a missing account gives exactly kNoAccount, while other
    // failures name their cause.
    if (!engine::Files::Exists(path)) {
        error = kNoAccount;
        return std::nullopt;
    }
    std::string why;
    auto text = engine::Files::ReadText(path, &why);
    if (!text) {
        error = "local social account unreadable: " + why;
        return std::nullopt;
    }
    Json account = Json::parse(*text, nullptr, false);
    if (account.is_discarded() || !account.is_object()) {
        error = "local social account unreadable: not a JSON object";
        return std::nullopt;
    }
    return account;
}

// Rewrites the whole file. The ordered JSON type keeps the members in the order they were read.
bool LocalSocial::StoreAccount(const Json& account, std::string& error) {
    return engine::Files::WriteAtomic(Folder() / kAccountFile, account.dump(2) + "\n", &error);
}

// Every failure returns before loggedIn_ and userId_ are touched, so a failed attempt leaves an
// existing session as it was.
SocialResult LocalSocial::LogIn(const std::vector<std::string>& permissions, bool publish) {
    std::string error;
    auto account = LoadAccount(error);
    if (!account) return Failure(error, Json{{"is_logged_in", false}});
    const Json me = account->contains("me") ? (*account)["me"] : Json();  // a copy: the account changes below
    if (!me.is_object() || !me.contains("id") || !(me["id"].is_string() || me["id"].is_number()))
        return Failure("local social account has no \"me\" with an \"id\"", Json{{"is_logged_in", false}});
    // A read sign-in cannot grant a publishing permission: that takes a publishing sign-in.
    std::vector<std::string> granted = Granted(*account);
    bool changed = false;
    for (const std::string& name : permissions) {
        // A read sign-in drops a name starting with "publish_" without failing; the caller can
        // tell only from granted_permissions in the answer.
        if (name.empty() || (!publish && name.rfind("publish_", 0) == 0)) continue;
        // granted grows inside the loop, so a name asked for twice is also added just once.
        if (std::find(granted.begin(), granted.end(), name) != granted.end()) continue;
        granted.push_back(name);
        changed = true;
    }
    // The file is written only when a name was added. That also turns entries of the
    // {"permission": name} form into plain names.
    if (changed) {
        (*account)["permissions"] = granted;
        if (!StoreAccount(*account, error))
            return Failure("local social account not saved: " + error, Json{{"is_logged_in", false}});
    }
    loggedIn_ = true;
    // A numeric id such as 42 becomes "42" through dump. A text id needs get, because dump would
    // leave the quotes in.
    userId_ = me["id"].is_string() ? me["id"].get<std::string>() : me["id"].dump();
    return Success(Json{{"is_logged_in", true}, {"user_id", userId_}, {"granted_permissions", granted}});
}

SocialResult LocalSocial::Graph(const std::string& query, SocialMethod method, const SocialForm& form) {
    if (!loggedIn_) return Failure("not signed in");
    std::string error;
    auto account = LoadAccount(error);
    if (!account) return Failure(error);
    const std::string path = GraphPath(query);
    // A GET path that matches nothing here leaves the block and reaches the failure at the end.
    if (method == SocialMethod::GET) {
        if (path == "me") return Success((*account)["me"]);
        if (path == "me/friends") return Success(DataOf(*account, "friends"));
        if (path == "me/invitable_friends") return Success(DataOf(*account, "invitable_friends"));
        if (path == "me/apprequests") return Success(DataOf(*account, "apprequests"));
        if (path == "me/permissions") {
            Json data = Json::array();
            for (const std::string& name : Granted(*account))
                data.push_back(Json{{"permission", name}, {"status", "granted"}});
            return Success(Json{{"data", data}});
        }
    } else if (method == SocialMethod::DELETE && path == "me/permissions") {
        (*account)["permissions"] = Json::array();
        // Revoking the permissions does not sign the player out: loggedIn_ stays set.
        if (!StoreAccount(*account, error)) return Failure("local social account not saved: " + error);
        return Success(Json{{"success", true}});
    } else if (method == SocialMethod::POST && path == "me/photos") {
        return UploadPhoto(form);
    } else if (method == SocialMethod::POST && path == "me/og.likes") {
        auto object = form.Field("object");
        if (!object || object->empty()) return Failure("a like needs an \"object\"");
        const std::string id = "like_" + std::to_string(nextId_++);
        Append("like", Json{{"id", id}, {"object", *object}});
        return Success(Json{{"id", id}});
    }
    return Failure(std::string("unknown graph request ") + SocialMethodName(method) + " " + query);
}

SocialResult LocalSocial::UploadPhoto(const SocialForm& form) {
    if (!form.binary || form.binary->bytes.empty()) return Failure("a photo needs an image");
    const std::string& fileName = form.binary->fileName;
    if (!IsPhotoFileName(fileName)) return Failure("a photo's file name must be a plain NAME.png");
    std::error_code ec;
    // The error_code overload does not throw when the folder cannot be made. ec goes unread; the
    // failure answer comes from the write below.
    std::filesystem::create_directories(Folder() / "photos", ec);
    std::string error;
    // A view of the form's bytes without a copy; it is valid because the form outlives this call.
    const std::string_view bytes(reinterpret_cast<const char*>(form.binary->bytes.data()),
                                 form.binary->bytes.size());
    if (!engine::Files::WriteAtomic(Folder() / "photos" / fileName, bytes, &error))
        return Failure("photo not saved: " + error);
    // "cat.png" gives the id "cat", so a second upload under the same name goes to the same path
    // and answers the same id.
    const std::string id = fileName.substr(0, fileName.size() - 4);
    // Logged after the write, so the log lists only photos that were stored.
    Append("photo", Json{{"id", id},
                         {"file", "social/photos/" + fileName},
                         {"message", form.Field("message").value_or("")}});
    return Success(Json{{"id", id}});
}

void LocalSocial::Append(const char* kind, Json fields) {
    Json line;
    line["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    line["kind"] = kind;
    // Added after time and kind, which therefore lead each line. A field with either of those
    // names would replace its value.
    for (auto& [key, value] : fields.items()) line[key] = value;
    const auto file = engine::DataFolder::Path() / kLogFile;
    // Binary mode keeps '\n' a single byte on Windows too.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << Dump(line) << '\n';
    // Buffered output can fail as late as the flush, so it has to come before the stream is
    // tested.
    out.flush();
    if (!out && !logFailed_) {
        // The flag is not reset and silences only the warning; later calls still try to write.
        logFailed_ = true;  // once: a full disk must not flood the log
        engine::Log::Warning("LocalSocial : cannot write " + file.string() + ", lines are dropped");
    }
}

}  // namespace sdk
