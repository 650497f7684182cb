/*
 * Fades the screen by changing the alpha of one stretched image frame by frame. TransitionOut and
 * TransitionIn both return the Fade routine, which calls Make for the canvas and image, activates
 * the canvas, and deactivates it when the alpha reaches its end. The canvas and image are held by
 * Ref, so Make can tell when they have gone and build a new pair.
 */
#include "screenfw/FadeTransition.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void FadeTransition::Make() {
    if (_fadeCanvas && _fadeImage) return;
    auto canvasObject = engine::GameObject::Create("[FadeTransition]");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    auto imageObject = engine::GameObject::Create("Image", canvasObject.get());
    auto* rect = imageObject->AddComponent<engine::RectTransform>();
    imageObject->transform().SetLocalScale({1, 1, 1});
    imageObject->transform().SetLocalPosition({0, 0, 0});
    rect->Stretch();
    auto* image = imageObject->AddComponent<engine::Image>();
    // The image covers the screen, so it must not take the pointer input meant for what lies
    // below.
    image->raycastTarget = false;
    image->SetColor(_fadeInColor);
    canvasObject->SetActive(false);
    _fadeCanvas = canvas;
    _fadeImage = image;
}

engine::Canvas* FadeTransition::FadeCanvas() {
    Make();
    return _fadeCanvas.get_if();
}

engine::Image* FadeTransition::FadeImage() {
    Make();
    return _fadeImage.get_if();
}

void FadeTransition::FadeColor(engine::Color color) {
    _fadeColor = color;
    _fadeInColor = {color.r, color.g, color.b, 0};
    _fadeOutColor = {color.r, color.g, color.b, 1};
    if (engine::Image* image = _fadeImage.get_if()) image->SetColor({color.r, color.g, color.b, image->color().a});
}

engine::Routine FadeTransition::TransitionOut(PageHandler*) {
    return Fade(_fadeOutColor, true);
}

engine::Routine FadeTransition::TransitionIn(PageHandler*) {
    // Fade reads only red, green and blue from this colour, so the opaque one serves the way in as
    // well.
    return Fade(_fadeOutColor, false);
}

engine::Routine FadeTransition::Fade(engine::Color colour, bool toOpaque) {
    Make();
    engine::Ref<engine::Canvas> canvas = _fadeCanvas;
    engine::Ref<engine::Image> image = _fadeImage;
    const double start = engine::Time::time();
    const float half = Duration * 0.5f;
    // The alpha must start at the opposite end: after a fade out it is still 1, and a second fade
    // out would otherwise end at its first check.
    image->SetColor({colour.r, colour.g, colour.b, toOpaque ? 0.f : 1.f});
    canvas->gameObject().SetActive(true);
    while (image) {
        float alpha = image->color().a;
        // The end is tested before the next write, so the final alpha stays for one frame before
        // the canvas is hidden.
        if (toOpaque ? alpha >= 1 : alpha <= 0) {
            if (canvas) canvas->gameObject().SetActive(false);
            co_return;
        }
        // No duration: the fade is done at once (a zero divisor would stall it for ever).
        float t = half > 0 ? std::clamp(static_cast<float>((engine::Time::time() - start) / half), 0.f, 1.f) : 1.f;
        // Read anew each frame, so a colour set during the fade is kept. With Duration 1, 0.25
        // into the fade t is 0.5, and the alpha is 0.5 either way.
        engine::Color c = image->color();
        c.a = toOpaque ? t : 1 - t;
        image->SetColor(c);
        co_await engine::NextFrame();
    }
}
