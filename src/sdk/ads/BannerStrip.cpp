/*
 * Builds the banner as a small object tree: a root that outlives scene changes, an overlay canvas,
 * and a coloured bar that carries the button, an "Ad" tag and a label. Make returns the tree
 * switched off; SetVisible then turns the root, and with it everything below, on and off until
 * Remove destroys it. A click travels from the bar's button to the callback stored in the
 * component.
 */
#include "sdk/ads/BannerStrip.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

int BannerStrip::HeightInPixels(AdSize size) {
    return size.HeightInPixels(engine::Screen::dpi(), engine::Screen::width(), engine::Screen::height());
}

engine::Ref<BannerStrip> BannerStrip::Make(const std::string& unit, AdSize size, AdPosition position,
                                           std::function<void()> onClick) {
    // Callers must be ready for an empty result here and check the handle before using it.
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("AdBanner: no engine runs, the banner is not shown");
        return nullptr;
    }
    auto root = engine::GameObject::Create(kName);
    engine::Engine::Get().DontDestroyOnLoad(root.get());
    auto* strip = root->AddComponent<BannerStrip>();
    strip->onClick_ = std::move(onClick);

    // No scaler: canvas units are the screen's pixels, so the strip is the banner's height.
    auto canvasObject = engine::GameObject::Create("Canvas", &root->transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;

    // Measured once, when the strip is made; the tag and the texts below are all sized from it.
    const float height = static_cast<float>(HeightInPixels(size));
    const bool bottom = position == AdPosition::Bottom;
    auto bar = engine::GameObject::Create("Strip", &canvasObject->transform());
    auto* rect = bar->AddComponent<engine::RectTransform>();
    // Both anchors sit on the same screen edge vertically and span it horizontally. So sizeDelta's
    // 0 means full width and its height is the bar's real height, while the pivot on that edge
    // makes the bar grow into the screen.
    rect->anchorMin = {0, bottom ? 0.f : 1.f};
    rect->anchorMax = {1, bottom ? 0.f : 1.f};
    rect->pivot = {0.5f, bottom ? 0.f : 1.f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, height};
    bar->AddComponent<engine::Image>()->SetColor({0.98f, 0.78f, 0.18f, 1});
    // The listener holds a checked handle instead of the raw pointer, so a click after the strip
    // is gone does nothing.
    engine::Ref<BannerStrip> self(strip);
    bar->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (auto* s = self.get_if())
            if (s->onClick_) s->onClick_();
    });

    auto tag = engine::GameObject::Create("Tag", &bar->transform());
    auto* tagRect = tag->AddComponent<engine::RectTransform>();
    tagRect->anchorMin = {0, 0};
    tagRect->anchorMax = {0, 1};
    tagRect->pivot = {0, 0.5f};
    // For a strip 150 px high the tag is 135 px wide and, stretched vertically with 45 px taken
    // off, 105 px high. It starts at 30 px and ends at 165, and the label begins at 195.
    tagRect->sizeDelta = {height * 0.9f, -height * 0.3f};
    tagRect->anchoredPosition = {height * 0.2f, 0};
    auto* tagImage = tag->AddComponent<engine::Image>();
    tagImage->SetColor({0.2f, 0.2f, 0.25f, 1});
    // Tag and texts take no raycasts, so a tap on them lands on the bar with the button.
    tagImage->raycastTarget = false;
    auto tagText = engine::GameObject::Create("Label", &tag->transform());
    tagText->AddComponent<engine::RectTransform>()->Stretch();
    auto* ad = tagText->AddComponent<engine::Text>();
    ad->text = "Ad";
    ad->fontSize = height * 0.4f;
    ad->alignment = engine::TextAnchor::MiddleCenter;
    ad->SetColor(engine::Color::white);
    ad->raycastTarget = false;

    auto label = engine::GameObject::Create("Label", &bar->transform());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->Stretch();
    labelRect->SetOffsetMin({height * 1.3f, 0});  // right of the tag
    labelRect->SetOffsetMax({-height * 0.2f, 0});
    auto* text = label->AddComponent<engine::Text>();
    // The escapes are the UTF-8 bytes of a middle dot. The space after them matters, since a hex
    // digit there would be read as part of the escape.
    text->text = "Advertisement \xC2\xB7 " + unit + " \xC2\xB7 tap to visit";
    text->fontSize = height * 0.36f;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetColor({0.15f, 0.12f, 0.05f, 1});
    text->raycastTarget = false;

    root->SetActive(false);
    return self;
}

void BannerStrip::SetVisible(bool visible) {
    gameObject().SetActive(visible);
}

bool BannerStrip::Visible() const {
    return gameObject().activeSelf();
}

void BannerStrip::Remove() {
    // Hidden first, so it is out of sight whenever the destruction takes effect. This component
    // belongs to the destroyed object and must not be used afterwards.
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace sdk
