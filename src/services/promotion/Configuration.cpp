/*
 * Reads the ad orders and interstitial zones from JSON, checks them entry by entry, and answers
 * lookups over the result. GetConfig parses the order resource, then fills the zone list from
 * either the preferences or the shipped resource, and last starts a coroutine that waits for
 * Firebase and fetches a remote list. That fetch never touches a live object: it only rewrites the
 * preference text, which a later UpdateZoneListByPrefs reads. Zone text from all three sources
 * goes through ParseZones, so the same shape rules hold for each.
 */
#include "services/promotion/Configuration.h"

#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/TaskManager.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "services/FirebaseInitializer.h"

namespace Larkspire::Promotion {
namespace {

using Larkspire::Diagnostics::Debugger;
using nlohmann::json;

// "... on Line:3  Col:7" for a syntax error at that byte of the text.
std::string WithPosition(const std::string& text, const json::parse_error& e) {
    size_t line = 1, col = 0;
    const size_t end = std::min<size_t>(e.byte, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 0;
        } else {
            ++col;
        }
    }
    return std::string(e.what()) + " on Line:" + std::to_string(line) + "  Col:" + std::to_string(col);
}

// Accepts the two spellings a zone list may use, the exact upper-case name or the enum's number.
// "NONE", 0 and anything else give none, so a parsed zone is always IN or OUT.
std::optional<InterstitialZone::WHEN> ParseWhen(const json& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (name == "IN") return InterstitialZone::WHEN::IN;
        if (name == "OUT") return InterstitialZone::WHEN::OUT;
    } else if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n == 1) return InterstitialZone::WHEN::IN;
        if (n == 2) return InterstitialZone::WHEN::OUT;
    }
    return std::nullopt;
}

// The zones of a parsed array; entries of another shape are skipped with an error.
std::vector<InterstitialZone> ZonesOf(const json& array) {
    std::vector<InterstitialZone> zones;
    for (size_t i = 0; i < array.size(); ++i) {
        const json& entry = array[i];
        // The position counts from 0 in the source array, so it still points at the right entry
        // after earlier ones were skipped.
        const std::string where = "Configuration zone " + std::to_string(i) + " skipped: ";
        if (!entry.is_object()) {
            Debugger::LogError(where + "not an object");
            continue;
        }
        auto name = entry.find("Name");
        auto when = entry.find("When");
        auto interval = entry.find("Interval");
        if (name == entry.end() || when == entry.end() || interval == entry.end()) {
            Debugger::LogError(where + "it needs \"Name\", \"When\" and \"Interval\"");
            continue;
        }
        // The type tests come first because get<int64_t>() throws on a text. The range test keeps
        // the later cast to int from changing the number: 2147483648 is refused. A fraction form
        // such as 120.0 is refused too, since JSON reads it as a float.
        if (!name->is_string() || !interval->is_number_integer() ||
            interval->get<int64_t>() > std::numeric_limits<int32_t>::max() ||
            interval->get<int64_t>() < std::numeric_limits<int32_t>::min()) {
            Debugger::LogError(where + "\"Name\" must be a text and \"Interval\" whole seconds");
            continue;
        }
        auto parsedWhen = ParseWhen(*when);
        if (!parsedWhen) {
            Debugger::LogError(where + "\"When\" must be \"IN\", \"OUT\", 1 or 2, not " + when->dump());
            continue;
        }
        InterstitialZone zone;
        zone.Name = name->get<std::string>();
        zone.When = *parsedWhen;
        zone.Interval = static_cast<int>(interval->get<int64_t>());
        zones.push_back(std::move(zone));
    }
    return zones;
}

// An order entry in its one shape, or none with an error naming its position.
std::optional<Order> OrderOf(const json& entry, size_t index) {
    const std::string where = "AdManager.LoadFromJson order " + std::to_string(index) + " skipped: ";
    if (!entry.is_object()) {
        Debugger::LogError(where + "not an object");
        return std::nullopt;
    }
    // All four keys must be present before the lookups below: operator[] on a const json object
    // has undefined behaviour for a missing key.
    for (const char* key : {"adNetwork", "adType", "placementID", "primaryKey"}) {
        if (!entry.contains(key)) {
            Debugger::LogError(where + "no \"" + key + "\"");
            return std::nullopt;
        }
    }
    const json& network = entry["adNetwork"];
    const json& type = entry["adType"];
    const json& placements = entry["placementID"];
    const json& key = entry["primaryKey"];
    if (!network.is_string() || !type.is_string() || !key.is_string()) {
        Debugger::LogError(where + "\"adNetwork\", \"adType\" and \"primaryKey\" must be texts");
        return std::nullopt;
    }
    // Checked here because the Order constructor turns an unknown type name into NONE without a
    // word.
    if (!Order::ParseAdType(type.get<std::string>())) {
        Debugger::LogError(where + "unknown \"adType\" " + type.dump());
        return std::nullopt;
    }
    // null and [] stay distinct: null leaves ids without a value, while [] passes the text check
    // and gives an empty vector. One entry that is not a text drops the whole order, not just that
    // id.
    std::optional<std::vector<std::string>> ids;
    if (!placements.is_null()) {
        bool texts = placements.is_array();
        if (texts)
            for (const json& id : placements) texts = texts && id.is_string();
        if (!texts) {
            Debugger::LogError(where + "\"placementID\" must be an array of texts or null");
            return std::nullopt;
        }
        ids = placements.get<std::vector<std::string>>();
    }
    return Order(network.get<std::string>(), type.get<std::string>(), std::move(ids), key.get<std::string>());
}

// Gives none only for a missing file; an empty one comes back as an empty text, so callers that
// care must test for both.
std::optional<std::string> ReadResource(const std::string& name) {
    const std::string path = "text/" + name + ".json";
    if (!engine::Resources::Exists(path)) return std::nullopt;
    return engine::Resources::ReadText(path);
}

}  // namespace

// The type name is parsed once here, and an unknown one becomes NONE. Callers that need to tell
// the two apart must ask ParseAdType beforehand, as OrderOf does.
Order::Order(std::string network, const std::string& typeName,
             std::optional<std::vector<std::string>> placementIds, std::string key)
    : adNetwork(std::move(network)),
      adType(ParseAdType(typeName).value_or(AdManager::AdType::NONE)),
      primaryKey(std::move(key)),
      placementID(std::move(placementIds)) {}

// The match is exact and case-sensitive, so "Banner" gives none. "NONE" is a known name: it
// returns a value holding AdType::NONE, not an empty optional.
std::optional<AdManager::AdType> Order::ParseAdType(const std::string& name) {
    if (name == "NONE") return AdManager::AdType::NONE;
    if (name == "INTERSTITIAL") return AdManager::AdType::INTERSTITIAL;
    if (name == "BANNER") return AdManager::AdType::BANNER;
    if (name == "VIDEO") return AdManager::AdType::VIDEO;
    return std::nullopt;
}

const char* InterstitialZone::WhenName(WHEN when) {
    switch (when) {
        case WHEN::IN:
            return "IN";
        case WHEN::OUT:
            return "OUT";
        case WHEN::NONE:
            break;
    }
    // Serves both WHEN::NONE and a value outside the enum.
    return "NONE";
}

std::string InterstitialZone::ToString() const {
    return "Zone (" + Name + ") When (" + WhenName(When) + ") Interval (" + std::to_string(Interval) + ")";
}

// Only a missing order resource ends in null. LoadFromJson returns an object even for broken text,
// so the zones are still loaded and the remote fetch still starts, with an empty order list.
std::shared_ptr<Configuration> Configuration::GetConfig() {
    std::optional<std::string> text = ResourceJson();
    if (!text) return nullptr;
    std::shared_ptr<Configuration> config = LoadFromJson(*text);
    if (!config) return nullptr;
    config->UpdateZoneList();
    return config;
}

std::optional<std::string> Configuration::ResourceJson() {
    std::optional<std::string> text = ReadResource(kOrderResource);
    if (!text) Debugger::LogError(std::string("adconfig not found : ") + kOrderResource);
    return text;
}

std::shared_ptr<Configuration> Configuration::LoadFromJson(const std::string& text) {
    Debugger::Log("json: " + text);
    auto config = std::make_shared<Configuration>();
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Debugger::LogError("AdManager.LoadFromJson JsonDeserializationException : " + WithPosition(text, e));
        return config;
    }
    // find is meaningful only on an object. For any other root the is_object test below fails
    // first, so orders is never dereferenced.
    auto orders = root.is_object() ? root.find("order") : root.end();
    if (!root.is_object() || orders == root.end() || !orders->is_array()) {
        Debugger::LogError("AdManager.LoadFromJson : the text is not an object with an \"order\" array");
        return config;
    }
    // Refused entries leave no gap, and the rest keep their order from the text, which is also the
    // order GetOrdersByFilter returns them in.
    for (size_t i = 0; i < orders->size(); ++i)
        if (auto o = OrderOf((*orders)[i], i)) config->order.push_back(std::move(*o));
    return config;
}

// Three outcomes: an error text, neither error nor zones for a JSON null, or a list that may be
// empty because every entry was skipped. Callers test error first and then treat a missing and an
// empty list alike. An empty text is a syntax error.
Configuration::ZoneParse Configuration::ParseZones(const std::string& text) {
    ZoneParse result;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        result.error = WithPosition(text, e);
        return result;
    }
    if (root.is_null()) return result;  // "null": no list
    if (!root.is_array()) {
        result.error = "the zone list is not an array";
        return result;
    }
    result.zones = ZonesOf(root);
    return result;
}

void Configuration::UpdateZoneList() {
    // A version change prefers the shipped list over the cached one, and loading it overwrites the
    // cache, including a list that came from a remote fetch.
    if (!engine::Preferences::HasKey(kZonePrefsKey) || GetVersionChanged())
        UpdateZoneListByResource();
    else
        UpdateZoneListByPrefs();
    // The zone list is already in place here, so a failure to start the fetch is logged and costs
    // nothing else. The catch covers only what is thrown during this call, not in later frames of
    // the coroutine.
    try {
        TaskManager::StartCoroutine(UpdateZoneListByRemoteConfig());
    } catch (const std::exception& e) {
        Debugger::LogError(std::string("Configuration UpdateZoneListByRemoteConfig ") + e.what());
    }
}

// With nothing recorded the version counts as 1.0.0: a 1.0.0 build then reads as unchanged, a
// 1.1.0 build as changed.
bool Configuration::GetVersionChanged() {
    return engine::Preferences::GetString("CurrentVersion", "1.0.0") !=
           Larkspire::NativeInterface::GetBundleVersion();
}

// zoneList is assigned only after both checks pass, so on a new object a failure leaves it without
// a value; lookups then find nothing and Validate reports it.
void Configuration::UpdateZoneListByPrefs() {
    ZoneParse parsed = ParseZones(engine::Preferences::GetString(kZonePrefsKey));
    if (!parsed.error.empty()) {
        Debugger::LogError("Promotion.UpdateZoneListByPrefs JsonDeserializationException : " + parsed.error);
        return;
    }
    if (!parsed.zones || parsed.zones->empty()) {
        Debugger::Assert(false, "Configuration.LoadZoneList zone is null or empty!!");
        return;
    }
    zoneList = std::move(parsed.zones);
}

void Configuration::UpdateZoneListByResource() {
    std::optional<std::string> text = ReadResource(kZoneResource);
    if (!text || text->empty()) {
        Debugger::Assert(false, "Configuration.LoadZoneList zonelist is null or empty!!");
        return;
    }
    ZoneParse parsed = ParseZones(*text);
    if (!parsed.error.empty()) {
        Debugger::LogError("AdManager.LoadFromJson JsonDeserializationException : " + parsed.error);
        return;
    }
    if (!parsed.zones || parsed.zones->empty()) {
        Debugger::Assert(false, "Configuration.LoadZoneList zone is null or empty!!");
        return;
    }
    // Stored only after the text has parsed to at least one zone, so a broken resource cannot
    // replace a usable cached list. The raw text is kept, so skipped entries are skipped and
    // logged again when it is read back.
    engine::Preferences::SetString(kZonePrefsKey, *text);
    engine::Preferences::Save();
    zoneList = std::move(parsed.zones);
}

// Polls once a frame instead of blocking. The routine is static and holds no Configuration, so it
// does not depend on the object that started it staying alive.
engine::Routine Configuration::UpdateZoneListByRemoteConfig() {
    while (!FirebaseInitializer::FinishedCheckFirebase()) co_await engine::NextFrame();
    if (FirebaseInitializer::CheckAndFixedFirebase()) {
        sdk::RemoteConfig::DefaultInstance()->SetDefaults({{kRemoteKey, ""}});
        FetchDataAsync();
    } else {
        // The back end's own status is not tracked here: it is the default "unavailable (other)".
        Debugger::LogError(
            "Could not resolve all Firebase dependencies at Configuration.UpdateZoneListByRemoteConfig : "
            "UnavailableOther");
    }
}

void Configuration::FetchDataAsync() {
    Debugger::Log("Fetching data... at Configuration.FetchDataAsync");
    // The service answers on a thread of its own; the answer writes the preferences store, so it
    // runs on the main thread.
    sdk::RemoteConfig::DefaultInstance()->FetchAsync(
        [](sdk::TaskEnd end) { TaskManager::ExecuteOnMainThread([end] { FetchComplete(end); }); });
}

void Configuration::FetchComplete(sdk::TaskEnd end) {
    // How the task ended is only logged. What happens next depends on the service's own fetch
    // status below, so a canceled or faulted end does not return early.
    switch (end) {
        case sdk::TaskEnd::Canceled:
            Debugger::Log("Fetch canceled at Configuration.FetchDataAsync");
            break;
        case sdk::TaskEnd::Faulted:
            Debugger::Log("Fetch encountered an error at Configuration.FetchDataAsync");
            break;
        case sdk::TaskEnd::Completed:
            Debugger::Log("Fetch completed successfully at Configuration.FetchDataAsync");
            break;
    }
    auto service = sdk::RemoteConfig::DefaultInstance();
    const sdk::ConfigInfo info = service->Info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Pending:
            Debugger::Log("Latest Fetch call still pending.");
            return;
        case sdk::LastFetchStatus::Success: {
            // Activation comes before the read so that GetValue sees the values just fetched.
            service->ActivateFetched();
            const std::string value = service->GetValue(kRemoteKey);
            if (!value.empty()) {
                ZoneParse parsed = ParseZones(value);
                if (!parsed.error.empty()) {
                    Debugger::LogError("Configuration JsonDeserializationException : " + parsed.error);
                } else if (parsed.zones && !parsed.zones->empty()) {
                    // Only a list with at least one valid zone replaces the cache. The zoneList in
                    // memory is left alone, so the zones in force do not change under a running
                    // session.
                    engine::Preferences::SetString(kZonePrefsKey, value);
                    engine::Preferences::Save();
                }
            }
            // Logged after every successful fetch, even when the value was empty or refused and
            // the cache stayed as it was.
            Debugger::Log("Remote data loaded and ready (last fetch time " +
                          engine::DateFormat::FormatUtc(info.fetchTime, "MM/dd/yyyy HH:mm:ss") + ").");
            return;
        }
        case sdk::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                Debugger::Log("Fetch throttled until " +
                              engine::DateFormat::FormatUtc(info.throttledEndTime, "MM/dd/yyyy HH:mm:ss"));
            else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                Debugger::Log("Fetch failed for unknown reason");
            return;
    }
}

// The result points into zoneList, so it lasts only as long as this object and its list stay
// unchanged. With two zones of the same name and direction, the first one hides the second.
const InterstitialZone* Configuration::GetZoneByCondition(const std::string& zone, bool isEnter) const {
    if (!zoneList) return nullptr;
    const InterstitialZone::WHEN when = isEnter ? InterstitialZone::WHEN::IN : InterstitialZone::WHEN::OUT;
    for (const InterstitialZone& z : *zoneList)
        if (z.Name == zone && z.When == when) return &z;
    return nullptr;
}

std::optional<std::vector<Order>> Configuration::GetOrdersByFilter(
    AdManager::AdType kind, const std::optional<std::string>& network) const {
    std::vector<Order> found;
    // Without a network the kind alone decides; with one, the name must match exactly. The orders
    // are copied, so the result does not depend on this object's lifetime.
    for (const Order& o : order)
        if (o.adType == kind && (!network || o.adNetwork == *network)) found.push_back(o);
    if (found.empty()) return std::nullopt;
    return found;
}

// Returns the first problem as text. NONE orders are passed over, and an empty order list with a
// zone list present still gives "success".
std::string Configuration::Validate() const {
    if (!zoneList) return "Error: zoneList is null";
    for (const Order& o : order) {
        const bool ad = o.adType == AdManager::AdType::BANNER ||
                        o.adType == AdManager::AdType::INTERSTITIAL || o.adType == AdManager::AdType::VIDEO;
        if (ad && o.adNetwork != "admob") return std::string("Error: ") + "admob" + " is not exist!";
    }
    return "success";
}

}  // namespace Larkspire::Promotion
