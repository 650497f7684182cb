/*
 * Checks Platform's start-up sequence, its consent answers, counters, recover point, message
 * broadcast and callback helper. Start-up is observed by subscribing to its events and writing
 * each step into a journal, whose order is then compared. Consent and counters live in
 * Preferences, so Reopen, which saves and restarts, shows what survives. Many Platform functions
 * come in pairs of one name: with an argument they write, without one they read. A consent write
 * also raises OnChangeConsentAgree, even when the value is unchanged.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/storage/Preferences.h"
#include "platform/Module.h"
#include "platform/PlatformContext.h"
#include "platform/PlatformFixture.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"

namespace {

using engine::LogType;
using engine::Preferences;
using Larkspire::Platform;

class PlatformTest : public platform_test::PlatformTest {
  protected:
    // Init with every step written into one journal.
    std::vector<std::string> InitJournal() {
        std::vector<std::string> journal;
        auto consent = Platform::OnChangeConsentAgree().Subscribe([&](Platform::CONSENT type, bool agreed) {
            journal.push_back(std::string(Larkspire::ConsentKey(type)) + (agreed ? " true" : " false"));
        });
        // The two texts record whether the holder existed when this step ran. On a first start it
        // does not, yet it does by the profile step, so the holder is created between the two.
        auto baas = Platform::InitBAAS().Subscribe([&] {
            journal.push_back(PlatformContext::Instance() ? "InitBAAS after the holder" : "InitBAAS");
        });
        // The profile's step raises its own event; by then the holder's components exist.
        auto profile = Larkspire::Profile::OnCompleteSetUserLv().Subscribe([&] {
            journal.push_back(PlatformContext::Instance() && ZeltHelper::Instance() ? "profile"
                                                                                    : "profile, no holder");
        });
        // A test that supplies its own plug-in step sets pluginOverridden first; otherwise this
        // journalling step would replace it.
        if (!pluginOverridden)
            Platform::SetPluginInit([&] {
                journal.push_back("plugin");
                return true;
            });
        auto complete = Platform::OnCompleteInitialize().Subscribe([&] { journal.push_back("complete"); });
        Platform::Init();
        return journal;
    }
    bool pluginOverridden = false;
};

TEST_F(PlatformTest, FirstRunStartsUpInOrderAndAsksTargetingOnlyInConsentCountries) {
    // Germany is a consent country, so the targeting question is announced as well as the terms;
    // the United States run below expects the terms alone.
    SetCountry("DE");
    EXPECT_EQ(InitJournal(), (std::vector<std::string>{"TOS_Agreed false", "Targeting_Ads_Agreed false",
                                                       "InitBAAS", "profile", "plugin", "complete"}));
    EXPECT_TRUE(
        Log().Contains(LogType::Log, "Larkspire.GDPR.Promotion.GDPRAgreeAdvertisement::GDPRAgree : False"));
    engine::GameObject* holder = Larkspire::Module::Holder().get_if();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "__LarkspirePlatform__");
    // The persistent scene is where DontDestroyOnLoad objects live, so loading another scene
    // leaves the holder and its components in place.
    EXPECT_EQ(holder->scene(), &Engine().PersistentScene()) << "kept across scene loads";
    EXPECT_EQ(holder->GetComponent<PlatformContext>(), PlatformContext::Instance());
    EXPECT_EQ(holder->GetComponent<ZeltHelper>(), ZeltHelper::Instance());

    // A second run in the United States: only the terms.
    Reopen();
    SetCountry("US");
    EXPECT_EQ(InitJournal(),
              (std::vector<std::string>{"TOS_Agreed false", "InitBAAS", "profile", "plugin", "complete"}));
}

TEST_F(PlatformTest, APluginThatRefusesOrThrowsIsLoggedAndStartUpCompletes) {
    pluginOverridden = true;
    struct Case {
        const char* name;
        std::function<bool()> init;
        bool logged;
    };
    // A refusal and an exception are treated alike: one event is logged and start-up still ends in
    // "complete". A plug-in that is ready logs nothing.
    const std::vector<Case> cases = {
        {"ready", [] { return true; }, false},
        {"refuses", [] { return false; }, true},
        {"throws", []() -> bool { throw std::runtime_error("no plug-in class"); }, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the event of the "refuses" case would still be found in the
        // next one.
        analyticsService->Clear();
        Platform::SetPluginInit(c.init);
        const auto journal = InitJournal();
        EXPECT_EQ(journal.back(), "complete") << c.name;
        const auto analytics = AnalyticsEvents();
        const bool logged = std::find(analytics.begin(), analytics.end(),
                                      "[\"TS_AsycTaskNotExist\",[\"\",\"\"]]") != analytics.end();
        EXPECT_EQ(logged, c.logged) << c.name;
    }
    EXPECT_TRUE(Log().ContainsSubstring("no plug-in class"));
    // The event-log file is not cleared between cases, so its two lines are those of "refuses" and
    // "throws".
    EXPECT_EQ(EventLog("TS_AsycTaskNotExist").size(), 2u);
    EXPECT_EQ(EventLog("TS_AsycTaskNotExist")[0]["values"], nlohmann::json::array({"", ""}));
}

TEST_F(PlatformTest, ASecondInitRepeatsEverythingButTheHolder) {
    InitJournal();
    engine::GameObject* first = Larkspire::Module::Holder().get_if();
    // No Reopen comes between the two calls, so the holder of the first is already there when
    // InitBAAS is raised. The other steps run again in the same order, while the holder keeps its
    // identity and its single PlatformContext.
    EXPECT_EQ(InitJournal(), (std::vector<std::string>{"TOS_Agreed false", "InitBAAS after the holder",
                                                       "profile", "plugin", "complete"}));
    EXPECT_TRUE(Log().Contains(LogType::Warning, "Multiple Module cctor() called"));
    EXPECT_EQ(Larkspire::Module::Holder().get_if(), first);
    EXPECT_EQ(Engine().FindObjectsOfType<PlatformContext>().size(), 1u);
}

TEST_F(PlatformTest, WithoutTheHolderTemplateStartUpGoesOnAndHolderAsserts) {
    // Without this template no holder can be made. The journal then shows "profile, no holder",
    // and the remaining steps must still run.
    engine::Templates::Unregister(Larkspire::Module::ModuleCntx);
    EXPECT_EQ(InitJournal(), (std::vector<std::string>{"TOS_Agreed false", "InitBAAS", "profile, no holder",
                                                       "plugin", "complete"}));
    EXPECT_TRUE(Log().ContainsSubstring("no object template named ModuleContext"));
    // Asking for the missing holder gives a null reference and leaves an assert in the log; it
    // does not throw.
    EXPECT_FALSE(Larkspire::Module::Holder());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Module.Holder"));
}

TEST_F(PlatformTest, OldConsentKeysMigrateOnEveryRead) {
    struct Case {
        int gdpr, ls;        // -1: absent
        const char* stored;  // nullptr: absent
        bool agreed;
        const char* after;
    };
    // A 1 under either old key wins, even over a stored "no", and the read writes "yes" to the new
    // key. A 0 decides nothing: with 0 and "yes" the answer stays true, with 0 and "no" it stays
    // false. With all three keys absent the read answers false and stores nothing.
    const std::vector<Case> cases = {
        {1, -1, nullptr, true, "yes"}, {-1, 1, nullptr, true, "yes"}, {1, -1, "no", true, "yes"},
        {0, 0, "no", false, "no"},     {0, -1, "yes", true, "yes"},   {-1, -1, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        // A read may itself write all three keys, so without this an agreement from one case would
        // turn the later refusals into agreements.
        for (const char* key : {"GDPR_Agreed", "LS_TermsAgree", "TOS_Agreed"}) Preferences::DeleteKey(key);
        if (c.gdpr >= 0) Preferences::SetInt("GDPR_Agreed", c.gdpr);
        if (c.ls >= 0) Preferences::SetInt("LS_TermsAgree", c.ls);
        if (c.stored) Preferences::SetString("TOS_Agreed", c.stored);
        const std::string label =
            std::to_string(c.gdpr) + "/" + std::to_string(c.ls) + "/" + (c.stored ? c.stored : "-");
        EXPECT_EQ(Platform::IsTOSAgreed(), c.agreed) << label;
        EXPECT_EQ(Preferences::HasKey("TOS_Agreed"), c.after != nullptr) << label;
        if (c.after) {
            EXPECT_EQ(Preferences::GetString("TOS_Agreed"), c.after) << label;
        }
        // An old 1 is also copied to the other old key: in the second case GDPR_Agreed is absent
        // before the read and 1 after it. Agreement that comes from the new key alone is left out
        // of this check.
        if (c.agreed && (c.gdpr == 1 || c.ls == 1)) {
            EXPECT_EQ(Preferences::GetInt("GDPR_Agreed"), 1) << label;
            EXPECT_EQ(Preferences::GetInt("LS_TermsAgree"), 1) << label;
        }
    }
    // A refusal written while an old key holds 1 is turned back into "yes" by the next read.
    Preferences::SetInt("LS_TermsAgree", 1);
    Platform::IsTOSAgreed(false);
    EXPECT_TRUE(Platform::IsTOSAgreed());
}

TEST_F(PlatformTest, TargetingConsentStoresLogsStampsAndAnnouncesEveryTime) {
    // Two hours off UTC, so the stamp compared below can match only if it was taken in local time.
    Clock().SetLocalOffset(std::chrono::hours(2));
    std::vector<std::pair<Platform::CONSENT, bool>> events;
    auto sub = Platform::OnChangeConsentAgree().Subscribe(
        [&](Platform::CONSENT type, bool agreed) { events.emplace_back(type, agreed); });

    Platform::IsTargetingAdsAgreed(true);
    EXPECT_EQ(Preferences::GetString("Targeting_Ads_Agreed"), "yes");
    const std::string stamped = engine::Culture::FormatDateTime(engine::Time::LocalNow());
    EXPECT_EQ(Platform::GetTargetingAdsAgreedTime(), stamped);
    EXPECT_EQ(stamped.size(), 19u);  // MM/dd/yyyy HH:mm:ss

    // With the clock five hours further on, a refusal that wrote a new stamp would no longer equal
    // the first one.
    Clock().ShiftUtc(std::chrono::hours(5));
    Platform::IsTargetingAdsAgreed(false);
    Platform::IsTargetingAdsAgreed(false);
    EXPECT_EQ(Preferences::GetString("Targeting_Ads_Agreed"), "no");
    EXPECT_EQ(Platform::GetTargetingAdsAgreedTime(), stamped) << "a refusal keeps the time of the agreement";
    // Shown means answered either way: the stored "no" counts as much as a "yes".
    EXPECT_TRUE(Platform::IsShownTargetingAdsAgreed());

    EXPECT_EQ(events, (std::vector<std::pair<Platform::CONSENT, bool>>{
                          {Platform::CONSENT::Targeting_Ads_Agreed, true},
                          {Platform::CONSENT::Targeting_Ads_Agreed, false},
                          {Platform::CONSENT::Targeting_Ads_Agreed, false}}));
    // The repeated refusal is sent again, so three writes give three events, with "1" for
    // agreement and "0" for refusal.
    EXPECT_EQ(AnalyticsEvents("Targeting_Ads_Agreed"),
              (std::vector<std::string>{"[\"Targeting_Ads_Agreed\",[\"1\"]]", "[\"Targeting_Ads_Agreed\",[\"0\"]]",
                                        "[\"Targeting_Ads_Agreed\",[\"0\"]]"}));
    const auto lines = EventLog("Targeting_Ads_Agreed");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["logger"], "ZeltLight");
    EXPECT_EQ(lines[0]["values"], nlohmann::json::array({"1"}));
    // The query form carries the event name as e and its first value as v1.
    EXPECT_EQ(lines[0]["query"], "&e=Targeting_Ads_Agreed&v1=1");
}

TEST_F(PlatformTest, ConsentCountriesMatchExactly) {
    // The list reaches beyond the European Union, as Brazil is in it, and the comparison is
    // case-sensitive, so "br" does not match.
    EXPECT_TRUE(Platform::IsEU("BR"));
    EXPECT_FALSE(Platform::IsEU("br"));
    EXPECT_TRUE(Platform::IsEU("DE"));
    EXPECT_FALSE(Platform::IsEU("US"));
    EXPECT_FALSE(Platform::IsEU(""));
    EXPECT_FALSE(Platform::IsNeedTargetingAdsAgree());  // the device's own: "KR"
    SetCountry("HR");
    EXPECT_TRUE(Platform::IsNeedTargetingAdsAgree());
}

TEST_F(PlatformTest, ConsentWritesStoreAndAnnounceEveryTime) {
    std::vector<std::pair<Platform::CONSENT, bool>> events;
    auto sub = Platform::OnChangeConsentAgree().Subscribe(
        [&](Platform::CONSENT type, bool agreed) { events.emplace_back(type, agreed); });
    EXPECT_FALSE(Platform::IsTOSAgreed());
    Platform::IsTOSAgreed(true);
    Platform::IsTOSAgreed(true);
    Platform::IsTargetingAdsAgreed(false);
    EXPECT_TRUE(Platform::IsTOSAgreed());
    EXPECT_FALSE(Platform::IsTargetingAdsAgreed());
    EXPECT_EQ(engine::Preferences::GetString("Targeting_Ads_Agreed"), "no");
    // Two writes for the terms and one for targeting make three: the second agreement changes
    // nothing but is announced all the same. The read before them raises no event.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), std::make_pair(Platform::CONSENT::Targeting_Ads_Agreed, false));
    EXPECT_TRUE(Log().Contains(engine::LogType::Log,
                               "Larkspire.GDPR.Promotion.GDPRAgreeAdvertisement::GDPRAgree : True"));
}

TEST_F(PlatformTest, CountersSurviveARestart) {
    // 1.5 and 0.25 have exact float forms, so the trip through the store should not round them.
    // The purchase amount is never written and must read as 0 after the restart.
    Platform::LTV(1.5f);
    Platform::TotalPurchaseCount(2);
    Platform::IAARewardRevenue(0.25f);
    Reopen();
    EXPECT_FLOAT_EQ(Platform::LTV(), 1.5f);
    EXPECT_EQ(Platform::TotalPurchaseCount(), 2);
    EXPECT_FLOAT_EQ(Platform::IAARewardRevenue(), 0.25f);
    EXPECT_EQ(Platform::TotalPurchaseAmount(), 0);
}

TEST_F(PlatformTest, RecoverPointIsReleasedOnlyByItsOwnOperationBeforeAnyPause) {
    struct Case {
        const char* set;
        bool pause;
        const char* release;
        const char* left;
    };
    // Two things decide a release: the name must be that of the mark, and no pause may have been
    // noted since the mark was set.
    const std::vector<Case> cases = {
        {"alert", false, "alert", ""},       // answered in the app: gone
        {"alert", false, "share", "alert"},  // another operation's answer leaves it
        {"alert", true, "alert", "alert"},   // the app really left: the return uses it up
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Drops the mark and the noted pause of the case before; otherwise the pause in the third
        // case would reach into the fourth.
        Platform::Reset();
        if (*c.set) Platform::SetRecoverPoint(c.set);
        if (c.pause) Platform::NoteApplicationPaused();
        Platform::ReleaseRecoverPoint(c.release);
        EXPECT_EQ(Platform::RecoverPoint(), c.left) << c.set << " released by " << c.release;
    }
    // A newer mark set after a pause is its own again.
    Platform::SetRecoverPoint("openurl");
    Platform::ReleaseRecoverPoint("openurl");
    EXPECT_EQ(Platform::RecoverPoint(), "");
}

TEST_F(PlatformTest, BroadcastReachesActiveRootsOfEveryLoadedScene) {
    std::vector<std::string> heard;
    class Listener : public engine::Component {
      public:
        Listener(std::vector<std::string>* heard, std::string label)
            : heard_(heard), label_(std::move(label)) {}
        void Awake() override {
            RegisterMessage("OnAppVersionChanged",
                            [this](const engine::Value& v) { heard_->push_back(label_ + v.ToText()); });
        }

      private:
        std::vector<std::string>* heard_;
        std::string label_;
    };
    auto root = engine::GameObject::Create("Root");
    auto child = engine::GameObject::Create("Child", root.get_if());
    // The listener sits on a child, so the message has to travel down from the active root.
    child->AddComponent<Listener>(&heard, "child");
    auto kept = engine::GameObject::Create("Kept");
    kept->AddComponent<Listener>(&heard, "kept");
    Engine().DontDestroyOnLoad(kept.get_if());
    auto hidden = engine::GameObject::Create("Hidden");
    hidden->AddComponent<Listener>(&heard, "hidden");
    // Turned off after its listener was added, so its silence comes from being inactive and not
    // from lacking a listener.
    hidden->SetActive(false);
    // An active root with no listener: the broadcast must pass over it without failing.
    engine::GameObject::Create("Deaf");

    Platform::BroadcastMessage("OnAppVersionChanged", engine::Value::Array{"1.0", "1.1"});
    // Sorted because the order in which scenes and roots are visited is not part of what is
    // checked.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"child[1.0,1.1]", "kept[1.0,1.1]"}));
}

TEST_F(PlatformTest, SafeCallbackCallsOnlyASetCallback) {
    int calls = 0;
    std::function<void()> none;
    std::function<void(int, const std::string&)> two = [&](int n, const std::string& s) {
        calls += n + static_cast<int>(s.size());
    };
    // Calling an empty std::function throws std::bad_function_call, so returning from here shows
    // that the helper tests it first.
    Platform::SafeCallback(none);
    Platform::SafeCallback(two, 2, std::string("abc"));
    // 2 from the number and 3 from the length of "abc": both arguments arrived, and the callback
    // ran once.
    EXPECT_EQ(calls, 5);
}

}  // namespace
