#pragma once
// The game's door to the social network SDK: sign-in behind a screen lock while the SDK starts and
// while the player signs in, the player's own profile, the friend lists, app requests (invitations
// and presents) and a cache of profile pictures for the process. Every operation that talks to the
// SDK reports once through a callback (success or signed-in flag, error kind, the SDK's error text).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "sdk/social/Social.h"

enum class FB_ERROR_TYPE { NONE = 0, NOT_REACHABLE = 1, NOT_LOGINED = 2, UNKNOWN = 3 };

class FBUser : public std::enable_shared_from_this<FBUser> {
  public:
    FBUser() = default;
    // From a graph user {"id", "name", "picture": {"data": {"url"}}}; each missing key is asserted
    // and the record is then not valid (the helper skips it).
    explicit FBUser(const nlohmann::ordered_json& dict);

    bool IsValid() const { return valid_; }
    // Makes Picture available, from the cache or by download (http or https only), and reports
    // whether it is there. A user made with std::make_shared gets the picture set on itself.
    void RequestPicture(std::function<void(bool)> callback);
    std::string ToString() const;

    std::string ID;
    std::string Name;
    std::string PictureURL;
    engine::TexturePtr Picture;

  private:
    static engine::Routine CoDownload(std::weak_ptr<FBUser> self, FBUser copy,
                                      std::function<void(bool)> callback);
    bool valid_ = false;
};

using FBUserPtr = std::shared_ptr<FBUser>;

class FBHelper {
  public:
    using Callback = std::function<void(bool, FB_ERROR_TYPE, const std::optional<std::string>&)>;

    static constexpr const char* pictureSizeAPI = "picture.width(40).height(40)";
    static constexpr const char* kGreetingTitle = "Hello!";

    static bool IsNetworkConnected();

    static void Login(Callback callback);
    static void Logout();
    static void RequestProfile(Callback callback);
    static void RequestFriends(Callback callback);
    static void RequestInvitableFriends(Callback callback);
    static void RequestPresents(Callback callback);
    static void SendAppInvitations(const std::vector<std::string>& to, Callback callback);
    static void SendPresent(const std::vector<std::string>& to, Callback callback);

    static void CachePicture(const FBUser& user, engine::TexturePtr image);
    static engine::TexturePtr GetPicture(const FBUser& user);
    // The list under "data" of the result's JSON object, or none.
    static std::optional<nlohmann::ordered_json> GetData(const sdk::SocialResult& result);
    // One user per valid entry of that list, in order; entries that are not users are skipped.
    static std::vector<FBUserPtr> GetUsers(const sdk::SocialResult& result);

    static FBUserPtr Me() { return me; }
    static void Me(FBUserPtr user) { me = std::move(user); }
    static const std::optional<std::vector<FBUserPtr>>& Friends() { return friends; }
    static void Friends(std::optional<std::vector<FBUserPtr>> users) { friends = std::move(users); }
    static const std::optional<std::vector<FBUserPtr>>& InvitableFriends() { return invitableFriends; }
    static void InvitableFriends(std::optional<std::vector<FBUserPtr>> users) {
        invitableFriends = std::move(users);
    }

    // Subscribers may come and go; nothing raises it.
    static engine::Event<std::string>& OnError();

    // No user, no lists, an empty picture cache (tests).
    static void Reset();

  private:
    static void SignIn(Callback callback);
    // The gate of every request: false (after reporting) when offline or signed out.
    static bool Gate(const Callback& callback);
    // Reports the SDK's answer; onSuccess runs first and may turn it into a failure text.
    static void Reply(const Callback& callback, const sdk::SocialResult& result,
                      const std::function<std::optional<std::string>()>& onSuccess);

    static inline FBUserPtr me;
    static inline std::optional<std::vector<FBUserPtr>> friends;
    static inline std::optional<std::vector<FBUserPtr>> invitableFriends;
    static inline std::map<std::string, engine::TexturePtr> pictures;
};
