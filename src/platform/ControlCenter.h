#pragma once
// The control center: the maker's service sets the player's user level and sends messages (a
// notice, optionally with a gift) in the reply to one encrypted GET at start and at every return
// from pause; push messages go through the same handling. A gift is granted when the player
// presses OK on its alert, and the message is then remembered as used under
// "ControlCenter.used." + idx, never under a key the server or a push chooses.
// Settings: assets/settings/ControlCenter.json ("host" empty: no request).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace sdk {
struct PushMessage;
}

namespace Larkspire {

struct InventoryItem;

class ControlCenter {
  public:
    // One message; every field is text, missing ones are empty.
    struct Msg {
        std::string idx, title, desc, item, amount, needAck, url;
    };
    // The reply.
    struct Data {
        int userLv = 0;
        std::vector<Msg> message;
    };
    struct Settings {
        std::string host;  // empty: no request
        int port = 443;
        std::string protocolVersion = "2.1";
        std::string caBundle;  // empty: Network.json's
        double timeoutSeconds = 30;

        // From the settings asset; a member of the wrong type keeps its default with a warning.
        static Settings Load();
        static const Settings& Current();
        static void Set(const Settings& settings);
        static void Reset();
    };
    using Params = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kUsedKeyPrefix = "ControlCenter.used.";
    static constexpr const char* kPath = "/api/v1/profile";

    // When set, every message goes to it instead of the alert.
    static inline std::function<void(const Msg&)> OnMessageArrived;

    // Before the first scene: the completion and resume handlers on the platform's events.
    static void RegisterStartupHooks();
    static void BeforeSceneLoad();
    static void OnCompleteInitialize();
    static void OnEnterFromApplicationPause();

    // The request's parameters in their order, then joined and encrypted by WWWLarkspire.
    static Params RequestParams();
    static std::string InitParam();
    static void GetControlCenterInfo();
    static std::optional<Data> ParseControlCenterInfo(const std::string& json);
    static void ValidateMessage(Data& data);
    static void InvokeMessageCallback(const Msg* msg);
    static void ShowAlert(const Msg& msg);
    static void UseMessage(const Msg* msg);
    static bool HandlePackageItem(const InventoryItem* item, int count, const Msg* msg);
    // Any thread: the push is handed to the main thread before it is looked at.
    static void OnFIRMessageReceived(const sdk::PushMessage& message);
    static engine::Routine CoRegisterFIRMessageReceived();

    // The preference key of a used message.
    static std::string UsedKey(const std::string& idx);
    static bool IsUsed(const std::string& idx);

    // State, for tests and the reply handler.
    static const std::optional<Data>& data();
    static const std::string& requestParam();
    static bool isDataDownLoading();
    // The acknowledgement assembled for the last used message with needAck "1"; sent nowhere.
    static const std::optional<Params>& pendingAck();
    // Back to the start of a process (the push subscription ends too).
    static void Reset();
};

}  // namespace Larkspire
