/*
 * Turns a string with optional size tags into placed lines and emits a draw item per visible run.
 * Parse splits the string into lines of runs, whose scales are relative to fontSize; Build
 * measures them at a given size, wraps plain lines and adds up the height. GetLayout chooses the
 * size, drops overflowing lines if truncate is set, and caches the result with the inputs it came
 * from. Emit places that result in the rect, so an unchanged text is not parsed and wrapped again
 * for drawing.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end position so that "a\n" gives "a" and an empty line, and an empty
    // text gives one empty line. After the last line start is past the size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// A line of one part at the text's own size.
Text::Line PlainLine(const std::string& text, float size) {
    Text::Line line{text, Font::MeasureLine(text) * size, 1, {}};
    // An empty line gets no run to draw but keeps scale 1, so it still takes up its height.
    if (!text.empty()) line.runs.push_back({text, 1});
    return line;
}

// Greedy word wrap at `width` (line height 1 units); a word longer than the width stands alone.
void Wrap(const std::string& line, float width, std::vector<Text::Line>& out, float size) {
    // A width of zero or less means no wrapping, not a break at each word.
    if (width <= 0 || Font::MeasureLine(line) * size <= width) {
        out.push_back(PlainLine(line, size));
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t space = line.find(' ', i);
        if (space == std::string::npos) space = line.size();
        std::string word = line.substr(i, space - i);
        std::string candidate = current.empty() ? word : current + " " + word;
        // The joined text is measured as a whole, space included. The test for an empty current
        // stops an overlong first word from pushing out a blank line before it.
        if (!current.empty() && Font::MeasureLine(candidate) * size > width) {
            out.push_back(PlainLine(current, size));
            current = word;
        } else {
            current = std::move(candidate);
        }
        // Steps over one space. A second space in a row yields an empty word, which keeps that
        // space inside a line, while spaces at the start of a line being broken are lost.
        i = space + 1;
    }
    out.push_back(PlainLine(current, size));
}

}  // namespace

namespace {

// The parts of one line written at `scale`, as runs; an empty part adds none.
void AddRun(std::vector<Text::Run>& runs, std::string text, float scale) {
    if (text.empty()) return;
    // Joining neighbours of equal scale keeps a line whose tags change nothing as a single run,
    // which Build needs to see it as plain and wrap it.
    if (!runs.empty() && runs.back().scale == scale)
        runs.back().text += text;
    else
        runs.push_back({std::move(text), scale});
}

// "<size=N>" at `at`: N (a positive number) and the tag's length.
std::optional<std::pair<float, size_t>> SizeTag(const std::string& text, size_t at) {
    static constexpr std::string_view kOpen = "<size=";
    if (text.compare(at, kOpen.size(), kOpen) != 0) return std::nullopt;
    const size_t close = text.find('>', at + kOpen.size());
    if (close == std::string::npos) return std::nullopt;
    const std::string number = text.substr(at + kOpen.size(), close - at - kOpen.size());
    // Checked before strtof, which would also accept signs, exponents, hex and "inf". A string
    // such as "1.2.3" passes here but fails below, because strtof stops before its end. A refused
    // tag stays in the text as written.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
    // For "<size=30>" at 0 the closing bracket is at 8, giving 30 and a length of 9.
    return std::pair{value, close + 1 - at};
}

float LinesHeight(const std::vector<Text::Line>& lines, float size, float spacing) {
    if (lines.empty()) return 0;
    float height = 0;
    // Spacing applies between lines, so the last one counts at its bare height: three lines of
    // size 20 with spacing 1.5 make 30 + 30 + 20 = 80.
    for (size_t i = 0; i + 1 < lines.size(); ++i) height += size * lines[i].scale * spacing;
    return height + size * lines.back().scale;
}

}  // namespace

// Open sizes form a stack that starts empty on each line, so tags nest but do not reach past a
// line break. With fontSize 20, "a<size=30>b</size>" gives "a" at scale 1 and "b" at 1.5.
std::vector<std::vector<Text::Run>> Text::Parse() const {
    std::vector<std::vector<Run>> lines;
    for (std::string& line : SplitLines(text)) {
        std::vector<Run> runs;
        if (!richText || line.find('<') == std::string::npos) {
            AddRun(runs, std::move(line), 1);
            lines.push_back(std::move(runs));
            continue;
        }
        // Sizes in canvas units relative to fontSize, so bestFit scales them with the text.
        std::vector<float> sizes;
        const float base = fontSize > 0 ? fontSize : 1;
        std::string part;
        auto scale = [&] { return sizes.empty() ? 1.f : sizes.back() / base; };
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '<') {
                if (auto tag = SizeTag(line, i)) {
                    // The text gathered so far belongs to the size before the tag, so it is stored
                    // before the stack changes; the closing tag below follows the same order.
                    AddRun(runs, std::move(part), scale());
                    part.clear();
                    sizes.push_back(tag->first);
                    i += tag->second;
                    continue;
                }
                // A closing tag with no size open falls through and is shown as ordinary text.
                if (!sizes.empty() && line.compare(i, 7, "</size>") == 0) {
                    AddRun(runs, std::move(part), scale());
                    part.clear();
                    sizes.pop_back();
                    i += 7;
                    continue;
                }
            }
            part += line[i++];
        }
        AddRun(runs, std::move(part), scale());
        lines.push_back(std::move(runs));
    }
    return lines;
}

Text::Layout Text::Build(float size, float width, bool fitting) const {
    Layout l;
    l.size = size;
    for (const std::vector<Run>& runs : Parse()) {
        // Wrapping is done for plain lines only; a line with another scale in it stays whole,
        // however wide.
        const bool plain = runs.empty() || (runs.size() == 1 && runs[0].scale == 1);
        if (plain) {
            const std::string line = runs.empty() ? "" : runs[0].text;
            if (wrap && fitting)
                Wrap(line, width, l.lines, size);
            else
                l.lines.push_back(PlainLine(line, size));
            continue;
        }
        Line line;
        // Starts at 0 rather than 1 so that a line made wholly of smaller text gets the smaller
        // height.
        line.scale = 0;
        for (const Run& run : runs) {
            line.text += run.text;
            line.width += Font::MeasureLine(run.text) * size * run.scale;
            line.scale = std::max(line.scale, run.scale);
        }
        line.runs = runs;
        l.lines.push_back(std::move(line));
    }
    l.height = LinesHeight(l.lines, size, lineSpacing);
    return l;
}

// The returned reference is to the cached layout, which a later call may overwrite. A new setting
// that affects the layout must be added both to this comparison and to the key below, or changing
// it would leave the old lines in place. Font availability is part of the key, so the text is laid
// out again when that changes.
const Text::Layout& Text::GetLayout() const {
    Rect r = rectTransform().rect();
    bool font = Font::Available();
    if (key_.valid && key_.text == text && key_.fontSize == fontSize && key_.lineSpacing == lineSpacing &&
        key_.width == r.width && key_.height == r.height && key_.minSize == minSize && key_.maxSize == maxSize &&
        key_.wrap == wrap && key_.bestFit == bestFit && key_.truncate == truncate && key_.font == font &&
        key_.rich == richText)
        return layout_;
    key_ = {text,    fontSize, lineSpacing, r.width, r.height, minSize, maxSize,
            wrap,    bestFit,  truncate,    font,    richText, true};
    if (!bestFit) {
        layout_ = Build(fontSize, r.width, true);
    } else {
        // The largest whole size that fits, searched by halves.
        int lo = static_cast<int>(std::ceil(std::max(1.f, minSize)));
        int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
        auto fits = [&](const Layout& l) {
            // The small tolerance keeps rounding from refusing a size that fits exactly. Widths
            // are checked too, since a long word or an unwrapped line can stick out.
            if (l.height > r.height + 1e-3f) return false;
            for (const auto& line : l.lines)
                if (line.width > r.width + 1e-3f) return false;
            return true;
        };
        // The smallest size is the starting answer without being tested, so it is used even if it
        // does not fit.
        Layout best = Build(static_cast<float>(lo), r.width, true);
        while (lo < hi) {
            // Rounds up so the search moves on: with lo 4 and hi 5, rounding down would give 4
            // again and again. From 10 to 40 with 22 the largest fit, it tries 25, 17, 21, 23 and
            // 22.
            int mid = (lo + hi + 1) / 2;
            Layout l = Build(static_cast<float>(mid), r.width, true);
            if (fits(l)) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid - 1;
            }
        }
        if (best.size != static_cast<float>(lo)) best = Build(static_cast<float>(lo), r.width, true);
        layout_ = std::move(best);
    }
    if (truncate)
        while (!layout_.lines.empty() && layout_.height > r.height + 1e-3f) {
            // Whole lines go from the end, down to none if even the first is too tall. The height
            // is summed anew because the line that is now last no longer counts its spacing.
            layout_.lines.pop_back();
            layout_.height = LinesHeight(layout_.lines, layout_.size, lineSpacing);
        }
    return layout_;
}

// Measured without wrapping and apart from the rect, at fontSize even when bestFit is on.
float Text::preferredWidth() const {
    float widest = 0;
    for (const std::vector<Run>& runs : Parse()) {
        float width = 0;
        for (const Run& run : runs) width += Font::MeasureLine(run.text) * run.scale;
        widest = std::max(widest, width);
    }
    return widest * fontSize;
}

// Wraps at the rect's present width, so that width must be settled first. Neither bestFit nor
// truncate plays a part, and the cached layout is left alone.
float Text::preferredHeight() const {
    Rect r = rectTransform().rect();
    return Build(fontSize, r.width, true).height;
}

namespace {

// The byte length of a UTF-8 sequence from its lead byte; stray bytes count as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The longest prefix of `s` within `units` UTF-16 units; `units` goes down by what was taken.
std::string TakeUnits(const std::string& s, int& units) {
    size_t at = 0;
    while (at < s.size() && units > 0) {
        const size_t n = SequenceLength(static_cast<unsigned char>(s[at]));
        const int cost = n == 4 ? 2 : 1;
        // A four-byte character costs two units and is not split. With 2 units left for "a" and
        // such a character, "a" is taken and the remaining unit is dropped, so nothing after it is
        // shown.
        if (cost > units) {
            units = 0;
            break;
        }
        units -= cost;
        // Keeps a sequence cut off at the end of the string from stepping past it.
        at = std::min(s.size(), at + n);
    }
    return s.substr(0, at);
}

}  // namespace

int Text::Utf16Length(const std::string& s) {
    int units = 0;
    for (size_t at = 0; at < s.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(s[at]));
        // Four-byte sequences are a surrogate pair in UTF-16; shorter ones are one unit, whatever
        // their byte count.
        units += n == 4 ? 2 : 1;
        at += n;
    }
    return units;
}

void Text::Emit(DrawList& list) const {
    const Layout& l = GetLayout();
    if (l.lines.empty() || l.size <= 0) return;
    Context ctx = GatherContext();
    Rect r = rectTransform().rect();
    // The alignment's number is read as three columns by rows: 5 is column 2, row 1, so right and
    // middle.
    int a = static_cast<int>(alignment);
    float fx = static_cast<float>(a % 3) * 0.5f;      // 0 left, 0.5 centre, 1 right
    float fy = 1 - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    // The spare height goes above the block according to fy: with a rect of 100 and a block of 40,
    // the top drops by 0, 30 or 60. For a block taller than the rect the spare is negative, and it
    // overflows on the side away from its alignment, or equally on both when centred.
    float blockTop = r.y + r.height - (r.height - l.height) * (1 - fy);
    Placement world = transform().WorldPlacement();
    bool available = Font::Available();
    // Line breaks are not characters of the drawn lines; the limit counts what the lines show.
    int visible = maxVisibleCharacters < 0 ? std::numeric_limits<int>::max() : maxVisibleCharacters;
    float top = blockTop;
    for (size_t i = 0; i < l.lines.size() && visible > 0; ++i) {
        const Line& line = l.lines[i];
        const float lineTop = top;
        // The step to the next line includes the spacing, the line's own foot below does not: size
        // 20 with spacing 1.5 steps 30 but stands 20 under the line's top.
        top -= l.size * line.scale * lineSpacing;
        // The parts stand on the line's foot, so a taller part rises above the others.
        const float bottom = lineTop - l.size * line.scale;
        // Uses the full line's width, not the visible part's, so a centred or right-aligned line
        // does not shift as maxVisibleCharacters grows.
        float x = r.x + (r.width - line.width) * fx;
        for (const Run& run : line.runs) {
            if (visible <= 0) break;
            const float runSize = l.size * run.scale;
            std::string shown = run.text;
            // Runs share one budget across the lines, so a run that exceeds it is cut and ends the
            // drawing.
            if (visible < Utf16Length(run.text)) {
                shown = TakeUnits(run.text, visible);
                visible = 0;
            } else {
                visible -= Utf16Length(run.text);
            }
            if (shown.empty()) break;
            const float shownWidth = Font::MeasureLine(shown) * runSize;
            DrawItem item = MakeUiItem(DrawKind::Text, ctx);
            item.text = shown;
            item.placeholder = !available;
            item.quad = {world.Apply({x, bottom, 0}), world.Apply({x + shownWidth, bottom, 0}),
                         world.Apply({x + shownWidth, bottom + runSize, 0}), world.Apply({x, bottom + runSize, 0})};
            // Taken from the placed quad's left edge, so the size includes the transform's scale.
            item.fontSize = (item.quad[3] - item.quad[0]).Length();
            list.items.push_back(std::move(item));
            x += shownWidth;
        }
    }
}

}  // namespace engine
