/*
 * Splits the text into lines, measures them once for a line height of 1, and places them as a
 * block around the transform. Layout() caches the lines, size() scales them to the block, Origin()
 * moves the block by its anchor, and Emit turns each non-empty line into a draw item.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"

namespace engine {

const std::vector<TextMesh::Line>& TextMesh::Layout() const {
    bool available = Font::Available();
    // fontSize is not part of the cache key because the widths are stored for a line height of 1.
    // fontKnown_ forces the first pass, as empty text would otherwise match the empty laidOut_.
    if (laidOut_ == text && fontKnown_ && fontAvailable_ == available) return lines_;
    laidOut_ = text;
    fontKnown_ = true;
    fontAvailable_ = available;
    lines_.clear();
    size_t start = 0;
    // With <= an empty text still gives one empty line, and "a\n" gives two: "a" and an empty one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        float width = Font::MeasureLine(line);
        lines_.push_back({std::move(line), width});
        start = end + 1;
    }
    return lines_;
}

Vector2 TextMesh::size() const {
    const auto& lines = Layout();
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    // The first line takes a full height and later ones add the spacing: three lines at size 0.5
    // and spacing 1.2 give 0.5 * (1 + 2.4) = 1.7.
    float height = lines.empty() ? 0 : fontSize * (1 + lineSpacing * static_cast<float>(lines.size() - 1));
    return {widest * fontSize, height};
}

Vector2 TextMesh::Origin(Vector2 block) const {
    // This relies on TextAnchor being declared in rows of three, upper row first. MiddleRight is
    // 5, so the column is 2 (fx 1) and the row is 1 (fy 0.5).
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f;      // 0 left, 0.5 centre, 1 right
    float fy = 1 - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    return {-fx * block.x, -fy * block.y};
}

Bounds TextMesh::bounds() const {
    Vector2 block = size();
    if (block.x <= 0 || block.y <= 0) return {};
    Vector2 o = Origin(block);
    Placement world = transform().WorldPlacement();
    return Bounds::FromPoints({world.Apply({o.x, o.y, 0}), world.Apply({o.x + block.x, o.y, 0}),
                               world.Apply({o.x + block.x, o.y + block.y, 0}),
                               world.Apply({o.x, o.y + block.y, 0})});
}

void TextMesh::Emit(DrawList& list) const {
    const auto& lines = Layout();
    Vector2 block = size();
    if (block.x <= 0 || block.y <= 0) return;
    Vector2 o = Origin(block);
    Placement world = transform().WorldPlacement();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // An empty line draws nothing but still counts in i, so the lines below it keep their
        // place.
        if (line.text.empty()) continue;
        float w = line.width * fontSize;
        float x = o.x;
        if (alignment == TextAlignment::Center) x += (block.x - w) * 0.5f;
        if (alignment == TextAlignment::Right) x += block.x - w;
        float top = o.y + block.y - fontSize * lineSpacing * static_cast<float>(i);
        float bottom = top - fontSize;
        DrawItem item = MakeItem(DrawKind::Text);
        item.text = line.text;
        item.placeholder = !fontAvailable_;
        item.quad = {world.Apply({x, bottom, 0}), world.Apply({x + w, bottom, 0}),
                     world.Apply({x + w, top, 0}), world.Apply({x, top, 0})};
        // The left edge is measured after placement, so size 0.5 under a vertical scale of 2
        // becomes 1.
        item.fontSize = (item.quad[3] - item.quad[0]).Length();  // the line height after scaling
        list.items.push_back(std::move(item));
    }
}

}  // namespace engine
