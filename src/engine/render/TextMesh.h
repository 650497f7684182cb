#pragma once
// World-space text: a UTF-8 string ("\n" breaks lines) in DejaVu Sans, its colour and alpha,
// a font size that is the line height in world units, an anchor that says which point of the
// text block sits on the transform, and the alignment of lines within the block. Each line is
// one draw item; without the font the lines are drawn as one box per character.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
  public:
    std::string text;
    float fontSize = 0.5f;  // line height, world units
    float lineSpacing = 1;  // in line heights
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;

    // The laid-out block at scale 1, world units.
    Vector2 size() const;
    Bounds bounds() const override;
    void Emit(DrawList& list) const override;

  private:
    struct Line {
        std::string text;
        float width = 0;  // for a line height of 1
    };
    const std::vector<Line>& Layout() const;
    // Bottom-left of the block relative to the transform, at scale 1.
    Vector2 Origin(Vector2 block) const;

    mutable std::string laidOut_;
    mutable bool fontKnown_ = false;
    mutable bool fontAvailable_ = false;
    mutable std::vector<Line> lines_;
};

}  // namespace engine
