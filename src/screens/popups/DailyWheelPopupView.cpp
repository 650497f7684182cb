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

constexpr float kCardWidth = 640;
constexpr float kWheelRadius = 250;
constexpr float kWheelY = -10;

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
    AddDecor(wedge, slot % 2 == 0 ? "dailywheel_slot_a" : "dailywheel_slot_b");

    const float rad = middle * 3.14159265f / 180.f;
    const float r = kWheelRadius * 0.64f;
    GameObject* item =
        Node("Slot" + std::to_string(slot), wheel, {r * std::cos(rad), r * std::sin(rad)}, {120, 150});
    item->transform().SetLocalEulerAngles({0, 0, turn});
    Image* icon = AddDecor(Node("Icon", item, {0, 18}, {88, 88}),
                           DailyWheelPopupHandler::rewardSpriteName[static_cast<size_t>(slot)]);
    icon->preserveAspect = true;
    Label("Count", item, {0, -48}, {120, 40}, DailyWheelPopupHandler::CountText(slot), 32, "3E2723");
}

}  // namespace

DailyWheelPopupHandler* DailyWheelPopupView::Build(engine::Transform& parent) {
    DailyWheelPopupHandler* h = nullptr;
    const Vector2 cardSize{kCardWidth, 900};
    Shell shell = MakeShell(parent, DailyWheelPopupHandler::NAME, cardSize, "DAILY SPIN", &h, "1A237E");
    GameObject* card = shell.card;
    Label("Hint", card, {0, 335}, {560, 40}, "One free spin every day!", 30, "FFE082");

    // The rim and the lamps around it stand still; the wheel turns inside.
    GameObject* rim = Node("Rim", card, {0, kWheelY}, {2 * kWheelRadius + 60, 2 * kWheelRadius + 60});
    AddDecor(rim, "dailywheel_rim");
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f * 3.14159265f / 180.f;
        const float r = kWheelRadius + 16;
        AddDecor(Node("Lamp" + std::to_string(i), rim, {r * std::cos(a), r * std::sin(a)}, {16, 16}),
                 "dailywheel_lamp");
    }
    GameObject* wheel = Node("Wheel", card, {0, kWheelY}, {2 * kWheelRadius, 2 * kWheelRadius});
    AddDecor(wheel, "dailywheel_board");
    for (int slot = 0; slot < DailyWheelPopupHandler::kSlotCount; ++slot) MakeSlot(wheel, slot);
    h->transWheel = Ref<GameObject>(wheel);
    AddDecor(Node("Hub", card, {0, kWheelY}, {96, 96}), "dailywheel_hub");
    AddDecor(Node("Pointer", card, {0, kWheelY + kWheelRadius + 6}, {64, 76}), "dailywheel_pointer");

    h->btnStop = Ref<GameObject>(MakeButton("Stop", card, {0, -365}, {320, 110}, "STOP!", "43A047",
                                            Call(h, &DailyWheelPopupHandler::OnClickStop)));
    h->closeBtn = Ref<GameObject>(MakeButton("Close", card, {290, 410}, {84, 84}, "X", "E53935",
                                             Call(h, &DailyWheelPopupHandler::OnClickClose)));

    // The reward, over the wheel once it has stopped.
    GameObject* reward = Node("Reward", card, {0, kWheelY}, {420, 360});
    AddDecor(reward, "popup_card", "FFF8E1", true);
    Label("Text", reward, {0, 130}, {380, 60}, "You won!", 46, "E65100");
    Image* picture = AddDecor(Node("Image", reward, {0, 0}, {170, 170}), "");
    picture->preserveAspect = true;
    h->rewardImage = Ref<Image>(picture);
    h->rewardCount = Ref<Text>(Label("Count", reward, {0, -125}, {300, 70}, "", 56, "5D4037"));
    reward->SetActive(false);
    h->reward = Ref<GameObject>(reward);

    return h;
}
