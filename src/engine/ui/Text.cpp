#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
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

// Greedy word wrap at `width` (line height 1 units); a word longer than the width stands alone.
void Wrap(const std::string& line, float width, std::vector<Text::Line>& out, float size) {
    if (width <= 0 || Font::MeasureLine(line) * size <= width) {
        out.push_back({line, Font::MeasureLine(line) * size});
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        size_t space = line.find(' ', i);
        if (space == std::string::npos) space = line.size();
        std::string word = line.substr(i, space - i);
        std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && Font::MeasureLine(candidate) * size > width) {
            out.push_back({current, Font::MeasureLine(current) * size});
            current = word;
        } else {
            current = std::move(candidate);
        }
        i = space + 1;
    }
    out.push_back({current, Font::MeasureLine(current) * size});
}

}  // namespace

Text::Layout Text::Build(float size, float width, bool fitting) const {
    Layout l;
    l.size = size;
    for (const std::string& line : SplitLines(text)) {
        if (wrap && fitting)
            Wrap(line, width, l.lines, size);
        else
            l.lines.push_back({line, Font::MeasureLine(line) * size});
    }
    size_t n = l.lines.size();
    l.height = n ? size * (1 + lineSpacing * static_cast<float>(n - 1)) : 0;
    return l;
}

const Text::Layout& Text::GetLayout() const {
    Rect r = rectTransform().rect();
    bool font = Font::Available();
    if (key_.valid && key_.text == text && key_.fontSize == fontSize && key_.lineSpacing == lineSpacing &&
        key_.width == r.width && key_.height == r.height && key_.minSize == minSize && key_.maxSize == maxSize &&
        key_.wrap == wrap && key_.bestFit == bestFit && key_.truncate == truncate && key_.font == font)
        return layout_;
    key_ = {text, fontSize, lineSpacing, r.width, r.height, minSize, maxSize, wrap, bestFit, truncate, font, true};
    if (!bestFit) {
        layout_ = Build(fontSize, r.width, true);
    } else {
        // The largest whole size that fits, searched by halves.
        int lo = static_cast<int>(std::ceil(std::max(1.f, minSize)));
        int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
        auto fits = [&](const Layout& l) {
            if (l.height > r.height + 1e-3f) return false;
            for (const auto& line : l.lines)
                if (line.width > r.width + 1e-3f) return false;
            return true;
        };
        Layout best = Build(static_cast<float>(lo), r.width, true);
        while (lo < hi) {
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
            layout_.lines.pop_back();
            size_t n = layout_.lines.size();
            layout_.height = n ? layout_.size * (1 + lineSpacing * static_cast<float>(n - 1)) : 0;
        }
    return layout_;
}

float Text::preferredWidth() const {
    float widest = 0;
    for (const std::string& line : SplitLines(text)) widest = std::max(widest, Font::MeasureLine(line));
    return widest * fontSize;
}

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
        if (cost > units) {
            units = 0;
            break;
        }
        units -= cost;
        at = std::min(s.size(), at + n);
    }
    return s.substr(0, at);
}

}  // namespace

int Text::Utf16Length(const std::string& s) {
    int units = 0;
    for (size_t at = 0; at < s.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(s[at]));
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
    int a = static_cast<int>(alignment);
    float fx = static_cast<float>(a % 3) * 0.5f;      // 0 left, 0.5 centre, 1 right
    float fy = 1 - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    float blockTop = r.y + r.height - (r.height - l.height) * (1 - fy);
    Placement world = transform().WorldPlacement();
    bool available = Font::Available();
    // Line breaks are not characters of the drawn lines; the limit counts what the lines show.
    int visible = maxVisibleCharacters < 0 ? std::numeric_limits<int>::max() : maxVisibleCharacters;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Line& line = l.lines[i];
        if (line.text.empty()) continue;
        if (visible <= 0) break;
        float x = r.x + (r.width - line.width) * fx;
        std::string shown = line.text;
        float shownWidth = line.width;
        if (visible < Utf16Length(line.text)) {
            shown = TakeUnits(line.text, visible);
            shownWidth = Font::MeasureLine(shown) * l.size;
        } else {
            visible -= Utf16Length(line.text);
        }
        if (shown.empty()) break;
        float top = blockTop - l.size * lineSpacing * static_cast<float>(i);
        float bottom = top - l.size;
        DrawItem item = MakeUiItem(DrawKind::Text, ctx);
        item.text = shown;
        item.placeholder = !available;
        item.quad = {world.Apply({x, bottom, 0}), world.Apply({x + shownWidth, bottom, 0}),
                     world.Apply({x + shownWidth, top, 0}), world.Apply({x, top, 0})};
        item.fontSize = (item.quad[3] - item.quad[0]).Length();
        list.items.push_back(std::move(item));
    }
}

}  // namespace engine
