#pragma once
// Publishing to the player's social network account: make sure the player is signed in with the
// publishing permission, post a message with a picture link, post an image, like a page. Each
// publishing operation is a routine on the task runner that first runs the readiness routine and
// then polls the shared flags once per frame until its request has answered. One publishing
// operation runs at a time (another answers false in the next frame), and every wait for the SDK
// ends, reporting false, after SocialSettings::waitLimitSeconds of real time.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace Larkspire::SocialAPI {

class Crestel {
  public:
    using Callback = std::function<void(bool)>;
    static constexpr const char* kPublishPermission = "publish_actions";
    // The recover point's name while the player is away in the network's dialogs.
    static constexpr const char* kRecoverPoint = "social";

    static inline bool fbInit = false;
    static inline bool fbCancel = false;
    static inline bool fbDone = false;
    static inline std::optional<std::vector<std::string>> permissions;
    static inline bool twInit = false;
    static inline bool twCancel = false;
    static inline bool twDone = false;

    static void FacebookReadyToPublish(Callback callback);
    static void FacebookPost(const std::string& message, const std::string& pictureUrl, Callback callback);
    static void FacebookPostImage(engine::TexturePtr img, const std::string& message, Callback callback);
    static void FacebookLikePage(const std::string& url, Callback callback);
    // The second network: nothing here, the callback is never called.
    static void Twit(const std::string& message, Callback callback);

    static bool isPermissionExist(const std::string& perm);
    static void buildPermissionList();
    // The text as a JSON object, or none.
    static std::optional<nlohmann::ordered_json> parseResult(const std::string& res);
    static void facebookUploadImage(const std::string& message, engine::TexturePtr image,
                                    std::function<void(const std::string&)> callback);

    static engine::Routine coFacebookLogin();
    static engine::Routine coFacebookReadyForPublish(Callback callback);
    static engine::Routine coFacebookPostMessage(std::string message, std::string pictureUrl,
                                                 Callback callback);
    static engine::Routine coFacebookPostImage(std::string message, engine::TexturePtr image,
                                               Callback callback);
    static engine::Routine coFacebookLikePage(std::string url, Callback callback);

    // The older SDK event interface; nothing calls these.
    static void facebookLoginFailed(const std::string& error);
    static void facebookReauthorizationFailed(const std::string& error);
    static void facebookDialogFailed(const std::string& error);
    static void facebookComposerCompleted(bool didSucceed);
    static void facebookDialogCompletedWithUrl(const std::string& url);
    static void facebookGraphRequestCompleted(const nlohmann::ordered_json& obj);
    static void facebookGraphRequestFailed(const std::string& error);
    static void twitterLoginFailed(const std::string& error);
    static void twitterPostFailed(const std::string& error);
    static void twitterRequestSucceeded(const nlohmann::ordered_json& obj);
    static void twitterPostSucceeded();
    static void twitterSheetCompleted(bool didSucceed);

    // Flags, permissions and the running operation back at their start (tests).
    static void Reset();

  private:
    // Starts a publishing routine unless one runs; the routine's report frees the slot.
    static void StartPublishing(const char* operation, Callback callback,
                                const std::function<engine::Routine(Callback)>& routine);
    // Frame by frame until done() or the wait limit; false on the limit (with a warning naming what).
    static engine::Routine CoWait(std::function<bool()> done, const char* what, std::shared_ptr<bool> met);

    static inline bool publishing = false;
    // Answers carry the step they belong to; one that comes after its step gave up is dropped.
    static inline int step = 0;
    // Permission answers so far, so a wait can tell a fresh read from an old list.
    static inline int permissionReads = 0;
};

}  // namespace Larkspire::SocialAPI
