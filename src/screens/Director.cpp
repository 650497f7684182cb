/*
 * Brings the game up in a fixed order, then answers app, wallet and analytics events. Awake
 * settles the platform and level data, OnEnable hooks the events, and Start builds on both to set
 * up advertising, report a leftover clear record and pick the first page. Level data can be
 * missing, so its users test the root for null. The clock offset is shared state: CoGetServerTime
 * writes it and GetServerTime reads it. Waiting for the network or analytics happens in routines,
 * so the first page does not wait for either.
 */
#include "screens/Director.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "metagame/DataManager.h"
#include "metagame/HeartSystem.h"
#include "metagame/SLMAlarm.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "modules/core/IndicatorWithMessage.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/time/ServerTime.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/PlatformContext.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "sdk/social/Social.h"
#include "screenfw/PageManager.h"
#include "screenfw/widgets/BannerAnchor.h"
#include "screens/Define.h"
#include "screens/Function.h"
#include "services/AdManager.h"
#include "services/AppsFlyerManager.h"
#include "services/FirebaseEvent.h"
#include "services/HelpShiftManager.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"
#include "services/GameAnalytics.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

// These names must be registered as templates before Awake warms the pool with them;
// GameScene::Build does that ahead of creating the director.
constexpr std::array<const char*, 12> kWarmedTemplates = {
    "Crash_red", "Crash_yellow", "Crash_purple", "Crash_orange", "Crash_blue",  "Crash_green",
    "Line_red",  "Line_yellow",  "Line_blue",    "Line_green",   "Line_purple", "Line_orange"};

// Midnight at the start of the day, with no zone attached: ReadServiceTime compares it with UTC,
// IsAnniversaryEventTime with local time.
engine::SystemTime Calendar(int y, int m, int d) {
    using namespace std::chrono;
    return sys_days(year(y) / month(static_cast<unsigned>(m)) / day(static_cast<unsigned>(d)));
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline yields no last field when the text ends in the separator, so it is added here:
    // "a#b#" gives "a", "b" and "". Without it a record with an empty last field would count one
    // field short. Empty text gives no fields.
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

// The time service's answer: "yyyyMMddHHmmss" in UTC, within years the service can mean.
std::optional<engine::SystemTime> ReadServiceTime(const std::string& body) {
    auto t = engine::DateFormat::ParseUtc(body, "yyyyMMddHHmmss");
    if (!t) return std::nullopt;
    // The upper bound is exclusive, so the last second of 2100 still passes.
    if (*t < Calendar(2000, 1, 1) || *t >= Calendar(2101, 1, 1)) return std::nullopt;
    return t;
}

// The app context says; without one (a scene built without the platform) the run counts as played.
bool IsFirstRun() {
    const PlatformContext* context = PlatformContext::Instance();
    return context && context->isFirstRun;
}

}  // namespace

// Ids are matched exactly against the wallet item's id, and the shop must know an item under the
// same id, or HandleOnChangedItem grants nothing. The array size is part of the type, so an added
// id changes it here and in the header.
const std::array<const char*, 17> Director::PUSHABLE_BUNDLE_ITEMS = {
    "starterpack",       "rubybundle",    "diamondbundle",        "amethystbundle",
    "emeraldbundle",     "garnetbundle",  "topazbundle",          "beginnersbundle",
    "newamethystbundle", "crystalbundle", "dontgiveupbundlevol1", "dontgiveupbundlevol2",
    "weekendbundle",     "newrubybundle", "newemeraldbundle",     "newsapphirebundle",
    "newdiamondbundle"};

engine::SystemTime Director::anniversaryEventStartTime() {
    return Calendar(2020, 5, 1);
}

engine::SystemTime Director::anniversaryEventEndTime() {
    return Calendar(2020, 6, 1);
}

void Director::ClearInfoLog(int cleared, const std::string& info) {
    const std::vector<std::string> f = Split(info, '#');
    if (f.size() < 7) return;
    // 0 and -1 have a reason text; other values log an empty one. The heart count is read from the
    // wallet at the time of logging, not from the record, and pushes f[3] to the sixth value.
    const char* reason = cleared == 0 ? "use all moves" : cleared == -1 ? "application quit" : "";
    ZeltHelper::logEvent("Clearinfo", {cleared, f[0], f[1], f[2], Larkspire::Wallet::GetItemCount("heart"),
                                       f[3], f[4], f[5], reason, f[6]});
}

engine::SystemTime Director::GetServerTime() {
    // The offset is a double in seconds, cut to the clock's tick. With an offset of 90.5, a device
    // time of 12:00:00 gives 12:01:30.5.
    return engine::Time::UtcNow() + std::chrono::duration_cast<engine::SystemTime::duration>(
                                        std::chrono::duration<double>(gapTotalSeconds));
}

bool Director::IsAnniversaryEventTime() {
    const auto offset = engine::Engine::Get().GetClock().LocalOffset();
    // With cheats on, the device clock alone decides, so changing the device date moves the
    // result. Otherwise server time is shifted to local: 20:00 UTC on 30 April at offset +9 h
    // reads 05:00 on 1 May and is inside the window.
    const engine::SystemTime now =
        Larkspire::Profile::IsEnableCheat() ? engine::Time::LocalNow() : GetServerTime() + offset;
    return now > anniversaryEventStartTime() && now < anniversaryEventEndTime();
}

// The order matters: the data set postfix is set before Root::Data is first asked for, and the
// platform is up before the services that depend on it. Start and the pages rely on the level data
// prepared here.
void Director::Awake() {
    // 1. The tween library here has no log levels. 2.
    if (engine::GameObject* stats = gameStats.get_if()) engine::Engine::Get().DontDestroyOnLoad(stats);
    // 3.
    OrvModule::Core::IndicatorWithMessage::Hide();
    // 4. The desktop window keeps the size it was opened with: there is no full-screen flag.
    // 5.-7.
    SLMAlarm::UnregisterAll();
    engine::Engine::Get().SetTargetFrameRate(60);
    engine::TweenManager::SetCapacity(3000, 1000);
    // 8.-9.
    Root::SetPostfix(Function::ChooseDataSet());
    // 10.-11.
    Larkspire::Platform::Init();
    // The attribution start and the support desk need the consent state and the profile Init
    // has just settled; the holder keeps them across scene loads.
    if (engine::GameObject* holder = Larkspire::Platform::Holder().get_if()) {
        if (!AppsFlyerManager::Instance()) holder->AddComponent<AppsFlyerManager>();
        if (!HelpShiftManager::Instance()) holder->AddComponent<HelpShiftManager>();
    }
    if (auto root = Root::Data()) root->Initialize();
    // 12.
    // The activation goes to the SDK installed when it answers, not one swapped in meanwhile.
    if (auto social = sdk::Social::Current(); social->IsInitialized())
        social->ActivateApp();
    else
        social->Init([social] { social->ActivateApp(); });
    // 13.-14.
    for (const char* name : kWarmedTemplates) LSPool::WarmUpItem(name, 5);
    OrvModule::LSSound::LSSoundHelper::SetMaxChannelForClip("special_stripe01", 4);
}

void Director::OnEnable() {
    // One of two listeners on the same wallet event: this one turns advertising off, while the one
    // added in Start grants bundle contents.
    changeItem = Larkspire::Wallet::itemChangedCallback().Subscribe(
        [this](const Larkspire::InventoryItem* item, int change) { OnChangeItem(item, change); });
    logEventToAnalytics = FirebaseEvent::OnLogEvent().Subscribe(
        [this](const std::string& name) { OnLogEventToAnalytics(name); });
}

void Director::OnDisable() {
    changeItem.Reset();
    logEventToAnalytics.Reset();
}

void Director::Start() {
    Function::Init();
    DataManager::Instance().InitQuest();
    // Not waited for: Start runs on, and until an answer arrives GetServerTime equals the device's
    // UTC.
    StartRoutine(CoGetServerTime());
    GameAnalytics::Initialize();
    pushedItems = Larkspire::Wallet::itemChangedCallback().Subscribe(
        [this](const Larkspire::InventoryItem* item, int change) { HandleOnChangedItem(item, change); });

    if (AdManager* ads = AdManager::Instance()) {
        if (Larkspire::Store::Tillbox::IsRich()) {
            ads->Stop();
        } else {
            ads->Run(AdManagerMode::Video);
            if (IsFirstRun()) ads->SkipInterstitial(300);
        }
    }
    BannerAnchor::BannerActive(false);

    auto root = Root::Data();
    // The flag is set once, from the eighth cleared level on; afterwards the stored 1 ends the
    // test before the levels are counted.
    if (engine::Preferences::GetInt(kBeginnerBundleShowKey, 0) != 1 && root &&
        root->TotalClearedLevelCount() > 7) {
        engine::Preferences::SetInt(kBeginnerBundleShowKey, 1);
        engine::Preferences::Save();
    }
    // A record still stored at start belongs to a level that was cut short, hence the -1. It is
    // deleted and saved straight after logging, so the next start does not report it again; a
    // record too short to log is removed as well.
    if (engine::Preferences::HasKey(kClearInfoLogKey)) {
        ClearInfoLog(-1, engine::Preferences::GetString(kClearInfoLogKey));
        engine::Preferences::DeleteKey(kClearInfoLogKey);
        engine::Preferences::Save();
    }
    EnterFirstPage();
}

// The first match wins: editor, requested level, map for a returning player, first level for a new
// one. A requested level that does not exist falls through to the last two if the run continues
// past the assertion.
void Director::EnterFirstPage() {
    if (firstEditorIndex) {
        PageManager::Change("LevelEditorScene", engine::Value(*firstEditorIndex));
        return;
    }
    if (firstLevelIndex) {
        auto root = Root::Data();
        Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
        Data::Level* level = theme ? theme->LevelAt(*firstLevelIndex) : nullptr;
        LarkspireDebugger::Assert(level != nullptr,
                                  "Director : no level " + std::to_string(*firstLevelIndex));
        if (level) {
            PageManager::Change("PlayScene", engine::Value::Array{level->key.value_or(""), engine::Value()});
            return;
        }
    }
    if (!IsFirstRun()) {
        PageManager::Change("LevelScene");
        return;
    }
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    Data::Level* first = theme ? theme->LevelAt(0) : nullptr;
    // Level data without a first level: the map, and no life is spent on a level that is not there.
    LarkspireDebugger::Assert(first != nullptr, "Director : the level data has no first level");
    if (!first) {
        PageManager::Change("LevelScene");
        return;
    }
    HeartSystem::Instance()->UseHeart();
    // The play page reads the level by its key; the trace shows the record as that key.
    PageManager::Change("PlayScene", engine::Value::Array{first->key.value_or(""),
                                                          engine::Value::Array{false, false, false}});
}

void Director::OnApplicationPause(bool paused) {
    if (paused) {
        // Mobile systems may end a paused app without a quit call, so the alarms and the visit
        // date are written here as well as in OnApplicationQuit.
        SLMAlarm::RegisterAlarm();
        StoreLastVisitDate();
        LarkspireDebugger::Log("Director.OnApplicationPause : LAST_VISIT_DATE " +
                               engine::Preferences::GetString(Define::LAST_VISIT_DATE));
    } else {
        // The device clock may have been changed while the app was away, so the offset is measured
        // again.
        StartRoutine(CoGetServerTime());
    }
}

void Director::OnApplicationQuit() {
    SLMAlarm::RegisterAlarm();
    StoreLastVisitDate();
}

void Director::StoreLastVisitDate() {
    const engine::SystemTime local = engine::Time::LocalNow();
    // LocalNow already carries the local calendar reading, so flooring to days gives local
    // midnight: 17:40 on 5 March becomes 00:00 on 5 March.
    const engine::SystemTime midnight = std::chrono::floor<std::chrono::days>(local);
    engine::Preferences::SetString(Define::LAST_VISIT_DATE, engine::Culture::FormatDateTime(midnight));
    engine::Preferences::Save();
}

engine::Routine Director::CoGetServerTime() {
    const auto& settings = OrvModule::TimeUtility::ServerTimeSettings::Current();
    if (settings.timeServiceBase.empty()) co_return;  // no service set: nothing is asked
    auto request = engine::HttpClient::Instance().Get(settings.timeServiceBase + kTimeServicePath);
    const double deadline = engine::Time::realtimeSinceStartup() + settings.timeServiceTimeout;
    // The wait ends on an answer or at the deadline, whichever comes first. The predicate holds
    // its own copies of the request and the deadline because it is called again over later frames.
    auto answered = engine::WaitUntil([request, deadline] {
        return request->isDone() || engine::Time::realtimeSinceStartup() >= deadline;
    });
    co_await answered;
    // Still unfinished here means the deadline passed; the request is dropped so that a late
    // answer cannot change the offset.
    if (!request->isDone()) {
        request->Abort();
        co_return;
    }
    if (request->isNetworkError() || request->isHttpError()) co_return;
    auto served = ReadServiceTime(request->text());
    if (!served) {
        engine::Log::Info("Director.CoGetServerTime : unreadable answer \"" + request->text().substr(0, 40) +
                          "\"");
        co_return;
    }
    // Positive when the device runs behind: served 12:00:10 against a device time of 12:00:00
    // gives 10. Earlier exits leave the previous offset in place.
    gapTotalSeconds = std::chrono::duration<double>(*served - engine::Time::UtcNow()).count();
}

// The action is taken by value so that it lives in the routine while the caller's temporary is
// gone. The check is polled once a second: if it finishes 2.4 s in, the action runs at about 3 s.
// After the last poll the usability test decides, even if the check has not finished.
engine::Routine Director::CoWaitAnalyticsInit(std::function<void()> action) {
    co_await engine::WaitSeconds(1);
    for (int i = 0; i < 9 && !FirebaseInitializer::FinishedCheckFirebase(); ++i) {
        LarkspireDebugger::Log("Director.CoWaitAnalyticsInit : waiting for the analytics check");
        co_await engine::WaitSeconds(1);
    }
    if (FirebaseInitializer::CheckAndFixedFirebase())
        action();
    else
        LarkspireDebugger::Log("Director.CoWaitAnalyticsInit : analytics is not usable");
}

void Director::OnChangeItem(const Larkspire::InventoryItem* item, int change) {
    LarkspireDebugger::Assert(item != nullptr, "Director.InventoryItem : Item is null.");
    if (!item) return;
    // Only a gain counts, and only while the banner is active; losing the item does not bring
    // advertising back.
    if (item->id == "adsfree" && change > 0 && BannerAnchor::BannerActive()) {
        if (AdManager* ads = AdManager::Instance()) ads->Stop();
        BannerAnchor::BannerActive(false);
    }
}

void Director::HandleOnChangedItem(const Larkspire::InventoryItem* item, int change) {
    if (!item || change <= 0) return;  // only a grant of a bundle pushes its contents
    const auto& ids = PUSHABLE_BUNDLE_ITEMS;
    if (std::find(ids.begin(), ids.end(), item->id) == ids.end()) return;
    // Gain raises the wallet event while this call is still running. The flag makes that nested
    // call return, so a bundle contained in another is not unpacked in turn.
    static bool granting = false;
    if (granting) return;  // our own Gain below raises the event again
    TillboxContext* context = TillboxContext::Instance();
    const Larkspire::ShopItem* shopItem = context ? context->GetShopItemByID(item->id) : nullptr;
    LarkspireDebugger::Assert(shopItem != nullptr, "Director.HandleOnChangedItem : no shop item " + item->id);
    if (!shopItem) return;
    granting = true;
    Larkspire::Wallet::Gain(*shopItem, "push");
    granting = false;
    // Saved once, after the whole contents are in the wallet.
    Larkspire::Wallet::Save();
}

void Director::OnLogEventToAnalytics(const std::string& eventName) {
    // The name is copied into the action because it is sent a second or more later. Each event
    // starts its own wait.
    StartRoutine(CoWaitAnalyticsInit([eventName] { FirebaseAnalyticsHelper::LogEvent(eventName); }));
}
