#pragma once
// "DailyWheelPopup": one spin a local day once 20 levels are cleared. The wheel turns idly while
// the popup is open; "Stop" draws a weighted slot, the wheel slows onto it, the slot's reward goes
// into the wallet, the day is stored, the reward shows for 2 s and the popup closes. It takes no
// parameter and closes with no result. The back key closes it only before "Stop" is pressed.
//
// The wheel's art: slot i sits under the pointer (straight above the centre) when the wheel's z
// rotation is 45 * i + 47.5 degrees.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class DailyWheelPopupHandler : public PopupHandler {
  public:
    static constexpr const char* NAME = "DailyWheelPopup";
    static constexpr int kMinClearedLevels = 20;
    static constexpr int kSlotCount = 8;
    static constexpr float kIdleSpeed = 350;  // degrees per second
    static constexpr float kStopSpeed = 200;
    static constexpr float kSlotAngle = 45;
    static constexpr float kSlotOffset = 25 + 22.5f;
    static constexpr float kStopTurns = 5 * 360;
    static constexpr double kRewardSeconds = 2;

    static constexpr std::array<const char*, kSlotCount> itemName = {
        "horizontal",   "hammer", "booster_line", "coin",
        "booster_bomb", "swipe",  "vertical",     "booster_rainbow"};
    static constexpr std::array<int, kSlotCount> itemCount = {1, 1, 1, 50, 1, 1, 1, 1};
    static constexpr std::array<int, kSlotCount> weight = {1, 3, 5, 6, 5, 3, 1, 3};
    static constexpr std::array<const char*, kSlotCount> rewardSpriteName = {
        "obj_skateboard_spin", "obj_hammer_spin",     "img_line_ready",  "img_coin_s",
        "img_bomb_ready",      "obj_magicglove_spin", "obj_rocket_spin", "img_rainbow_ready"};

    engine::Ref<engine::GameObject> transWheel;  // turned about z
    engine::Ref<engine::GameObject> btnStop;
    engine::Ref<engine::GameObject> closeBtn;
    engine::Ref<engine::GameObject> reward;  // the reward view
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardCount;  // "x1", "50"

    // At least 20 cleared levels, and no spin stored under "DAILY_REWARD_KEY" on today's local date
    // or later. A stored text that does not read as a date counts as none, with a warning.
    static bool CanShowPopup();

    // The slot of a draw r in [0, 1]: r * 27 rounded (halves to even), then the first slot whose
    // running weight reaches it.
    static int ItemIndexFor(float r);
    // The wheel's z rotation at the end of a stop onto the slot: five turns and the slot's angle.
    static float StopAngle(int itemIndex);

    // What the slot gives, as its view shows it: "x1", "50".
    static std::string CountText(int itemIndex);

    // A slot drawn from the engine's uniform source.
    int GetRandomItem();
    // The stop: buttons hidden, the wheel from 0 onto the slot, then the reward.
    void Wheel(int itemIndex);
    engine::Routine CoGetReward(int itemIndex);

    void OnWillEnter(const engine::Value& param) override;
    void OnDidLeave() override;
    void OnEscape() override;

    void OnClickStop();
    void OnClickClose();

    std::string TypeName() const override { return "DailyWheelPopupHandler"; }

  private:
    void Init();
    void ResetWheel();
};
