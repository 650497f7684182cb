#pragma once
// UI text in DejaVu Sans: "\n" breaks lines; fontSize is the line height in canvas units and
// lines are drawn at that height in screen pixels. Lines wrap at the rect's width (wrap on),
// sit in the rect by one of nine alignments, and with bestFit the largest size from maxSize
// down to minSize that fits the rect is used. Not a raycast target unless asked.
//
// Rich text (on by default): "<size=N>...</size>" draws its part N canvas units high (scaled with
// the text when bestFit picks another size), nested tags the innermost; a line is as high as its
// tallest part and its parts share one baseline. A line with sized parts is not wrapped. Any
// other "<" is text.
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32;
    float lineSpacing = 1;  // line advance in line heights
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;           // at the rect's width
    bool truncate = false;      // lines past the rect's height are dropped
    bool bestFit = false;
    float minSize = 10, maxSize = 40;
    // How much of the text is drawn, counted in UTF-16 units as the typewriter effect counts
    // them; negative draws all. The layout stays that of the whole text, so nothing moves as
    // characters appear.
    int maxVisibleCharacters = -1;
    bool richText = true;

    // The length of `s` in UTF-16 units (a character beyond the basic plane counts two).
    static int Utf16Length(const std::string& s);

    // A part of a line at its own size: scale times the size used.
    struct Run {
        std::string text;
        float scale = 1;
    };
    struct Line {
        std::string text;  // what it shows, tags left out
        float width = 0;   // canvas units at the size used
        float scale = 1;   // its height: the tallest part's scale
        std::vector<Run> runs;
    };
    struct Layout {
        std::vector<Line> lines;
        float size = 0;  // the size used
        float height = 0;
    };
    // The lines as they are drawn in the current rect.
    const Layout& GetLayout() const;

    // The size the text asks for: its widest unwrapped line, and its height wrapped at the
    // rect's width.
    float preferredWidth() const;
    float preferredHeight() const;

    void Emit(DrawList& list) const override;

  private:
    Layout Build(float size, float width, bool fitting) const;
    // The text's lines as parts, tags read when richText is on.
    std::vector<std::vector<Run>> Parse() const;

    // What the layout was made from; a new layout only when any of it changes.
    struct Key {
        std::string text;
        float fontSize = 0, lineSpacing = 0, width = 0, height = 0, minSize = 0, maxSize = 0;
        bool wrap = false, bestFit = false, truncate = false, font = false, rich = false, valid = false;
        bool operator==(const Key&) const = default;
    };
    mutable Layout layout_;
    mutable Key key_;
};

}  // namespace engine
