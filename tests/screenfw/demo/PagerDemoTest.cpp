// The pager demo played by its script, in process: the grid pages twice, the cards move on once,
// the lines it prints, and what the screenshots show (the current dot, a held button's flattened
// shadow, the next card).
#include "screenfw/demo/PagerDemo.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "support/Services.h"

namespace {

std::string DemoScript(const std::filesystem::path& dir) {
    std::ifstream in(std::string(FLOE_FIXTURES_DIR) + "/ui/PagerDemo.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("screenshot ([\\w-]+\\.png)"),
                              "screenshot " + dir.string() + "/$1");
}

// A pixel of a PNG as 0xRRGGBB, y from the top.
uint32_t Pixel(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return 0xFFFFFFFFu;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    SDL_FreeSurface(s);
    return rgb;
}

class PagerDemoTest : public support::ServicesTest {
  protected:
    PagerDemoTest() {
        engine::Screen::SetResolution(720, 1280);
        engine::SortingLayer::Reset();
        Engine().System<engine::RenderSystem>();
        PagerDemo::Register();
    }
    ~PagerDemoTest() override { engine::Screen::SetResolution(1080, 1920); }

    support::TempDir shots{"floe-pagerdemo"};
};

TEST_F(PagerDemoTest, TheScriptPagesTheGridAndMovesTheCardsOn) {
    auto script = engine::InputScript::Parse(DemoScript(shots.Path()), "PagerDemo.txt");
    ASSERT_TRUE(script);
    testing::internal::CaptureStdout();
    Engine().LoadScene(PagerDemo::kSceneName);
    script->Play();
    for (int i = 0; i < 3600 && engine::InputScript::Playing(); ++i) Frames(1);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Engine().System<engine::InputSystem>().FinishScript());

    std::vector<std::string> grid, cards;
    std::smatch m;
    const std::regex line(R"re(\{"frame":\d+,"widget":"(\w+)","index":(\d+)\})re");
    for (auto it = out.cbegin(); std::regex_search(it, out.cend(), m, line); it = m.suffix().first)
        (m[1] == "grid" ? grid : cards).push_back(m[2]);
    EXPECT_EQ(grid, (std::vector<std::string>{"1", "2"})) << out;
    ASSERT_FALSE(cards.empty()) << out;
    EXPECT_EQ(cards.front(), "0") << "the first rest, at start";
    EXPECT_EQ(cards.back(), "1") << "moved on once, then dragged back short of the rate";

    auto at = [&](const char* png, int x, int y) { return Pixel(shots.Path() / png, x, y); };
    // Dots at x 332, 376, 420, 556 px from the top: the current one is white.
    EXPECT_EQ(at("pager-start.png", 332, 556), 0xFFFFFFu);
    EXPECT_EQ(at("pager-page2.png", 376, 556), 0xFFFFFFu);
    EXPECT_EQ(at("pager-page3.png", 420, 556), 0xFFFFFFu);
    EXPECT_NE(at("pager-page3.png", 332, 556), 0xFFFFFFu);
    // Just right of button 18 (page 3, top row, second column): its shadow, gone while it is held.
    const uint32_t shadow = at("pager-page3.png", 342, 260), held = at("pager-held.png", 342, 260);
    EXPECT_LT(shadow & 0xFF, held & 0xFF) << std::hex << shadow << " " << held;
    EXPECT_EQ(held, at("pager-held.png", 360, 260)) << "the grid's background";
    // The second card (orange) rests in the lower half.
    EXPECT_GT((at("cards-next.png", 150, 800) >> 16) & 0xFF, 0xF0u);
    EXPECT_EQ(at("cards-next.png", 150, 800), at("cards-back.png", 150, 800));
}

}  // namespace
