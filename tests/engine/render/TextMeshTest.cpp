/*
 * Checks text drawing from the component to the pixels. A TextMesh becomes one draw item per line,
 * which the tests inspect for position, colour and size; some then pass the list to an offscreen
 * backend and count pixels. With a font size of 1 a line is one world unit high, and the camera
 * shows 40 pixels per unit with y = 5 at the top row, so world and pixel positions convert by
 * hand. A missing font still yields items, drawn as boxes.
 */
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SdlRenderBackend.h"

using engine::Color;
using engine::DrawItem;
using engine::TextAlignment;
using engine::TextAnchor;
using floe_test::RenderFixture;

namespace {

engine::TextMesh* AddText(const std::string& name, const std::string& text, engine::Vector3 at) {
    auto go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = text;
    t->fontSize = 1;
    return t;
}

// Pixels in a rectangle that differ from the background.
int Inked(const engine::SdlRenderBackend& backend, int x0, int y0, int x1, int y1, uint32_t background) {
    // The right and bottom edges are left out, so rectangles that share an edge count no pixel
    // twice.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += backend.PixelAt(x, y) != background;
    return n;
}

TEST(TextMesh, DrawsItsTextInItsColour) {
    RenderFixture f;
    auto* t = AddText("score", "1250", {0, 0, 0});
    t->SetColor(Color::yellow);
    t->sortingOrder = 3;
    const auto& list = f.Draw();
    const DrawItem* item = list.Find("score");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, engine::DrawKind::Text);
    EXPECT_EQ(item->text, "1250");
    EXPECT_FALSE(item->placeholder);
    EXPECT_EQ(item->color, Color::yellow);
    EXPECT_EQ(item->sortingOrder, 3);
    EXPECT_FLOAT_EQ(item->fontSize, 1);
    EXPECT_GT(item->quad[1].x - item->quad[0].x, 1.f);  // four digits are wider than one line height

    auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
    backend->Draw(list);
    // The line spans y -0.5..0.5: pixels 180..220.
    int inked = Inked(*backend, 0, 180, 200, 220, 0xFF000000);
    // Counts are lower bounds, because the exact number depends on the glyph shapes.
    EXPECT_GT(inked, 100);
    int yellow = 0;
    for (int y = 180; y < 220; ++y)
        for (int x = 0; x < 200; ++x) yellow += backend->PixelAt(x, y) == Color::yellow.ToArgb32();
    // Smoothed glyph edges mix with the background, so fewer pixels have the exact colour than are
    // inked.
    EXPECT_GT(yellow, 20);
    // Nothing may be drawn above the line; the ten rows up to 180 are left as a margin.
    EXPECT_EQ(Inked(*backend, 0, 0, 200, 170, 0xFF000000), 0);
}

TEST(TextMesh, AnchorPlacesTheBlockAndAlignmentTheLines) {
    RenderFixture f;
    auto* t = AddText("label", "wide line\nab", {0, 0, 0});
    t->lineSpacing = 1.25f;
    struct Case {
        TextAnchor anchor;
        float left, top;  // of the block, in units of its width and height
    };
    engine::Vector2 size = t->size();
    // The first line adds 1 and the second one spacing of 1.25.
    EXPECT_FLOAT_EQ(size.y, 2.25f);
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, -0.5f, 0.5f},
                   Case{TextAnchor::LowerRight, -1, 1}, Case{TextAnchor::UpperCenter, -0.5f, 0}}) {
        // The anchor names the point of the block that sits on the object. For MiddleCenter the
        // left edge is half a width to the left and the top is 0.5 * 2.25 = 1.125 up.
        t->anchor = c.anchor;
        engine::Bounds b = t->bounds();
        EXPECT_NEAR(b.min().x, c.left * size.x, 1e-4) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.max().y, c.top * size.y, 1e-4) << static_cast<int>(c.anchor);
    }
    t->anchor = TextAnchor::UpperLeft;
    // The edge value picks the side on which the two lines must meet: 0 compares their left ends,
    // 1 their right ends.
    for (auto [alignment, edge] : {std::pair{TextAlignment::Left, 0}, {TextAlignment::Right, 1}}) {
        t->alignment = alignment;
        auto lines = f.Draw().FindAll("label");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1]->text, "ab");
        EXPECT_NEAR(lines[1]->quad[3].y, -1.25f, 1e-4);  // second line's top
        float first = edge ? lines[0]->quad[1].x : lines[0]->quad[0].x;
        float second = edge ? lines[1]->quad[1].x : lines[1]->quad[0].x;
        EXPECT_NEAR(first, second, 1e-4);
    }
}

TEST(TextMesh, MissingFontIsLoggedOnceAndDrawsBoxes) {
    // Puts the default font back even when the test stops early. It is declared before the
    // fixture, so it is destroyed after it, and later tests find the normal font.
    struct FontPath {
        ~FontPath() { engine::Font::SetPath(engine::Font::kDefaultPath); }
    } restore;
    engine::Font::SetPath("/nonexistent/font.ttf");
    RenderFixture f;
    AddText("a", "12", {0, 2, 0});
    AddText("b", "345", {0, -2, 0});
    f.Draw();
    // The second draw is there for the log check: two texts over two frames must still give one
    // error.
    const auto& list = f.Draw();
    EXPECT_TRUE(list.Find("a")->placeholder);
    EXPECT_NEAR(list.Find("b")->quad[1].x - list.Find("b")->quad[0].x, 1.8f, 1e-4);  // 0.6 per character
    EXPECT_EQ(f.t.log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(f.t.log.ContainsSubstring("Font not found: /nonexistent/font.ttf"));
    auto backend = engine::SdlRenderBackend::CreateOffscreen(RenderFixture::kWidth, RenderFixture::kHeight);
    backend->Draw(list);
    // The rows follow from (5 - 2.5) * 40 = 100 and (5 - 1.5) * 40 = 140.
    EXPECT_GT(Inked(*backend, 0, 100, 200, 140, 0xFF000000), 100);  // "12" at y 1.5..2.5
}

}  // namespace
