#include "screens/popups/DailyWheelPopupView.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/DailyWheelPopupHandler.h"
#include "screens/popups/PopupAnimation.h"
#include "screens/popups/PopupViewKit.h"

using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Vector2;

using namespace PopupViewKit;

namespace {

constexpr int kPopupOrder = 20;  // as the other game popups: the manager lifts each new one
constexpr float kCardWidth = 640;
constexpr float kWheelRadius = 250;
constexpr float kWheelY = -10;

// The wheel's art lies over its buttons: it takes no clicks.
Image* Deco(GameObject* o, const std::string& sprite, const char* color = "FFFFFF", bool sliced = false) {
    Image* image = AddImage(o, sprite, color, sliced);
    image->raycastTarget = false;
    return image;
}

// One slot: a wedge with its apex at the centre, and the reward's icon and count upright towards
// the rim. Slot i's middle lies at 90 - 47.5 - 45 i degrees, so the wheel turned by 47.5 + 45 i
// brings it straight up under the pointer.
void MakeSlot(GameObject* wheel, int slot) {
    const float middle = 90.f - DailyWheelPopupHandler::kSlotOffset -
                         DailyWheelPopupHandler::kSlotAngle * static_cast<float>(slot);
    const float turn = middle - 90.f;  // the slot's "up" points out along its middle
    const float halfWidth = kWheelRadius * std::tan(22.5f * 3.14159265f / 180.f);

    GameObject* wedge =
        Node("Wedge" + std::to_string(slot), wheel, {0, 0}, {2 * halfWidth + 2, kWheelRadius});
    auto* rect = wedge->GetComponent<engine::RectTransform>();
    // The triangle's apex is the top of its rect: pinned at the centre and turned to point inwards.
    rect->pivot = {0.5f, 1.f};
    wedge->transform().SetLocalEulerAngles({0, 0, turn + 180.f});
    Deco(wedge, slot % 2 == 0 ? "dailywheel_slot_a" : "dailywheel_slot_b");

    const float rad = middle * 3.14159265f / 180.f;
    const float r = kWheelRadius * 0.64f;
    GameObject* item =
        Node("Slot" + std::to_string(slot), wheel, {r * std::cos(rad), r * std::sin(rad)}, {120, 150});
    item->transform().SetLocalEulerAngles({0, 0, turn});
    Image* icon = Deco(Node("Icon", item, {0, 18}, {88, 88}),
                       DailyWheelPopupHandler::rewardSpriteName[static_cast<size_t>(slot)]);
    icon->preserveAspect = true;
    Label("Count", item, {0, -48}, {120, 40}, DailyWheelPopupHandler::CountText(slot), 32, "3E2723");
}

}  // namespace

DailyWheelPopupHandler* DailyWheelPopupView::Build(engine::Transform& parent) {
    auto popupObject = GameObject::Create(DailyWheelPopupHandler::NAME, &parent);
    GameObject* popup = popupObject.get();
    popup->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = popup->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kPopupOrder;
    auto* h = popup->AddComponent<DailyWheelPopupHandler>();

    auto maskObject = GameObject::Create("Mask", popup);
    maskObject->AddComponent<engine::RectTransform>()->Stretch();
    Image* mask = Deco(maskObject.get(), "", "000000CC");
    mask->raycastTarget = true;  // the map below takes no clicks
    auto rootObject = GameObject::Create("Root", popup);
    rootObject->AddComponent<engine::RectTransform>()->Stretch();
    GameObject* root = rootObject.get();

    const Vector2 cardSize{kCardWidth, 900};
    GameObject* card = Node("Card", root, {0, 0}, cardSize);
    Image* bg = Deco(card, "popup_card", "1A237E", true);
    bg->raycastTarget = true;
    Deco(Node("Ribbon", card, {0, cardSize.y * 0.5f - 10}, {kCardWidth * 0.8f, 110}), "popup_ribbon");
    Label("Title", card, {0, cardSize.y * 0.5f - 6}, {kCardWidth * 0.75f, 90}, "DAILY SPIN", 52, "FFFFFF");
    Label("Hint", card, {0, 335}, {560, 40}, "One free spin every day!", 30, "FFE082");

    // The rim and the lamps around it stand still; the wheel turns inside.
    GameObject* rim = Node("Rim", card, {0, kWheelY}, {2 * kWheelRadius + 60, 2 * kWheelRadius + 60});
    Deco(rim, "dailywheel_rim");
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f * 3.14159265f / 180.f;
        const float r = kWheelRadius + 16;
        Deco(Node("Lamp" + std::to_string(i), rim, {r * std::cos(a), r * std::sin(a)}, {16, 16}),
             "dailywheel_lamp");
    }
    GameObject* wheel = Node("Wheel", card, {0, kWheelY}, {2 * kWheelRadius, 2 * kWheelRadius});
    Deco(wheel, "dailywheel_board");
    for (int slot = 0; slot < DailyWheelPopupHandler::kSlotCount; ++slot) MakeSlot(wheel, slot);
    h->transWheel = Ref<GameObject>(wheel);
    Deco(Node("Hub", card, {0, kWheelY}, {96, 96}), "dailywheel_hub");
    Deco(Node("Pointer", card, {0, kWheelY + kWheelRadius + 6}, {64, 76}), "dailywheel_pointer");

    h->btnStop = Ref<GameObject>(MakeButton("Stop", card, {0, -365}, {320, 110}, "STOP!", "43A047",
                                            Call(h, &DailyWheelPopupHandler::OnClickStop)));
    h->closeBtn = Ref<GameObject>(MakeButton("Close", card, {290, 410}, {84, 84}, "X", "E53935",
                                             Call(h, &DailyWheelPopupHandler::OnClickClose)));

    // The reward, over the wheel once it has stopped.
    GameObject* reward = Node("Reward", card, {0, kWheelY}, {420, 360});
    Deco(reward, "popup_card", "FFF8E1", true);
    Label("Text", reward, {0, 130}, {380, 60}, "You won!", 46, "E65100");
    Image* picture = Deco(Node("Image", reward, {0, 0}, {170, 170}), "");
    picture->preserveAspect = true;
    h->rewardImage = Ref<Image>(picture);
    h->rewardCount = Ref<Text>(Label("Count", reward, {0, -125}, {300, 70}, "", 56, "5D4037"));
    reward->SetActive(false);
    h->reward = Ref<GameObject>(reward);

    // Added after its parts so its creation measures the card.
    auto* animation = popup->AddComponent<PopupAnimation>();
    animation->_root = Ref<engine::RectTransform>(root->GetComponent<engine::RectTransform>());
    animation->maskImage = Ref<Image>(mask);
    animation->bg = Ref<Image>(bg);
    return h;
}
