/*
 * Builds one label at a time on the fixture's canvas and checks it at two levels: the layout a
 * Text computes on request (lines, widths, heights, chosen size) and the text items that reach the
 * draw list after a frame. One world unit is 100 canvas units, so drawn positions and sizes are
 * scaled by 100 before they are compared. Several tests change fields of a live label and ask
 * again, so GetLayout and Draw have to follow the new values without an explicit refresh.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/UiFixture.h"

namespace {

// The rect is centred on the canvas, so its edges lie at plus and minus half of `size`.
// Expectations below that multiply by 20 depend on the default font size here.
engine::Text* MakeText(floe_test::UiFixture& f, const std::string& text, engine::Vector2 size, float fontSize = 20) {
    auto* rt = f.Rect("label", {0, 0}, size);
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

TEST(Text, WrapsWordsAtTheRectsWidthAndKeepsLineBreaks) {
    floe_test::UiFixture f;
    // MeasureLine gives the width at size 1; times 20 it is the width at the label's font size.
    float pair = engine::Font::MeasureLine("aaa bbb") * 20;
    // One unit of slack lets two words fit but not three, so the first paragraph breaks after
    // "bbb" and the line break starts the third line.
    engine::Text* t = MakeText(f, "aaa bbb ccc ddd\neee", {pair + 1, 200});
    const auto& layout = t->GetLayout();
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "aaa bbb");
    EXPECT_EQ(layout.lines[1].text, "ccc ddd");
    EXPECT_EQ(layout.lines[2].text, "eee");
    EXPECT_NEAR(t->preferredHeight(), 60, 1e-3);
    // The preferred width ignores wrapping: it is that of the longest line as written, all four
    // words, though the rect holds only two.
    EXPECT_NEAR(t->preferredWidth(), engine::Font::MeasureLine("aaa bbb ccc ddd") * 20, 1e-3);

    t->wrap = false;
    EXPECT_EQ(t->GetLayout().lines.size(), 2u);
}

TEST(Text, BestFitTakesTheLargestSizeThatFits) {
    floe_test::UiFixture f;
    engine::Text* t = MakeText(f, "Hello", {200, 50});
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 100;
    float unit = engine::Font::MeasureLine("Hello");
    // One line in a height of 50 allows size 50 at most; the width allows 200 / unit, rounded down
    // to a whole size. The tighter of the two wins.
    float expected = std::min(50.f, std::floor(200 / unit));
    EXPECT_FLOAT_EQ(t->GetLayout().size, expected);

    t->text = "Hello\nHello";  // two lines in 50: at most 25 each
    EXPECT_LE(t->GetLayout().size, 25);
    // The lower bound keeps the search from stopping more than one size short of 25.
    EXPECT_GE(t->GetLayout().size, 24);

    t->text = std::string(200, 'W');  // nothing fits: the smallest size
    EXPECT_FLOAT_EQ(t->GetLayout().size, 10);
}

TEST(Text, NineAlignmentsPlaceTheLineInTheRect) {
    struct Case {
        engine::TextAnchor anchor;
        // The lower left corner of the line's quad, measured from the rect's centre.
        float left, bottom;  // canvas units, rect 200x100 centred
    };
    floe_test::UiFixture f;
    engine::Text* t = MakeText(f, "Hi", {200, 100});
    float w = engine::Font::MeasureLine("Hi") * 20;
    using A = engine::TextAnchor;
    // The rect runs from -100 to 100 across and -50 to 50 upwards, and the line is w by 20. Upper
    // therefore puts the foot at 50 - 20 = 30, Middle at -10 and Lower at -50; Right puts the left
    // edge at 100 - w.
    const Case cases[] = {{A::UpperLeft, -100, 30}, {A::MiddleCenter, -w / 2, -10}, {A::LowerRight, 100 - w, -50},
                          {A::UpperRight, 100 - w, 30}, {A::MiddleLeft, -100, -10}};
    for (const Case& c : cases) {
        t->alignment = c.anchor;
        // Looked up again in every round, because Draw runs a frame and the item belongs to that
        // frame's list.
        const engine::DrawItem* item = f.Draw().Find("label");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->kind, engine::DrawKind::Text);
        EXPECT_NEAR(item->quad[0].x * 100, c.left, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(item->quad[0].y * 100, c.bottom, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(item->fontSize, 0.2f, 1e-5);  // 20 canvas units of line height
    }
}

TEST(Text, IsNotARaycastTargetByDefault) {
    // Attached to no object, so this reads the plain default of the field.
    engine::Text t;
    EXPECT_FALSE(t.raycastTarget);
}

}  // namespace

namespace {

// Gives one string per text item, in draw order. A line with nothing visible adds no entry, not an
// empty string.
std::vector<std::string> DrawnLines(floe_test::UiFixture& f) {
    std::vector<std::string> lines;
    for (const engine::DrawItem& item : f.Draw().items)
        if (item.kind == engine::DrawKind::Text) lines.push_back(item.text);
    return lines;
}

TEST(Text, TheVisibleLimitCountsUtf16UnitsAcrossLines) {
    floe_test::UiFixture f;
    // "é" is one unit, the emoji two.
    engine::Text* t = MakeText(f, "ab\xC3\xA9\n\xF0\x9F\x98\x80z", {400, 200});
    // Taken while no limit has been set, to compare with the layout after the loop.
    const float fullWidth = t->GetLayout().lines[0].width;
    using Lines = std::vector<std::string>;
    // -1 means no limit, and a limit past the end shows everything. The line break costs nothing:
    // "abé" uses three units and the emoji two, so 5 shows the whole emoji. Were the break
    // counted, 5 would reach only half of it.
    const std::pair<int, Lines> cases[] = {
        {-1, {"ab\xC3\xA9", "\xF0\x9F\x98\x80z"}},
        {0, {}},
        {2, {"ab"}},
        {3, {"ab\xC3\xA9"}},
        {4, {"ab\xC3\xA9"}},  // half of the emoji shows nothing of it
        {5, {"ab\xC3\xA9", "\xF0\x9F\x98\x80"}},
        {9, {"ab\xC3\xA9", "\xF0\x9F\x98\x80z"}},
    };
    for (const auto& [limit, lines] : cases) {
        t->maxVisibleCharacters = limit;
        EXPECT_EQ(DrawnLines(f), lines) << limit;
    }
    EXPECT_EQ(t->GetLayout().lines[0].width, fullWidth);  // the layout is the whole text's
}

}  // namespace

namespace {

// One text item of the draw list. A line of mixed sizes gives several of these, one per run of
// equal size.
struct Drawn {
    std::string text;
    float size, left, right, bottom;  // canvas units
};

// Corner 0 of the quad is the lower left and corner 1 the lower right, so the two give the part's
// horizontal span and its foot.
std::vector<Drawn> DrawnParts(floe_test::UiFixture& f) {
    std::vector<Drawn> parts;
    for (const engine::DrawItem& item : f.Draw().items)
        if (item.kind == engine::DrawKind::Text)
            parts.push_back({item.text, item.fontSize * 100, item.quad[0].x * 100, item.quad[1].x * 100,
                             item.quad[0].y * 100});
    return parts;
}

TEST(TextRich, ASizedLineIsAsTallAsItsPartAndSitsUnderTheLineAbove) {
    floe_test::UiFixture f;
    engine::Text* t = MakeText(f, "Next life in:\n<size=55>07:05</size>", {400, 200});
    const auto& layout = t->GetLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].text, "07:05");
    EXPECT_NEAR(layout.height, 20 + 55, 1e-3);
    const auto parts = DrawnParts(f);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].text, "Next life in:");
    EXPECT_NEAR(parts[0].size, 20, 1e-3);
    EXPECT_EQ(parts[1].text, "07:05");
    EXPECT_NEAR(parts[1].size, 55, 1e-3);
    EXPECT_NEAR(parts[0].bottom, 100 - 20, 1e-3);  // upper left in a rect 200 high, centred
    EXPECT_NEAR(parts[1].bottom, 100 - 20 - 55, 1e-3);

    t->bestFit = true;  // the sized part scales with the size picked
    // Equal bounds pin the size to 10. The tag's 55 was meant beside a font size of 20, so it
    // becomes 55 * 10 / 20 = 27.5.
    t->minSize = 10;
    t->maxSize = 10;
    EXPECT_NEAR(DrawnParts(f)[1].size, 27.5f, 1e-3);
}

TEST(TextRich, PartsOfOneLineShareItsFootAndFollowOneAnother) {
    floe_test::UiFixture f;
    // Sizes nest: a closing tag goes back to the size around it, so "d" is 30 again and "e" is the
    // label's own 20.
    engine::Text* t = MakeText(f, "a<size=30>b<size=50>c</size>d</size>e", {400, 200});
    const auto parts = DrawnParts(f);
    ASSERT_EQ(parts.size(), 5u);
    const float sizes[] = {20, 30, 50, 30, 20};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(parts[i].size, sizes[i], 1e-3) << parts[i].text;
        EXPECT_NEAR(parts[i].bottom, parts[0].bottom, 1e-3) << parts[i].text;
        if (i) {
            EXPECT_NEAR(parts[i].left, parts[i - 1].right, 1e-3) << parts[i].text;
        }
    }
    // The parts touch, so the line's width runs from the first part's left edge to the last one's
    // right edge.
    EXPECT_NEAR(t->GetLayout().lines[0].width, parts.back().right - parts.front().left, 1e-3);
    EXPECT_NEAR(t->preferredWidth(), t->GetLayout().lines[0].width, 1e-3);
}

TEST(TextRich, WhatIsNotASizeTagIsText) {
    floe_test::UiFixture f;
    engine::Text* t = MakeText(f, "", {400, 200});
    // A bad, missing or negative number, an unfinished tag, a closing tag with no opening one and
    // other tag names are all shown as typed.
    const char* const literal[] = {"<size=x>a", "a</size>", "<b>a</b>", "<size=>a", "<size=-3>a", "<size=5", "1 < 2"};
    for (const char* text : literal) {
        t->text = text;
        EXPECT_EQ(DrawnLines(f), std::vector<std::string>{text});
    }
    t->text = "<size=55>07:05</size>";
    t->richText = false;
    EXPECT_EQ(DrawnLines(f), std::vector<std::string>{"<size=55>07:05</size>"});
    t->richText = true;
    EXPECT_EQ(DrawnLines(f), std::vector<std::string>{"07:05"});
}

TEST(TextRich, TheVisibleLimitLeavesTheTagsOut) {
    floe_test::UiFixture f;
    engine::Text* t = MakeText(f, "ab<size=40>cd</size>", {400, 200});
    // "a", "b" and "c" use up the three units, so the limit falls inside the sized part and cuts
    // it there.
    t->maxVisibleCharacters = 3;
    EXPECT_EQ(DrawnLines(f), (std::vector<std::string>{"ab", "c"}));
}

}  // namespace
