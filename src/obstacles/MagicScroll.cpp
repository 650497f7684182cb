/*
 * Draws one scroll part and keeps its two per-move marks. The subscription to player moves lives
 * from OnEnable to OnDisable, and UpdatePanel accepts either a record or its text before choosing
 * an image and a turn.
 */
#include "obstacles/MagicScroll.h"

#include "board/SLFRelay.h"
#include "engine/render/Sprite.h"
#include "obstacles/MagicScrollPanel.h"

namespace {

// The part image's turn about z, by direction: left 0, down 90, right 180, up 270 degrees.
float Rotation(MagicScrollPanel::DIRECTION dir) {
    // Relies on the numeric order of DIRECTION: DOWN is 1, so it turns by 90.
    return 90.f * static_cast<float>(dir);
}

}  // namespace

void MagicScroll::Init() {
    if (!scroll)
        scroll = engine::Ref<engine::SpriteRenderer>(
            gameObject().GetComponentInChildren<engine::SpriteRenderer>(true));
}

void MagicScroll::OnEnable() {
    Panel::OnEnable();
    moveSubscription = SLFRelay::OnPlayerMove.Subscribe([this] {
        isHit = false;
        isScrolled = false;
    });
}

void MagicScroll::OnDisable() {
    // Assigning an empty subscription drops the old one, so a disabled view no longer reacts to
    // moves.
    moveSubscription = engine::Subscription();
    Panel::OnDisable();
}

void MagicScroll::Reset() {
    Panel::Reset();
    isHit = false;
    isScrolled = false;
}

void MagicScroll::UpdatePanel(const std::any& info) {
    MagicScrollPanel::Info part;
    if (const auto* record = std::any_cast<MagicScrollPanel::Info>(&info))
        part = *record;
    else if (const auto* text = std::any_cast<std::string>(&info))
        part = MagicScrollPanel::Info::Parse(*text);
    else
        return;
    engine::SpriteRenderer* sr = scroll.get_if();
    if (!sr) return;
    // BEGIN keeps the preset 2, since the image order runs opposite to the TYPE order.
    size_t image = 2;
    if (part.type == MagicScrollPanel::TYPE::END)
        image = 0;
    else if (part.type == MagicScrollPanel::TYPE::MIDDLE)
        image = 1;
    sr->SetSprite(engine::Sprites::FindOrPlaceholder(sprites[image]));
    sr->transform().SetLocalEulerAngles({0, 0, Rotation(part.Dir)});
}
