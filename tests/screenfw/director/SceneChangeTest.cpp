// The director's scene change: registries from the roots, the two halves of a change with their
// messages and lock, the history, overlays, transitions, engine-scene loads and the utilities.
#include <cmath>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "screenfw/director/GUISceneFader.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/director/SceneGraph.h"
#include "screenfw/director/Widget.h"
#include "screenfw/director/DirectorFixture.h"
#include "screenfw/widgets/WidgetTemplates.h"
#include "support/TempDir.h"

namespace {

using namespace director_test;
using OrvModule::SceneDirector::InterstitialTransition;
using OrvModule::SceneDirector::Widget;

// Keeps every event in call order with a copy of its parameters, so a test can check how often
// something was logged as well as what was logged.
struct Analytics : DR::IZeltHelper {
    std::vector<std::pair<std::string, std::vector<engine::Value>>> events;
    void logEvent(const std::string& name, const std::vector<engine::Value>& ps) override { events.emplace_back(name, ps); }
};

// Adds the roots and an analytics recorder to the Director fixture. The constructor builds no
// roots, so a test lays out its members before the first Init or ChangeTo; ChangeTo fills the
// registries itself when Init has not run.
struct SceneChange : Director {
    support::TempDir dir;
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
    engine::GameObject* gameRoot = nullptr;
    engine::GameObject* popupRoot = nullptr;
    engine::GameObject* overlayRoot = nullptr;

    // Selects "Delay" for each test, because the transition name is static state and a test may
    // have left it at "Fade". The data folder is pointed into the temp directory before anything
    // else is set.
    SceneChange() {
        engine::DataFolder::SetPath(dir.Path() / "data");
        engine::Preferences::Install(nullptr);
        DR::DependencyCollector::ZeltHelperResolver(analytics);
        Scene::TransitionName("Delay");
    }
    // Undoes the setup in reverse order. The directory itself goes last, since the member dir is
    // destroyed only after this body has run.
    ~SceneChange() override {
        engine::Preferences::Install(nullptr);
        engine::DataFolder::Reset();
    }

    engine::GameObject* Root(const char* name) {
        auto root = engine::GameObject::Create(name);
        owned.emplace_back(root.get());
        return root.get();
    }
    // Creates a member with the given handler, hangs it under the root and sets its camera's
    // depth. The member needs a camera, because GetCamera's result is used without a null check.
    template <typename Handler>
    engine::GameObject* Under(engine::GameObject* root, const std::string& name, int depth = 0) {
        engine::GameObject* m = Member_<Handler>(name);
        m->SetParent(root);
        Scene::GetCamera(m)->depth = depth;
        return m;
    }
    // Roots with scenes A and B (depth 0), popup P and overlay O (depth `overlayDepth`).
    void Layout(int overlayDepth = 1) {
        // The three root names must match the ones Init looks up, or it reports "Root must be one"
        // through the assertion resolver.
        gameRoot = Root("GameScene");
        Under<SceneMember>(gameRoot, "A");
        Under<SceneMember>(gameRoot, "B");
        popupRoot = Root("PopupWnd");
        Under<PopupMember>(popupRoot, "P");
        overlayRoot = Root("UIOverlay");
        Under<OverlayMember>(overlayRoot, "O", overlayDepth);
    }
    // Looks the name up with the index operator, which in a standard map adds an empty entry for
    // an unknown key. Ask only for registered names, or the cache grows and the result is null.
    engine::GameObject* Registered(const std::string& name) { return Scene::_sceneCache[name].get_if(); }
    // Frames until the running change has ended (the lock is off and nothing more is journaled).
    void Settle(int frames = 120) { t.Frames(frames); }
};

TEST_F(SceneChange, InitRegistersEachRootsChildrenInactiveAndSetsThePopupBaseDepth) {
    // Only the overlay's camera is moved, to 4, while the others stay at 0, so the popup base
    // depth becomes 4 + 1 = 5. With the default overlay depth it would be 2.
    Layout(4);
    Scene::Init();
    EXPECT_EQ(Scene::_sceneCache.size(), 2u);
    EXPECT_EQ(Scene::_popupCache.size(), 1u);
    EXPECT_EQ(Scene::_overlayCache.size(), 1u);
    for (const char* n : {"A", "B"}) EXPECT_FALSE(Registered(n)->activeSelf()) << n;
    EXPECT_EQ(Scene::popupBaseDepth, 5);  // the deepest member camera, plus one
    EXPECT_TRUE(asserts->failed.empty());
}

TEST_F(SceneChange, InitCacheReportsAMissingOrDoubledRootAndAMemberWithoutItsHandler) {
    // A leftover entry proves that InitCache empties the cache even when it then finds no root to
    // fill it from.
    Scene::_overlayCache["stale"] = Root("stale");
    Scene::InitCache<OrvModule::SceneDirector::IUIOverlay>("UIOverlay", Scene::_overlayCache, nullptr);
    EXPECT_TRUE(Scene::_overlayCache.empty());  // no root: emptied, nothing more
    EXPECT_EQ(asserts->failed, (std::vector<std::string>{"Root must be one : UIOverlay"}));

    // Cleared so that the list compared below holds only the messages of the second InitCache
    // call.
    asserts->failed.clear();
    engine::GameObject* first = Root("GameScene");
    Under<SceneMember>(first, "A");
    Under<Member>(first, "NoSceneHandler");
    // This root counts as a second GameScene although its name is longer, so the lookup is not an
    // exact match. It has no children, which leaves the two members of the first root as the
    // expected content.
    Root("GameSceneCopy");
    Scene::InitCache<OrvModule::SceneDirector::IGameScene>("GameScene", Scene::_sceneCache, nullptr);
    EXPECT_EQ(asserts->failed,
              (std::vector<std::string>{"Root must be one : GameScene", "Cant found handler - NoSceneHandler"}));
    EXPECT_EQ(Scene::_sceneCache.size(), 2u);  // the first root's children, as found
}

TEST_F(SceneChange, EachHalfSendsItsMessagesUnderTheLock) {
    Layout();
    // With no current scene there is no way out to wait for, so the entry messages arrive inside
    // this call, before any frame has run. OnDidEnterScene is not among them; it follows when the
    // way in has ended.
    Scene::ChangeTo("A");
    EXPECT_TRUE(Scene::IsLocked);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnCurtainActive", "A:DoDataExchange", "A:OnEnterScene"}));
    Settle();
    EXPECT_FALSE(Scene::IsLocked);
    EXPECT_TRUE(Journaled("A:OnDidEnterScene"));
    EXPECT_FALSE(Curtained(Registered("A")));
    EXPECT_TRUE(Scene::_sceneHistory.empty());  // nothing was left

    journal.clear();
    Scene::ChangeTo("B", engine::Value("hello"));
    EXPECT_TRUE(Scene::IsLocked);
    Settle();
    EXPECT_FALSE(Scene::IsLocked);
    // Curtain messages are filtered out, so the comparison fixes only the order of the scene
    // messages: A receives both of its leave messages before B exchanges data and enters.
    std::vector<std::string> messages;
    for (auto& e : journal)
        if (e.find("OnCurtainActive") == std::string::npos) messages.push_back(e);
    EXPECT_EQ(messages, (std::vector<std::string>{"A:OnWillLeaveScene", "A:OnLeaveScene", "B:DoDataExchange",
                                                  "B:OnEnterScene", "B:OnDidEnterScene"}));
    EXPECT_FALSE(Registered("A")->activeSelf());
    EXPECT_EQ(Scene::CurrentScene(), Registered("B"));
    EXPECT_EQ(Registered("B")->GetComponent<SceneMember>()->lastEnterParam.AsString(), "hello");
    EXPECT_EQ(Scene::_sceneHistory, (std::vector<std::string>{"A"}));
}

TEST_F(SceneChange, AChangeTakesSceneChangeTimeAndNothingWhenSetBelowZero) {
    Layout();
    Scene::ChangeTo("A");
    Settle();
    journal.clear();
    // The default time is one second, so the way out lasts 30 frames. After 29 frames A has not
    // left yet, and two more bring the count to 31, just past the half.
    Scene::ChangeTo("B");
    t.Frames(29);  // the way out lasts half of the second
    EXPECT_FALSE(Journaled("A:OnLeaveScene"));
    t.Frames(2);
    EXPECT_TRUE(Journaled("A:OnLeaveScene"));

    // A negative time is stored as zero rather than refused, which is why the getter is read back.
    Scene::SceneChangeTime(-1);
    EXPECT_EQ(Scene::SceneChangeTime(), 0);
    // The change to B is still on its way in at this point. It has to finish first, so that the
    // next change starts from an unlocked director and runs wholly with the new time.
    Settle();
    journal.clear();
    Scene::ChangeTo("A");
    t.Frames(2);  // a frame for each half
    EXPECT_TRUE(Journaled("A:OnDidEnterScene"));
    EXPECT_FALSE(Scene::IsLocked);
}

TEST_F(SceneChange, HistoryKeepsTheLastTenAndBackWalksIt) {
    gameRoot = Root("GameScene");
    for (int i = 0; i < 12; ++i) Under<SceneMember>(gameRoot, "S" + std::to_string(i));
    Scene::SceneChangeTime(0);
    EXPECT_FALSE(Scene::Back());  // empty: nothing changes
    EXPECT_EQ(Scene::CurrentScene(), nullptr);
    // S0 is entered from nothing and records nothing. The next eleven changes record S0 to S10,
    // and the limit of ten drops the oldest, leaving S1 to S10 with S11 on screen. Back then takes
    // S10 off the end, leaving S1 to S9.
    for (int i = 0; i < 12; ++i) {
        Scene::ChangeTo("S" + std::to_string(i));
        // With a change time of zero each half needs one frame, so three frames finish a change
        // with one to spare.
        t.Frames(3);
    }
    ASSERT_EQ(Scene::_sceneHistory.size(), 10u);
    EXPECT_EQ(Scene::_sceneHistory.front(), "S1");
    EXPECT_EQ(Scene::_sceneHistory.back(), "S10");
    EXPECT_TRUE(Scene::Back());
    t.Frames(3);
    EXPECT_EQ(Scene::CurrentScene()->name(), "S10");
    EXPECT_EQ(Scene::_sceneHistory.size(), 9u);  // going back adds nothing
    // An ordinary change after Back has to switch the backward flag off again. It is checked
    // straight after the call, before any frame runs.
    Scene::ChangeTo("S3");
    EXPECT_FALSE(Scene::moveBackward);
}

TEST_F(SceneChange, WithoutOverlapLeavingASceneForItselfIsNotRemembered) {
    Layout();
    Scene::SceneChangeTime(0);
    // The history is traced through four changes: entering A gives nothing, A to A still gives
    // nothing, and A to B records A. Once overlap is allowed, B to B records B as well.
    Scene::allowOverLap = false;
    Scene::ChangeTo("A");
    t.Frames(3);
    Scene::ChangeTo("A");
    t.Frames(3);
    EXPECT_TRUE(Scene::_sceneHistory.empty());
    Scene::ChangeTo("B");
    t.Frames(3);
    EXPECT_EQ(Scene::_sceneHistory, (std::vector<std::string>{"A"}));
    Scene::allowOverLap = true;
    Scene::ChangeTo("B");
    t.Frames(3);
    EXPECT_EQ(Scene::_sceneHistory, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneChange, TheFirstEntryLogsTheBootTimeOnce) {
    Layout();
    Scene::SceneChangeTime(0);
    Scene::ChangeTo("A");
    t.Frames(3);
    // The second entry is there to show that it adds no further event; the size check below
    // expects exactly one.
    Scene::ChangeTo("B");
    t.Frames(3);
    // An ASSERT, because the lines below index into the first event and would read past the end of
    // an empty list.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "BootTime");
    ASSERT_EQ(analytics->events[0].second.size(), 2u);
    // The event carries the seconds as text. They are parsed back to a number so they can be
    // compared with the float stored under "boottime"; the default of -1 makes a missing key show
    // up as a mismatch.
    float seconds = std::stof(*analytics->events[0].second[0].AsString());
    EXPECT_EQ(analytics->events[0].second[1].AsString(), "");
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("boottime", -1), seconds);
    EXPECT_TRUE(Scene::hasEnteredFirstScene);
}

TEST_F(SceneChange, UnknownNamesChangeNothing) {
    Layout();
    Scene::ChangeTo("Nowhere");
    Scene::ShowOverlay("Nowhere");
    Scene::CloseOverlay("Nowhere");
    Scene::TransitionName("Wipe");
    // Showing and closing an unknown overlay report the same text, hence the repeated entry. A
    // refused transition name leaves the earlier one in place, here the constructor's "Delay".
    EXPECT_EQ(asserts->failed, (std::vector<std::string>{"'Nowhere' scene not found.", "'Nowhere' overlay not found.",
                                                         "'Nowhere' overlay not found.", "'Wipe' transition not found."}));
    EXPECT_EQ(Scene::CurrentScene(), nullptr);
    EXPECT_EQ(Scene::TransitionName(), "Delay");
}

TEST_F(SceneChange, OverlaysOpenUncurtainedAndCloseCurtained) {
    Layout();
    Scene::Init();
    engine::GameObject* o = Scene::_overlayCache["O"].get_if();
    // No frames are run in this test: an overlay opens and closes within the call itself, without
    // a transition.
    Scene::ShowOverlay("O", engine::Value(7));
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(Curtained(o));
    EXPECT_EQ(o->GetComponent<OverlayMember>()->lastEnterParam.AsInt(), 7);
    Scene::CloseOverlay("O");
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(Curtained(o));
    // Both ways the curtain message comes last: after the enter message when it is lifted, and
    // after the leave message when it comes down.
    EXPECT_EQ(journal, (std::vector<std::string>{"O:DoDataExchange", "O:OnEnterUIOveray", "O:OnCurtainActive",
                                                 "O:OnLeaveUIOveray", "O:OnCurtainActive"}));
}

TEST_F(SceneChange, AnActiveOverlayIsCurtainedUnderAPopupAndFreedWhenItCloses) {
    // The default overlay depth of 1 gives a popup base depth of 1 + 1 = 2, the depth the popup is
    // expected to take further down.
    Layout();
    Scene::SceneChangeTime(0);
    Scene::ChangeTo("A");
    Scene::ShowOverlay("O");
    t.Frames(3);
    engine::GameObject* o = Scene::_overlayCache["O"].get_if();
    ASSERT_TRUE(Scene::ShowPopup("P"));
    t.Frames(2);
    EXPECT_TRUE(Curtained(o));
    EXPECT_EQ(Depth(Scene::_popupCache["P"].get_if()), 2);  // above the overlay's camera
    ASSERT_TRUE(Scene::ClosePopup("P"));
    t.Frames(2);
    EXPECT_FALSE(Curtained(o));
    EXPECT_FALSE(Curtained(Registered("A")));
}

TEST_F(SceneChange, TransitionsByNameAndTheInterstitialNeverForAPayer) {
    Layout();
    Scene::Init();
    for (const char* name : {"Fade", "Delay", "Spotlight", "StarSpotlight", "HexagonSpotlight", "Custom", "Interstitial"}) {
        Scene::TransitionName(name);
        EXPECT_EQ(Scene::TransitionName(), name);
    }
    Scene::TransitionName("Fade");
    EXPECT_TRUE(t.log.Contains(engine::LogType::Log, "New transition name - Fade"));

    // The gate's answers are scripted and handed out in order. One yes is enough here, since there
    // is no current scene to leave, and the result is an ad in place of the selected "Fade".
    ads->answers = {true};
    auto enter = Scene::CreateTransition("A", true);
    auto* ad = dynamic_cast<InterstitialTransition*>(enter.get());
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->needLock);
    EXPECT_EQ(ad->sceneName, "A");
    EXPECT_TRUE(ad->isEnter);

    // Leaving: the gate says no for entering B and yes for leaving the current scene A.
    Scene::currentScene = Registered("A");
    ads->answers = {false, true};
    ads->asked = 0;
    ad = dynamic_cast<InterstitialTransition*>(Scene::CreateTransition("B", true).get());
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->sceneName, "A");
    EXPECT_FALSE(ad->isEnter);

    // Both answers are yes, so the gate would allow an ad. Getting "Fade" with no question asked
    // shows that the payer flag is looked at before the gate.
    payer->rich = true;
    ads->answers = {true, true};
    ads->asked = 0;
    EXPECT_EQ(Scene::CreateTransition("B", true)->Name(), "Fade");
    EXPECT_EQ(ads->asked, 0);  // a payer is never asked
}

TEST_F(SceneChange, EngineSceneLoadReportsProgressAndEntersTheNewScenesDirector) {
    engine::Engine::RegisterScene("DirOld", [this](engine::Scene&) {
        // Made with Create and not through Root, so this object does not enter the fixture's owned
        // list and is left to the engine scene being loaded.
        engine::GameObject* root = engine::GameObject::Create("GameScene").get();
        Under<SceneMember>(root, "OldScene");
        // Empty popup and overlay roots are still needed: a missing root is reported as a failed
        // assertion, and this test expects none.
        engine::GameObject::Create("PopupWnd");
        engine::GameObject::Create("UIOverlay");
    });
    engine::Engine::RegisterScene("DirNew", [this](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("GameScene").get();
        Under<SceneMember>(root, "NewScene");
        engine::GameObject::Create("PopupWnd");
        engine::GameObject::Create("UIOverlay");
    });
    t.engine.LoadScene("DirOld");
    t.Frames(1);
    Scene::ChangeTo("OldScene");
    Settle();
    ASSERT_EQ(Scene::CurrentScene()->name(), "OldScene");
    owned.clear();  // the members live in their engine scenes now

    Scene::ChangeEngineScene("DirNew", "NewScene");
    std::vector<float> progress;
    // Runs one frame at a time and samples the progress until the new scene is current. The cap of
    // 240 frames, four seconds, turns a stuck load into a failed check instead of an endless loop.
    for (int i = 0; i < 240 && !(Scene::CurrentScene() && Scene::CurrentScene()->name() == "NewScene"); ++i) {
        t.Frames(1);
        progress.push_back(Scene::LoadingProgress);
    }
    Settle();
    ASSERT_NE(Scene::CurrentScene(), nullptr);
    EXPECT_EQ(Scene::CurrentScene()->name(), "NewScene");
    EXPECT_EQ(t.engine.ActiveScene().name(), "DirNew");
    EXPECT_EQ(t.engine.FindScene("DirOld"), nullptr);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // More than ten samples strictly between 0.2 and 0.8 show that the progress climbs over many
    // frames and does not jump from start to end.
    EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0.2f && p < 0.8f; }), 10);
    EXPECT_EQ(progress.back(), 1.f);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(asserts->failed.empty()) << asserts->failed.front();
    EXPECT_TRUE(Journaled("OldScene:OnLeaveScene"));
}

TEST_F(SceneChange, AnEngineSceneChangeThroughTheFadeEndsWithTheViewClear) {
    engine::Engine::RegisterScene("DirFade", [this](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("GameScene").get();
        Under<SceneMember>(root, "Faded");
        engine::GameObject::Create("PopupWnd");
        engine::GameObject::Create("UIOverlay");
    });
    Scene::TransitionName("Fade");
    Scene::ChangeEngineScene("DirFade", "Faded");
    Settle(240);
    ASSERT_NE(Scene::CurrentScene(), nullptr);
    EXPECT_EQ(Scene::CurrentScene()->name(), "Faded");
    // Only an interstitial stands in for a way out after the entry: the fade's would black the view.
    EXPECT_FALSE(t.engine.System<engine::RenderSystem>().veil());
    // Nothing here puts the fader in the owned list, so it is destroyed by hand and does not carry
    // over into the next test.
    if (auto* fader = OrvModule::SceneDirector::GUISceneFader::Instance()) engine::GameObject::Destroy(&fader->gameObject());
}

TEST_F(SceneChange, SceneGraphMissingMalformedAndValid) {
    support::TempDir assets;
    // The fresh directory has no "text" folder, which makes the first Get the missing-file case.
    // The later calls see the files written in between, so an earlier failure is not remembered.
    engine::Resources::SetRoot(assets.Path());
    EXPECT_FALSE(LSCommon::SceneGraph::Get());
    EXPECT_TRUE(t.log.Contains(engine::LogType::Error, "SceneGraph.txt is not exist"));

    std::filesystem::create_directories(assets.Path() / "text");
    std::ofstream(assets.Path() / "text/SceneGraph.json") << "{\"uScenes\": [\n  {\"name\": \"Main\",, }]}";
    EXPECT_FALSE(LSCommon::SceneGraph::Get());
    EXPECT_TRUE(t.log.ContainsSubstring("SceneGraph parse error: line 2, column"));

    std::ofstream(assets.Path() / "text/SceneGraph.json")
        << R"({"uScenes": [{"name": "Main", "scenes": ["Map", "Play"], "popups": ["Store"]}, {"name": "Boot"}]})";
    auto graph = LSCommon::SceneGraph::Get();
    // The root is reset before the ASSERT lines, because a failing ASSERT leaves the test at once
    // and would skip a reset placed after them.
    engine::Resources::ResetRoot();
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->uScenes.size(), 2u);
    EXPECT_EQ(graph->uScenes[0].name, "Main");
    EXPECT_EQ(graph->uScenes[0].scenes, (std::vector<std::string>{"Map", "Play"}));
    EXPECT_EQ(graph->uScenes[0].popups, (std::vector<std::string>{"Store"}));
    // "Boot" gives no "scenes" key, and a key left out reads as an empty list, not as a parse
    // error.
    EXPECT_TRUE(graph->uScenes[1].scenes.empty());
}

// Its name leads to the template "widgets/NoTemplate": the "Handler" ending is dropped. A type
// without that ending, such as Member, is looked up under its full name.
class NoTemplateHandler : public engine::Component {};

TEST_F(SceneChange, WidgetCreateFindsItsTemplateOrSaysWhy) {
    WidgetTemplates::Register();
    auto* block = Widget::Create<OrvModule::SceneDirector::MessageBlock>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->transform().position(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Widget::Create<NoTemplateHandler>(), nullptr);  // "widgets/NoTemplate" is not registered
    EXPECT_TRUE(t.log.ContainsSubstring("widgets/NoTemplate"));
    // This template does build an object, but one without a Member component. That separates the
    // second reason for failure from the missing template above.
    engine::Templates::Register("widgets/Member", [](engine::Transform*) { return engine::GameObject::Create("plain"); });
    EXPECT_EQ(Widget::Create<Member>(), nullptr);  // made, but without the component
    EXPECT_TRUE(t.log.ContainsSubstring("Widget.Create Fail : director_test.Member"));
    // Registration outlives the widget calls, so the deliberately wrong template is removed before
    // other tests can find it.
    engine::Templates::Unregister("widgets/Member");
}

TEST_F(SceneChange, BlockBannerCoversTheBottomBandOfTheView) {
    engine::GameObject* m = Member_("Cam");
    engine::Camera* cam = Scene::GetCamera(m);
    Scene::BlockBanner(cam);
    auto* box = cam->gameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size.x, 10 * cam->aspect(), 1e-4);
    // With a half height of 5 the view is 10 high and the band 0.78125. Its centre at -4.609375
    // makes it run from -5, the bottom edge, up to -4.21875.
    EXPECT_NEAR(box->size.y, 10 * 0.078125f, 1e-5);
    EXPECT_NEAR(box->center.y, -0.921875f * 5, 1e-5);
    EXPECT_EQ(box->center.z, 1);

    auto* kit = cam->gameObject().AddComponent<engine::ToolkitCamera>();
    kit->orthographicOrigin = engine::ToolkitCamera::OrthographicOrigin::BottomLeft;
    // Switched off so that the second call has to reuse this same collider, resize it and enable
    // it again.
    box->SetEnabled(false);
    Scene::BlockBanner(cam);
    engine::Rect e = kit->ScreenExtents();
    EXPECT_TRUE(box->enabled());
    EXPECT_NEAR(box->size.y, e.height * 0.078125f, 1e-3);
    // With the origin at the bottom left the view starts at 0, so the band's centre is half the
    // view's width and half the band's own height.
    EXPECT_NEAR(box->center.x, e.width / 2, 1e-3);
    EXPECT_NEAR(box->center.y, e.height * 0.078125f / 2, 1e-3);

    Scene::BlockBanner(nullptr);
    // Exactly one report, from the null camera; the two calls with a real camera added none.
    EXPECT_EQ(asserts->failed.size(), 1u);
}

TEST_F(SceneChange, FastBlurIsOffOnAdrenoOnly) {
    for (auto [device, fast] : std::vector<std::pair<const char*, bool>>{
             {"Adreno (TM) 640", false}, {"Mali-G76", true}, {"llvmpipe", true}}) {
        engine::SystemInfo::SetGraphicsDeviceName(std::string(device));
        EXPECT_EQ(Scene::SupportsFastBlur(), fast) << device;
    }
    // The device name is static state, so the override is taken off again before the next test.
    engine::SystemInfo::SetGraphicsDeviceName(std::nullopt);
}

TEST_F(SceneChange, FaderVeilsAtThirtyPercentUntilItsFirstFade) {
    auto* fader = OrvModule::SceneDirector::GUISceneFader::Instance();
    ASSERT_NE(fader, nullptr);
    auto& render = t.engine.System<engine::RenderSystem>();
    t.Frames(1);
    ASSERT_TRUE(render.veil());
    EXPECT_FLOAT_EQ(render.veil()->a, 0.3f);
    fader->FadeOut(0.5f, 1);
    // Half a second is 30 frames; the extra one makes sure the fade has reached its end value.
    t.Frames(31);
    EXPECT_FLOAT_EQ(render.veil()->a, 1);
    fader->FadeIn(0.5f);
    t.Frames(31);
    // A finished fade in leaves no veil at all, rather than one with zero alpha.
    EXPECT_FALSE(render.veil());
    engine::GameObject::Destroy(&fader->gameObject());
}

TEST_F(SceneChange, BoundsGrowOverRenderersAndColliders) {
    engine::GameObject* go = Root("Thing");
    go->transform().SetPosition({10, 0, 0});
    auto child = engine::GameObject::Create("box", go);
    child->transform().SetPosition({12, 1, 0});
    auto* box = child->AddComponent<engine::BoxCollider>();
    // Centred at (12, 1) with a size of 2 by 2, the box covers x 11 to 13 and y 0 to 2.
    box->size = {2, 2, 0};
    // There is no renderer below the object, so the collider must not count here and the size
    // stays zero.
    engine::Bounds render = Scene::GetRenderBound(go);
    EXPECT_EQ(render.size, (engine::Vector3{0, 0, 0}));
    engine::Bounds b = Scene::GetBound(go);
    EXPECT_EQ(b.size, (engine::Vector3{3, 2, 0}));            // from the object at x 10 to the box's right edge 13
    EXPECT_EQ(b.center, (engine::Vector3{1.5f, 1, 0}));      // relative to the object
    // An inactive child is left out, which brings the bounds back to the object's own point.
    child->SetActive(false);
    EXPECT_EQ(Scene::GetBound(go).size, (engine::Vector3{0, 0, 0}));
}

}  // namespace
