// The director's demo played by its script, in process: the members' JSON lines over the whole
// timeline (scene A and the overlay, the popup and its close, the star spotlight to B with its
// loading block, the fade back to A, the turn to landscape), what the transitions put on screen
// meanwhile, and the pictures written.
#include "screenfw/demo/DirectorDemo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "screenfw/director/GUISceneSpotlight.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/director/Scene.h"
#include "screenfw/spritekit/SpriteProgress.h"
#include "screenfw/widgets/BannerAnchor.h"
#include "screenfw/widgets/OrientationObserver.h"
#include "support/Services.h"

namespace {

using nlohmann::json;
using OrvModule::SceneDirector::GUISceneSpotlight;
using OrvModule::SceneDirector::Scene;

std::string DemoScript(const std::filesystem::path& dir) {
    std::ifstream in(std::string(FLOE_FIXTURES_DIR) + "/ui/DirectorDemo.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("screenshot (\\w+\\.png)"), "screenshot " + dir.string() + "/$1");
}

void ResetDirector() {
    Scene::Reset();
    GUISceneSpotlight::Reset();
    OrientationObserver::ResetState();
    BannerAnchor::ResetState();
    engine::Screen::Reset();
}

class DirectorDemoTest : public support::ServicesTest {
  protected:
    DirectorDemoTest() {
        ResetDirector();
        engine::Screen::SetResolution(720, 1280);
        engine::SortingLayer::Reset();
        Engine().System<engine::RenderSystem>();
        Engine().System<engine::InputSystem>();
        // As the game wires it at start-up.
        OrientationObserver::SetMessageSender([](std::string_view name, const engine::Value& arg) {
            Scene::SendMessage<IHandlerBase>(std::string(name), arg, false);
        });
        DirectorDemo::SetLineSink([this](const std::string& line) {
            json j = json::parse(line);
            j["frame"] = j["frame"].get<int64_t>() - base;
            lines.push_back(j);
        });
        DirectorDemo::Register();
    }
    ~DirectorDemoTest() override {
        DirectorDemo::SetLineSink(nullptr);
        OrientationObserver::SetMessageSender(nullptr);
        ResetDirector();
        engine::Screen::SetResolution(1080, 1920);
    }

    // The first line of that member and message at or after frame `from`; null without one.
    const json* Find(const std::string& member, const std::string& message, int64_t from = 0) const {
        for (const json& j : lines)
            if (j["member"] == member && j["message"] == message && j["frame"].get<int64_t>() >= from) return &j;
        return nullptr;
    }
    static int64_t FrameOf(const json* j) { return j ? (*j)["frame"].get<int64_t>() : -1; }

    int64_t base = 0;
    std::vector<json> lines;
    support::TempDir shots{"floe-directordemo"};
};

TEST_F(DirectorDemoTest, TheTimelinePlaysThroughPopupSpotlightFadeAndRotation) {
    auto script = engine::InputScript::Parse(DemoScript(shots.Path()), "DirectorDemo.txt");
    ASSERT_TRUE(script);
    base = engine::Time::frameCount();
    Engine().LoadScene(DirectorDemo::kSceneName);
    script->Play();

    // What the screen shows frame by frame while the lines are written.
    int64_t spotFrom = -1, spotTo = -1, blockFrom = -1, blockTo = -1;
    float fadeVeil = 0;
    std::vector<float> passesAtPopup;  // each camera's x, in draw order
    bool okDrawnLast = false;
    for (int i = 0; i < 3600 && engine::InputScript::Playing(); ++i) {
        Frames(1);
        const int64_t f = engine::Time::frameCount() - base;
        engine::GameObject* spot = GUISceneSpotlight::_spotlight.get_if();
        if (spot && spot->activeInHierarchy()) {
            if (spotFrom < 0) spotFrom = f;
            spotTo = f;
        }
        bool block = !Engine().FindObjectsOfType<OrvModule::SceneDirector::MessageBlock>().empty();
        if (block && blockFrom < 0) blockFrom = f;
        if (!block && blockFrom >= 0 && blockTo < 0) blockTo = f;
        if (f == 150)
            for (const engine::DrawList& pass : Engine().System<engine::RenderSystem>().drawPasses()) {
                passesAtPopup.push_back(pass.cameraPosition.x);
                okDrawnLast = pass.Find("OK") != nullptr;
            }
        if (f >= 420 && f < 490)
            if (auto veil = Engine().System<engine::RenderSystem>().veil()) fadeVeil = std::max(fadeVeil, veil->a);
    }
    ASSERT_TRUE(Engine().System<engine::InputSystem>().FinishScript());
    std::string all;
    for (const json& j : lines) all += j.dump() + "\n";
    SCOPED_TRACE(all);

    // 0 s: scene A and the overlay, the overlay's camera above the scene's.
    const json* enterA = Find("DemoSceneA", "OnEnterScene");
    ASSERT_TRUE(enterA);
    EXPECT_LE(FrameOf(enterA), 1);
    EXPECT_EQ((*enterA)["depth"], 0);
    EXPECT_EQ(FrameOf(Find("DemoSceneA", "DoDataExchange")), FrameOf(enterA));
    const json* overlay = Find("DemoOverlay", "OnEnterUIOveray");
    ASSERT_TRUE(overlay);
    EXPECT_LE(FrameOf(overlay), 1);
    EXPECT_EQ((*overlay)["depth"], 1);

    // 2 s: the popup above both; 3.5 s: closed with "ok" once its animation has run.
    const json* popup = Find("DemoPopup", "OnEnterPopup");
    ASSERT_TRUE(popup);
    EXPECT_NEAR(FrameOf(popup), 120, 2);
    EXPECT_EQ((*popup)["depth"], 2);
    EXPECT_GT(FrameOf(Find("DemoPopup", "OnDidEnterPopup")), FrameOf(popup));
    // Each member drawn through its own camera by depth: scene (x 0), overlay (x 300), popup (x 200).
    EXPECT_EQ(passesAtPopup, (std::vector<float>{0, 300, 200}));
    EXPECT_TRUE(okDrawnLast) << "the popup's button in the last pass, over the scene";
    const json* closed = Find("DemoPopup", "closed");
    ASSERT_TRUE(closed);
    EXPECT_EQ((*closed)["result"], "ok");
    EXPECT_GE(FrameOf(closed), 210);
    EXPECT_GE(FrameOf(closed), FrameOf(Find("DemoPopup", "OnLeavePopup")));
    EXPECT_LT(FrameOf(closed), 250) << "the close animation is half a second";

    // 4 s: A leaves and B enters through the star spotlight; B's block shows for a second.
    const json* leaveA = Find("DemoSceneA", "OnLeaveScene");
    const json* enterB = Find("DemoSceneB", "OnEnterScene");
    const json* didB = Find("DemoSceneB", "OnDidEnterScene");
    ASSERT_TRUE(leaveA && enterB && didB);
    EXPECT_GE(FrameOf(Find("DemoSceneA", "OnWillLeaveScene")), 240);
    EXPECT_GT(FrameOf(leaveA), 240);
    EXPECT_GE(FrameOf(enterB), FrameOf(leaveA));
    EXPECT_LT(FrameOf(didB), 330);
    EXPECT_GE(spotFrom, 240) << "the spotlight shows from the change on";
    EXPECT_LE(spotFrom, 245);
    EXPECT_GE(spotTo, FrameOf(leaveA)) << "and until B is uncovered";
    EXPECT_NEAR(blockFrom, FrameOf(didB), 1);
    EXPECT_GE(blockTo - blockFrom, 60) << "a second of loading";
    EXPECT_LE(blockTo - blockFrom, 60 + 25) << "then it fades away";

    // 7 s: back to A through the fade.
    const json* leaveB = Find("DemoSceneB", "OnLeaveScene");
    const json* backA = Find("DemoSceneA", "OnEnterScene", 420);
    ASSERT_TRUE(leaveB && backA);
    EXPECT_GE(FrameOf(leaveB), 420);
    EXPECT_GE(FrameOf(backA), FrameOf(leaveB));
    EXPECT_LT(FrameOf(Find("DemoSceneA", "OnDidEnterScene", 420)), 500);
    EXPECT_GT(fadeVeil, 0.9f) << "the fade covers the view before A comes back";
    EXPECT_EQ(Scene::TransitionName(), "Fade");
    EXPECT_EQ(Scene::CurrentScene()->name(), "DemoSceneA");

    // The turn to landscape reaches the scene and the overlay, with the landscape native size.
    for (const char* member : {"DemoSceneA", "DemoOverlay"}) {
        const json* turned = Find(member, "OnOrientationChanged", 500);
        ASSERT_TRUE(turned) << member;
        EXPECT_EQ((*turned)["orientation"], "LandscapeLeft");
        EXPECT_EQ((*turned)["native"], json::parse("[960, 640]"));
    }
    EXPECT_FALSE(Find("DemoSceneB", "OnOrientationChanged", 500)) << "only the shown screens hear it";

    // Scene A's bars were filled to their values though A was put away before it first showed.
    std::vector<float> values;
    for (auto* bar : Scene::_sceneCache["DemoSceneA"]->GetComponentsInChildren<SpriteProgress>(true))
        values.push_back(bar->value);
    EXPECT_EQ(values, (std::vector<float>{0, 5, 10}));

    for (const char* png : {"widgets.png", "popup.png", "spot.png", "loading.png", "landscape.png"})
        EXPECT_TRUE(std::filesystem::exists(shots.Path() / png)) << png;
}

}  // namespace
