// The demo scene played by its script, in process: the trace of the page, both popups and the
// overlay, the same trace on a second run, the four screenshots written, and what they show.
#include "screenfw/demo/UiDemo.h"

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "screenfw/ScreenFixture.h"

namespace {

using namespace screen_test;

// The fixture script with its screenshots written into dir.
std::string DemoScript(const std::filesystem::path& dir) {
    std::ifstream in(std::string(FLOE_FIXTURES_DIR) + "/ui/UiDemo.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("screenshot (\\w+\\.png)"), "screenshot " + dir.string() + "/$1");
}

class UiDemoTest : public ScreenTest {
  protected:
    UiDemoTest() {
        engine::Screen::SetResolution(720, 1280);
        engine::SortingLayer::Reset();
        Engine().System<engine::RenderSystem>();
        Engine().System<ScreenTraceSystem>();
        UiDemo::Register();
    }
    ~UiDemoTest() override { engine::Screen::SetResolution(1080, 1920); }

    // Plays the script to its end; answers whether it ran without errors.
    bool Play(const std::string& script) {
        trace.clear();
        auto parsed = engine::InputScript::Parse(script, "UiDemo.txt");
        if (!parsed) return false;
        Engine().LoadScene(UiDemo::kSceneName);
        parsed->Play();
        for (int i = 0; i < 3600 && engine::InputScript::Playing(); ++i) Frames(1);
        return Engine().System<engine::InputSystem>().FinishScript();
    }

    // A pixel of a PNG as 0xRRGGBB, y from the top.
    static uint32_t Pixel(const std::filesystem::path& png, int x, int y) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded) return 0xFFFFFFFFu;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        SDL_FreeSurface(s);
        return rgb;
    }

    // The lines with their frame numbers counted from the first line's.
    static Lines FromLoad(const Lines& lines) {
        Lines out;
        std::smatch m;
        long base = -1;
        for (const std::string& line : lines) {
            if (!std::regex_search(line, m, std::regex("frame (\\d+) "))) continue;
            long frame = std::stol(m[1]);
            if (base < 0) base = frame;
            out.push_back(std::to_string(frame - base) + " " + m.suffix().str());
        }
        return out;
    }

    support::TempDir shots{"floe-uidemo"};
};

TEST_F(UiDemoTest, TheScriptShowsThePageBothPopupsAndThePageAgainTheSameEachRun) {
    ASSERT_TRUE(Play(DemoScript(shots.Path())));
    EXPECT_FALSE(Log().ContainsSubstring("UI template")) << "every template of assets/ui loads";
    EXPECT_FALSE(Log().ContainsSubstring("UiDemo:"));
    const Lines first = trace;
    ASSERT_GE(first.size(), 7u);
    EXPECT_EQ(first[0], "screen: frame 0 scene UiDemo");
    EXPECT_EQ(first[1], "screen: frame 1 overlay DemoOverlay shown");
    EXPECT_EQ(first[2], "screen: frame 1 page DemoPage null");
    std::vector<std::string> kinds;
    for (const std::string& line : first) kinds.push_back(std::regex_replace(line, std::regex("frame \\d+ "), ""));
    EXPECT_EQ(kinds, (Lines{"screen: scene UiDemo", "screen: overlay DemoOverlay shown", "screen: page DemoPage null",
                            "screen: popup DemoPopupA open", "screen: popup DemoPopupB open",
                            "screen: popup DemoPopupB closed \"back\"", "screen: popup DemoPopupA closed \"ok\""}));
    EXPECT_TRUE(std::regex_match(first.back(), std::regex("screen: frame \\d+ popup DemoPopupA closed \"ok\"")));
    for (const char* png : {"page.png", "a.png", "b.png", "end.png"})
        EXPECT_TRUE(std::filesystem::exists(shots.Path() / png)) << png;

    // The page's background; under A's curtain it is darker; B's panel over A; the page again.
    const uint32_t page = Pixel(shots.Path() / "page.png", 20, 640);
    EXPECT_EQ(page, 0x1E3A5Fu);
    const uint32_t dimmed = Pixel(shots.Path() / "a.png", 20, 640);
    EXPECT_LT(dimmed & 0xFF, 0x5Fu);
    EXPECT_GT(dimmed & 0xFF, 0u) << "dimmed, not hidden";
    EXPECT_EQ(Pixel(shots.Path() / "a.png", 360, 1280 - 640), 0xFFF3E0u) << "A's panel";
    EXPECT_EQ(Pixel(shots.Path() / "b.png", 200, 1280 - 780), 0xE3F2FDu) << "B's panel over A";
    EXPECT_EQ(Pixel(shots.Path() / "end.png", 20, 640), page);

    // Again on the same engine: the same lines, frames counted from the scene's load.
    ResetScreens();
    ASSERT_TRUE(Play(DemoScript(shots.Path())));
    EXPECT_EQ(FromLoad(trace), FromLoad(first));
}

TEST_F(UiDemoTest, BackOnThePageQuits) {
    ASSERT_TRUE(Play("40 back\n"));
    EXPECT_TRUE(Engine().QuitRequested());
}

}  // namespace
