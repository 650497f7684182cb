/*
 * Fetches messages from a configured host, shows each one as an alert and, once OK is pressed,
 * grants its item through the wallet and marks its idx as used. Requests start when the platform
 * completes initialization and at each return from pause, reusing a query built once at the start.
 * Push messages are moved to the main thread and join the same path at InvokeMessageCallback.
 * Progress is kept in one State object reached through S(), while the settings sit apart behind
 * their own mutex.
 */
#include "platform/ControlCenter.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/UrlEncoding.h"
#include "engine/net/NetworkStatus.h"
#include "engine/storage/Preferences.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "platform/Debugger.h"
#include "platform/Encryptor.h"
#include "platform/LarkspireRequest.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/PlatformContext.h"
#include "platform/Profile.h"
#include "platform/TaskManager.h"
#include "platform/WWWLarkspire.h"
#include "sdk/push/PushMessaging.h"
#include "services/FirebaseInitializer.h"

namespace Larkspire {
namespace {

using Diagnostics::Debugger;

// Reset puts everything back by assigning a new State, so a field added here is reset with the
// rest. It has no lock of its own, which is why a push is handed to the main thread before it is
// handled.
struct State {
    std::optional<ControlCenter::Data> data;
    std::string requestParam;
    bool isDataDownLoading = false;
    bool initialized = false;
    // One slot, filled by UseMessage when needAck is "1"; a later message of that kind overwrites
    // it.
    std::optional<ControlCenter::Params> pendingAck;
    engine::Subscription onComplete, onResume;
    // Weak: the service's owner decides when its thread ends (at exit, before the main-thread queue).
    std::weak_ptr<sdk::PushMessaging> push;
    // Zero stands for not subscribed, and CoRegisterFIRMessageReceived relies on that to subscribe
    // just once.
    int pushToken = 0;
};

// Built on the first call, so start-up code elsewhere cannot meet it before it is constructed.
State& S() {
    static State state;
    return state;
}

std::mutex gSettingsMutex;
// Empty until Current loads it or Set supplies it. Reset empties it again, so the next Current
// reads the resource afresh.
std::optional<ControlCenter::Settings> gSettings;

// A decimal 32-bit integer as the service writes it: blanks around, an optional sign, digits.
std::optional<int> ParseAmount(const std::string& text, std::string* error) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string_view digits(text.data() + begin, end - begin);
    const bool negative = !digits.empty() && digits.front() == '-';
    // Just one sign is taken off: "+-5" leaves "-5", which the digit check then refuses.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // The empty test is needed because all_of is true for an empty range, so a lone "-" or blanks
    // would otherwise count as 0.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        *error = "amount \"" + text + "\" is not a number";
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Stops once the value passes 2147483648, the magnitude of INT32_MIN, so a long run of
        // digits cannot overflow 64 bits. For "99999999999" the loop ends at 9999999999, which the
        // range check then refuses.
        if (value > int64_t{INT32_MAX} + 1) break;
    }
    if (negative) value = -value;
    // The sign is applied before this check, so "-2147483648" is accepted while "2147483648" is
    // refused.
    if (value > INT32_MAX || value < INT32_MIN) {
        *error = "amount \"" + text + "\" is out of range";
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Text that cannot be unescaped is used as it came, so a stray percent sign does not lose the
// message.
std::string Decoded(const std::string& text) {
    return engine::UrlEncoding::Unescape(text).value_or(text);
}

std::string PlatformOf(const PlatformContext* context) {
    if (context) {
        switch (context->storeType) {
            case PlatformContext::StoreType::AppleStore:
                return "ap";
            case PlatformContext::StoreType::GoogleStore:
                return "go";
            case PlatformContext::StoreType::AmazonStore:
                return "az";
            default:
                break;
        }
    }
    // Reached without a context or with a store type not listed above; the platform value is then
    // empty text.
    Debugger::Assert(false, std::string("storeType unknown : ") +
                                (context ? PlatformContext::StoreTypeName(context->storeType) : "none"));
    return "";
}

// The label under which the wallet records a grant: idx "7" gives "ControlCenter_7".
std::string Source(const ControlCenter::Msg& msg) {
    return "ControlCenter_" + msg.idx;
}

// Also null while there is no store context, so callers handle a missing store and an unknown item
// alike.
InventoryItem* FindInventoryItem(const std::string& id) {
    TillboxContext* context = TillboxContext::Instance();
    return context ? context->GetInventoryItemByID(id) : nullptr;
}

// A member of the reply: none when missing or null, the mapping error's text when mistyped.
struct MappingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Missing and null both become empty text, which the later emptiness checks understand. A value of
// another type, such as the number 5 for "amount", throws and so discards the whole reply, not
// just its message.
std::string TextField(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return "";
    if (!it->is_string()) throw MappingError(std::string("\"") + name + "\" is not a text");
    return it->get<std::string>();
}

ControlCenter::Data MapReply(const nlohmann::json& json) {
    if (!json.is_object()) throw MappingError("the reply is not an object");
    ControlCenter::Data data;
    if (auto it = json.find("userLv"); it != json.end() && !it->is_null()) {
        if (!it->is_number_integer()) throw MappingError("\"userLv\" is not an integer");
        // An unsigned value too big for int64_t would wrap when read as signed:
        // 18446744073709551615 would become -1 and pass the range check. Anything above INT32_MAX
        // is therefore replaced by 2147483648, which the check refuses.
        const int64_t lv = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{INT32_MAX}
                               ? int64_t{INT32_MAX} + 1
                               : it->get<int64_t>();
        if (lv > INT32_MAX || lv < INT32_MIN) throw MappingError("\"userLv\" is out of range");
        data.userLv = static_cast<int>(lv);
    }
    if (auto it = json.find("message"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) throw MappingError("\"message\" is not a list");
        for (const auto& m : *it) {
            ControlCenter::Msg msg;
            // A null entry becomes a message with empty fields, which ValidateMessage then drops
            // for having neither item nor desc.
            if (!m.is_null()) {
                if (!m.is_object()) throw MappingError("a message is not an object");
                msg.idx = TextField(m, "idx");
                msg.title = TextField(m, "title");
                msg.desc = TextField(m, "desc");
                msg.item = TextField(m, "item");
                msg.amount = TextField(m, "amount");
                msg.needAck = TextField(m, "needAck");
                msg.url = TextField(m, "url");
            }
            data.message.push_back(std::move(msg));
        }
    }
    return data;
}

void OnReply(const std::string& text) {
    // Cleared before anything can return, so an empty or unreadable reply does not block the next
    // request.
    S().isDataDownLoading = false;
    if (text.empty()) return;
    // A reply that fails to parse also replaces the earlier data, leaving none.
    S().data = ControlCenter::ParseControlCenterInfo(text);
    if (!S().data) return;
    Profile::SetUserLv(S().data->userLv);
    // A copy, because a message handler may cause S().data to be replaced or reset while the loop
    // is still running.
    const std::vector<ControlCenter::Msg> messages = S().data->message;
    for (const auto& msg : messages) ControlCenter::InvokeMessageCallback(&msg);
}

// On the main thread.
void HandlePush(const sdk::PushMessage& message) {
    ControlCenter::Msg msg;
    // The idx of a push that names none, so that UseMessage still has a key to mark. A plain
    // notification carries no item, so the used check below does not hold it back.
    msg.idx = "fbmessage";
    if (!message.data.empty()) {
        auto copy = [&](const char* key, std::string& field) {
            if (auto it = message.data.find(key); it != message.data.end()) field = it->second;
        };
        copy("idx", msg.idx);
        copy("title", msg.title);
        copy("desc", msg.desc);
        copy("item", msg.item);
        copy("amount", msg.amount);
        copy("url", msg.url);
        // Both keys must be present, though their values may be empty. When a push has data, its
        // notification part is not consulted, even if this test drops the message.
        if (!message.data.count("title") || !message.data.count("desc")) return;
    } else if (message.notification) {
        msg.title = message.notification->title;
        msg.desc = message.notification->body;
    } else {
        return;
    }
    // A gift meets the used list like a reply's, so no push grants twice; a notice shows each time.
    if (!msg.item.empty() && ControlCenter::IsUsed(msg.idx)) {
        Debugger::Log("ControlCenter.ValidateMessage already use message - " + msg.idx);
        return;
    }
    ControlCenter::InvokeMessageCallback(&msg);
}

}  // namespace

// ---- settings ----

ControlCenter::Settings ControlCenter::Settings::Load() {
    // Starts from the defaults and replaces just the fields whose key is present with a usable
    // value, so one bad entry does not spoil the others.
    Settings s;
    const auto json = engine::Resources::LoadSettings("ControlCenter");
    auto warn = [](const char* key, const char* want) {
        engine::Log::Warning(std::string("ControlCenter settings: \"") + key + "\" should be " + want +
                             "; default kept");
    };
    auto text = [&](const char* key, std::string& field) {
        if (auto it = json.find(key); it != json.end()) {
            if (it->is_string())
                field = it->get<std::string>();
            else
                warn(key, "a text");
        }
    };
    text("host", s.host);
    text("protocolVersion", s.protocolVersion);
    text("caBundle", s.caBundle);
    if (auto it = json.find("port"); it != json.end()) {
        if (it->is_number_integer() && it->get<int64_t>() > 0 && it->get<int64_t>() < 65536)
            s.port = static_cast<int>(it->get<int64_t>());
        else
            warn("port", "a port 1..65535");
    }
    if (auto it = json.find("timeoutSeconds"); it != json.end()) {
        if (it->is_number() && it->get<double>() > 0)
            s.timeoutSeconds = it->get<double>();
        else
            warn("timeoutSeconds", "seconds above 0");
    }
    return s;
}

const ControlCenter::Settings& ControlCenter::Settings::Current() {
    // The lock makes concurrent first calls load the resource once. It is released on return, so
    // do not keep the reference across Set, which changes the value behind it, or Reset, which
    // destroys that value.
    std::lock_guard lock(gSettingsMutex);
    if (!gSettings) gSettings = Load();
    return *gSettings;
}

void ControlCenter::Settings::Set(const Settings& settings) {
    std::lock_guard lock(gSettingsMutex);
    gSettings = settings;
}

void ControlCenter::Settings::Reset() {
    std::lock_guard lock(gSettingsMutex);
    gSettings.reset();
}

// ---- start-up and the request ----

void ControlCenter::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "ControlCenter", BeforeSceneLoad);
}

void ControlCenter::BeforeSceneLoad() {
    S().onComplete = Platform::OnCompleteInitialize().Subscribe(OnCompleteInitialize);
    S().onResume = Platform::OnEnterFromApplicationPause().Subscribe(OnEnterFromApplicationPause);
}

void ControlCenter::OnCompleteInitialize() {
    // A repeated completion event must not rebuild the query or start a second push coroutine.
    if (S().initialized) return;
    S().initialized = true;
    // 1. Built once: a request after a return from pause sends the values of the start.
    if (Settings::Current().host.empty()) {
        // Here, as with a bad key or a failed InitParam, requestParam stays empty, which
        // GetControlCenterInfo takes as not configured. Push registration below still goes ahead.
        engine::Log::Info("ControlCenter : no host set, so no request");
    } else if (!Encryptor::ProtocolKey()) {
        Debugger::LogError("ControlCenter : the protocol key is not 16 ASCII characters, so no request");
    } else {
        try {
            S().requestParam = InitParam();
        } catch (const std::exception& e) {
            Debugger::LogError(std::string("ControlCenter.InitParam ") + e.what());
        }
    }
    // 2.
    TaskManager::StartCoroutine(CoRegisterFIRMessageReceived());
    // 3.
    GetControlCenterInfo();
}

// A return from pause that comes before OnCompleteInitialize finds requestParam still empty, so no
// request goes out.
void ControlCenter::OnEnterFromApplicationPause() {
    GetControlCenterInfo();
}

ControlCenter::Params ControlCenter::RequestParams() {
    const PlatformContext* context = PlatformContext::Instance();
    return {
        {"protocolVer", Settings::Current().protocolVersion},
        {"appId", context ? context->appID : ""},
        {"UUID", Profile::UUID()},
        {"aid", Profile::ADID()},
        {"vid", Profile::VID()},
        {"it", Profile::InstallTimeStr()},
        {"iv", Profile::InstallVersion()},
        {"cv", NativeInterface::GetBundleVersion()},
        {"country", NativeInterface::GetCurrentLocaleID()},
        {"platform", PlatformOf(context)},
        {"device", "phone"},
    };
}

// The result is appended unchanged after "?data=" in the request URL, so it must already be fit
// for a query string.
std::string ControlCenter::InitParam() {
    return WWWLarkspire::GetParametar(RequestParams());
}

void ControlCenter::GetControlCenterInfo() {
    // 1.
    if (!engine::INetworkStatus::Current().IsReachable()) return;
    // 2.
    if (S().isDataDownLoading) {
        Debugger::Log("ControlCenter.GetControlCenterInfo isDataDownLoading");
        return;
    }
    // 3.
    if (Platform::IsNeedTargetingAdsAgree()) {
        // While the agreement is still needed, the request, which carries Profile::ADID(), is not
        // sent, and the level returns to its default.
        Profile::SetUserLv(Profile::DEFAULT_USER_LV);
        Debugger::Log("ControlCenter.GetControlCenterInfo set default profile for eu");
        return;
    }
    // Not configured: said once at start.
    if (S().requestParam.empty()) return;
    // 4.
    const Settings& settings = Settings::Current();
    // Set after the last early return, since those paths have no callback to clear it, and before
    // GET, so that an answer arriving at once is not overwritten by a late true.
    S().isDataDownLoading = true;
    const std::string url = "https://" + settings.host + ":" + std::to_string(settings.port) + kPath +
                            "?data=" + S().requestParam;
    // 5. The flag is cleared at every end, a network failure too, so the next trigger asks again.
    LarkspireRequest::GET(url, OnReply, [] { S().isDataDownLoading = false; });
}

// Gives none for malformed JSON, for a mistyped field and for a bare null. Otherwise the result
// has already been through ValidateMessage, so callers see just the messages still open to use.
std::optional<ControlCenter::Data> ControlCenter::ParseControlCenterInfo(const std::string& json) {
    Debugger::Assert(!json.empty(), "ControlCenter.ParseControlCenterInfo - json is NullOrEmpty");
    nlohmann::json parsed;
    std::optional<Data> data;
    try {
        parsed = nlohmann::json::parse(json);
        // The text "null" is valid JSON and throws nothing; it leaves data empty and is caught by
        // the check after the try block.
        if (!parsed.is_null()) data = MapReply(parsed);
    } catch (const std::exception& e) {
        Debugger::LogError(
            std::string("ControlCenter.ParseControlCenterInfo - JsonDeserializationException - ") + e.what());
        return std::nullopt;
    }
    Debugger::Assert(data.has_value(), "ControlCenter.ParseControlCenterInfo json parse fail : " + json);
    if (!data) return std::nullopt;
    ValidateMessage(*data);
    return data;
}

// Keeps the server's order and drops messages with nothing to show or grant, as well as those
// whose idx was used before.
void ControlCenter::ValidateMessage(Data& data) {
    std::vector<Msg> kept;
    for (auto& msg : data.message) {
        if (msg.item.empty() && msg.desc.empty()) {
            Debugger::Assert(false, "ControlCenter.ValidateMessage item or desc is null");
        } else if (IsUsed(msg.idx)) {
            Debugger::Log("ControlCenter.ValidateMessage already use message - " + msg.idx);
        } else {
            // Moving out of the old list is fine because the whole list is replaced below.
            kept.push_back(std::move(msg));
        }
    }
    data.message = std::move(kept);
}

// A handler in OnMessageArrived replaces the built-in alert entirely: nothing is granted or marked
// as used unless that handler goes on to call UseMessage.
void ControlCenter::InvokeMessageCallback(const Msg* msg) {
    Debugger::Assert(msg != nullptr, "ControlCenter.InvokeMessageCallback msg is null");
    if (!msg) return;
    if (OnMessageArrived)
        OnMessageArrived(*msg);
    else
        ShowAlert(*msg);
}

// Returns without an alert when the amount is unreadable or the item unknown. The message is then
// not marked, so a later reply can bring it again.
void ControlCenter::ShowAlert(const Msg& msg) {
    // 1.
    if (msg.item.empty() && msg.desc.empty()) {
        Debugger::Assert(false, "ControlCenter.ShowMessage item and desc is null");
        return;
    }
    // 2.
    Debugger::Log("ControlCenter.ShowMessage - " + msg.idx);
    // 3.
    std::string text = Decoded(msg.desc);
    // 4.
    if (!msg.item.empty()) {
        int count = 0;
        if (!msg.amount.empty()) {
            std::string error;
            auto parsed = ParseAmount(msg.amount, &error);
            if (!parsed) {
                Debugger::LogError("ControlCenter.ShowMessage " + error);
                return;
            }
            count = *parsed;
        }
        Debugger::Assert(count > 0, "ControlCenter.ShowMessage amount is Zero");
        std::string name;
        // This item has a fixed label, so its alert does not depend on the inventory catalogue.
        if (msg.item == "gamemoney") {
            name = "coin";
        } else {
            const InventoryItem* item = FindInventoryItem(msg.item);
            if (!item) {
                Debugger::Assert(false, "ControlCenter.Showmessage inventory item not found " + msg.item);
                return;
            }
            name = item->name.empty() ? item->id : item->name;
        }
        // The line break is added just when a description comes first: desc "Hello" with item
        // "gamemoney" and amount "50" shows "Hello", then "coin x 50" on the next line.
        if (!msg.desc.empty()) text += "\n";
        text += name + " x " + std::to_string(count);
    }
    // 5., 6.
    const std::string title = Decoded(msg.title);
    // The message is captured by value because the button is pressed after this function has
    // returned. Any answer but OK leaves it unmarked, so it may be offered again.
    NativeInterface::ShowAlert(title, text, "OK", [msg](bool pressed) {
        if (pressed) UseMessage(&msg);
    });
}

// Grants first and marks afterwards. A return before step 4 leaves the message unused; a message
// with just a description skips the grant and is marked directly.
void ControlCenter::UseMessage(const Msg* msg) {
    // 1.
    Debugger::Assert(msg != nullptr, "ControlCenter.UseMessage msg is null");
    if (!msg) return;
    Debugger::Log("ControlCenter.UseMessage - " + msg->idx);
    // 2.
    if (msg->item.empty() && msg->desc.empty()) {
        Debugger::Assert(false, "ControlCenter.UseMessage item or desc is null");
        return;
    }
    // 3.
    if (!msg->item.empty()) {
        std::string error;
        // An empty amount and an unreadable one part ways here: empty counts as 0 and returns
        // below without marking, while unreadable text such as "ten" grants nothing but still
        // reaches the mark.
        std::optional<int> count =
            msg->amount.empty() ? std::optional<int>(0) : ParseAmount(msg->amount, &error);
        if (!count) {
            // 3.5: no number, nothing granted; the message is still marked.
            Debugger::LogError("ControlCenter.UseMessage " + error);
        } else {
            Debugger::Assert(*count > 0, "ControlCenter.UseMessage amount is Zero");
            if (*count <= 0) return;
            const InventoryItem* item = FindInventoryItem(msg->item);
            if (!item) {
                Debugger::Assert(false, "ControlCenter.Showmessage inventory item not found " + msg->item);
                return;
            }
            // The item itself is granted just when HandlePackageItem returns false, so a package
            // is not added on top of its contents.
            if (!HandlePackageItem(item, *count, msg)) Wallet::Gain(msg->item, *count, Source(*msg), 0);
            // Saved before the mark is written, so a stop between the two leaves the gift
            // claimable instead of lost.
            Wallet::Save();
        }
    }
    // 4.
    engine::Preferences::SetInt(UsedKey(msg->idx), 1);
    engine::Preferences::Save();
    if (msg->needAck == "1")
        S().pendingAck = Params{{"protocolVer", Settings::Current().protocolVersion},
                                {"aid", Profile::ADID()},
                                {"idx", msg->idx}};
}

// Grants the contents of a shop item in place of the inventory item that stands for it: id
// "gold_pkg" leads to shop item "gold". False means nothing was granted here and the caller must
// grant the item itself.
bool ControlCenter::HandlePackageItem(const InventoryItem* item, int count, const Msg* msg) {
    // 1.
    Debugger::Assert(item != nullptr, "ControlCenter.HandlePackageItem item is null");
    Debugger::Assert(count > 0, "ControlCenter.HandlePackageItem count is zero or minus");
    Debugger::Assert(msg != nullptr, "ControlCenter.HandlePackageItem msg is null");
    // 2.
    static constexpr std::string_view kSuffix = "_pkg";
    // The length is tested before compare, because for an id shorter than the suffix the unsigned
    // subtraction would wrap and compare would throw.
    if (!item || !msg || count <= 0 || item->id.size() < kSuffix.size() ||
        item->id.compare(item->id.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    // 3.
    const std::string shopId = item->id.substr(0, item->id.size() - kSuffix.size());
    Debugger::Log("shopItem: " + shopId);
    // 4.
    TillboxContext* context = TillboxContext::Instance();
    const ShopItem* shopItem = context ? context->GetShopItemByID(shopId) : nullptr;
    if (!shopItem) return false;
    // 5. In 64 bits: the product of two counts the server and the catalogue choose must neither
    // wrap nor reach the infinite mark. An infinite package is not multiplied; it turns the item
    // infinite as a catalogue grant does.
    const std::vector<ShopItem::Package> rewards = shopItem->rewards;
    // The rewards and the id are copied first, so the loop does not depend on the catalogue entry
    // staying unchanged while the wallet is updated.
    const std::string shopItemId = shopItem->id;
    for (const ShopItem::Package& package : rewards) {
        if (package.IsInfinite()) {
            // Carries this one package under the shop item's id, so the wallet receives it as a
            // shop grant without the other rewards.
            ShopItem single;
            single.id = shopItemId;
            single.rewards = {package};
            Wallet::Gain(single, Source(*msg), 0);
            continue;
        }
        // Count 3 of a package of 500 grants 1500. Count 2000000000 of a package of 5 makes
        // 10000000000, too big for an int, and is cut to kMaxFinite; a negative package count ends
        // at 0.
        const int64_t product =
            std::clamp<int64_t>(int64_t{count} * package.count, 0, InventoryItem::kMaxFinite);
        Wallet::Gain(package.itemId, static_cast<int>(product), Source(*msg), 0);
    }
    return true;
}

// ---- push messages ----

void ControlCenter::OnFIRMessageReceived(const sdk::PushMessage& message) {
    // The message is copied into the task because the reference may not outlive this call.
    TaskManager::ExecuteOnMainThread([message] { HandlePush(message); });
}

engine::Routine ControlCenter::CoRegisterFIRMessageReceived() {
    while (!FirebaseInitializer::FinishedCheckFirebase()) co_await engine::NextFrame();
    // Looked at after the wait above, which checks once per frame, so start-up is not held up
    // while the check runs.
    if (!FirebaseInitializer::CheckAndFixedFirebase()) {
        Debugger::Log("ControlCenter.CoRegisterFIRMessageReceived : push messages cannot be received");
        co_return;
    }
    if (S().pushToken != 0) co_return;  // subscribed already
    auto push = sdk::PushMessaging::Current();
    // Just a weak reference is stored; the local pointer keeps the service alive until the
    // subscription is made.
    S().push = push;
    S().pushToken = push->SubscribeMessageReceived(&ControlCenter::OnFIRMessageReceived);
}

// ---- state ----

std::string ControlCenter::UsedKey(const std::string& idx) {
    // These keys persist between runs. Changing the prefix would make the app forget which
    // messages were used and let their items be granted again.
    return kUsedKeyPrefix + idx;
}

// The presence of the key decides; the stored 1 is not read.
bool ControlCenter::IsUsed(const std::string& idx) {
    return engine::Preferences::HasKey(UsedKey(idx));
}

// None before the first good reply and again after one that could not be parsed.
const std::optional<ControlCenter::Data>& ControlCenter::data() {
    return S().data;
}

const std::string& ControlCenter::requestParam() {
    return S().requestParam;
}

bool ControlCenter::isDataDownLoading() {
    return S().isDataDownLoading;
}

const std::optional<ControlCenter::Params>& ControlCenter::pendingAck() {
    return S().pendingAck;
}

void ControlCenter::Reset() {
    // Must come before the State is replaced, since that clears both the service reference and the
    // token. If the service is already gone, lock gives null and there is nothing to unsubscribe.
    if (auto push = S().push.lock()) push->UnsubscribeMessageReceived(S().pushToken);
    // The settings are not part of State and stay as they are; Settings::Reset clears those.
    S() = State{};
    OnMessageArrived = {};
}

}  // namespace Larkspire
