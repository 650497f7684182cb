#pragma once
// The desktop's social network: a local account in the data folder's social/account.json,
// {"me": user, "friends": [user], "invitable_friends": [user], "permissions": ["name" or
// {"permission": "name"}], "apprequests": [...]}, users as {"id", "name", "picture": {"data":
// {"url"}}}. Without the file a sign-in fails with "no local social account". Signed in, GETs
// answer from the account as {"data": [...]} ("/me" as the user itself), DELETE "/me/permissions"
// empties the granted list, a publishing sign-in grants what it asks for, POST "me/photos" writes
// social/photos/<name>.png and answers its "id", POST "/me/og.likes" is a like. The start, the
// activation, likes, photos, shares and app requests go to social.log as JSON lines {"time",
// "kind", ...}. Nothing leaves the machine.
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "sdk/social/Social.h"

namespace sdk {

class LocalSocial : public Social {
  public:
    static constexpr const char* kAccountFile = "account.json";  // in the data folder's social/
    static constexpr const char* kLogFile = "social.log";
    static constexpr const char* kNoAccount = "no local social account";

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() override;
    void ActivateApp() override;

    bool IsLoggedIn() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  ResultCallback callback) override;
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     ResultCallback callback) override;
    void LogOut() override;
    std::string AccessTokenUserId() override;

    void API(const std::string& query, SocialMethod method, ResultCallback callback,
             const SocialForm& form = {}) override;
    void FeedShare(const FeedShareContent& content, ResultCallback callback) override;
    void AppRequest(const AppRequestContent& content, ResultCallback callback) override;

    static std::filesystem::path Folder();

  private:
    using Json = nlohmann::ordered_json;
    // The account, or none with the reason.
    std::optional<Json> LoadAccount(std::string& error);
    bool StoreAccount(const Json& account, std::string& error);
    SocialResult LogIn(const std::vector<std::string>& permissions, bool publish);
    SocialResult Graph(const std::string& query, SocialMethod method, const SocialForm& form);
    SocialResult UploadPhoto(const SocialForm& form);
    void Append(const char* kind, Json fields = Json::object());

    std::mutex mutex_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::string userId_;
    bool logFailed_ = false;
    int nextId_ = 1;
};

}  // namespace sdk
