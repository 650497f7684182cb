#pragma once
// The social network SDK: start and app activation, sign-in with read or publishing permissions,
// sign-out, the access token's user id, graph requests (GET, POST, DELETE; a form with text fields
// and at most one binary field) and the feed-share and app-request dialogs. Every answer comes
// later, on the main thread (through engine::MainThreadQueue), never inside the call. The desktop's
// answers from a local account in the data folder (LocalSocial.h); tests install the recording
// fake (RecordingSocial.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// What a sign-in, graph request or dialog answered: the raw JSON text, an error text (empty when
// there was none) and whether the player cancelled.
struct SocialResult {
    std::string rawResult;
    std::string error;
    bool cancelled = false;
    bool operator==(const SocialResult&) const = default;
};

enum class SocialMethod { GET, POST, DELETE };
const char* SocialMethodName(SocialMethod method);

struct SocialForm {
    struct Binary {
        std::string field;
        std::vector<uint8_t> bytes;
        std::string fileName;
    };
    std::vector<std::pair<std::string, std::string>> fields;  // in order
    std::optional<Binary> binary;

    void AddField(std::string name, std::string value) {
        fields.emplace_back(std::move(name), std::move(value));
    }
    void AddBinaryData(std::string field, std::vector<uint8_t> bytes, std::string fileName) {
        binary = Binary{std::move(field), std::move(bytes), std::move(fileName)};
    }
    // The text field's value, or none.
    std::optional<std::string> Field(const std::string& name) const;
};

struct FeedShareContent {
    std::string toId;
    std::string link;
    std::string linkName;
    std::string linkCaption;
    std::string linkDescription;
    std::string picture;
    std::string mediaSource;
};

struct AppRequestContent {
    std::string message;
    std::vector<std::string> to;
    std::vector<std::string> filters;
    std::vector<std::string> excludeIds;
    std::optional<int> maxRecipients;
    std::string data;
    std::string title;
};

class Social {
  public:
    using ResultCallback = std::function<void(const SocialResult&)>;
    virtual ~Social() = default;

    // onInitComplete runs once the SDK has started (an SDK already started completes all the same).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() = 0;
    // Reports the app's activation (the app came to the front).
    virtual void ActivateApp() = 0;

    virtual bool IsLoggedIn() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          ResultCallback callback) = 0;
    virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                             ResultCallback callback) = 0;
    virtual void LogOut() = 0;
    // The current access token's user id; empty when signed out.
    virtual std::string AccessTokenUserId() = 0;

    // query: the path as the graph API takes it, with or without a leading "/" and a "?fields=…".
    virtual void API(const std::string& query, SocialMethod method, ResultCallback callback,
                     const SocialForm& form = {}) = 0;
    virtual void FeedShare(const FeedShareContent& content, ResultCallback callback) = 0;
    virtual void AppRequest(const AppRequestContent& content, ResultCallback callback) = 0;

    // The installed SDK (the desktop's until one is installed); nullptr goes back to it.
    static std::shared_ptr<Social> Current();
    static void Install(std::shared_ptr<Social> social);
};

}  // namespace sdk
