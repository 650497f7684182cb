#pragma once
// A page transition that fades the screen to a colour (out) and back (in), each half of Duration,
// on a canvas drawn over everything (overlay, order 1000), made on first use and inactive between
// transitions.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "screenfw/IHandler.h"

class FadeTransition : public IPageTransition {
  public:
    static constexpr int kSortingOrder = 1000;

    explicit FadeTransition(float duration) : Duration(duration) {}

    float Duration;

    engine::Color FadeColor() const { return _fadeColor; }
    // Also the image's colour, keeping its opacity.
    void FadeColor(engine::Color color);

    engine::Routine TransitionIn(PageHandler* page) override;
    engine::Routine TransitionOut(PageHandler* page) override;

    // The fade's canvas and image, made on first use (again if a scene load took them).
    engine::Canvas* FadeCanvas();
    engine::Image* FadeImage();

  private:
    // Runs the opacity to 1 (toOpaque) or to 0 over half the duration, in the colour given.
    engine::Routine Fade(engine::Color start, bool toOpaque);
    void Make();

    engine::Color _fadeColor = engine::Color::black;
    engine::Color _fadeInColor{0, 0, 0, 0};
    engine::Color _fadeOutColor{0, 0, 0, 1};
    engine::Ref<engine::Canvas> _fadeCanvas;
    engine::Ref<engine::Image> _fadeImage;
};
