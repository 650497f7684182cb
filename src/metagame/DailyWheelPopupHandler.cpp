/*
 * Runs the daily spin from the idle turn to the payout. The slot is drawn when "Stop" is pressed,
 * and the wheel's motion merely presents that result; when it ends, a routine pays the reward,
 * stores the day and closes the popup after a pause. The two buttons' active flags double as the
 * popup's state: a hidden stop button blocks a second draw and a hidden close button blocks the
 * back key. Init, Wheel and OnDidLeave each kill the wheel's running tween before going on, so the
 * idle turn and the stop do not compete.
 */
#include "metagame/DailyWheelPopupHandler.h"

#include <chrono>
#include <cmath>

#include "engine/core/Culture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/AssetSprites.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/Define.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(active);
}

engine::SpritePtr CachedSprite(const std::string& name) {
    if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
        if (auto sprite = cache->GetSprite(name)) return sprite;
    return engine::Sprites::FindOrPlaceholder(name);
}

engine::SystemTime LocalMidnight(engine::SystemTime local) {
    return std::chrono::floor<std::chrono::days>(local);
}

}  // namespace

// Missing game data counts as no cleared levels, so the popup is not offered.
bool DailyWheelPopupHandler::CanShowPopup() {
    auto root = Root::Data();
    const int cleared = root && root->gameData ? root->gameData->record().TotalClearedLevelCount : 0;
    if (cleared < kMinClearedLevels) return false;
    const std::string stored = engine::Preferences::GetString(Define::DAILY_REWARD_KEY, "");
    if (stored.empty()) return true;
    // An unreadable day (warned by the culture) counts as no spin yet.
    const auto day = engine::Culture::ParseDateTime(stored);
    if (!day) return true;
    const auto today = LocalMidnight(engine::Time::LocalNow());
    // A day stored yesterday gives 1 and allows a spin; today gives 0, and a stored day in the
    // future gives a negative number, so setting the clock back does not open another spin.
    return std::chrono::floor<std::chrono::days>(today - LocalMidnight(*day)).count() > 0;
}

// The running weights are 1, 4, 9, 15, 20, 23, 24, 27. A draw of 0.5 gives 13.5, rounded to 14,
// and the first sum to reach it is 15: slot 3, the 50 coins. A draw of 0 gives slot 0.
int DailyWheelPopupHandler::ItemIndexFor(float r) {
    int total = 0;
    for (int w : weight) total += w;
    // Rounded in the current (to-nearest) mode: halves go to the even integer.
    const auto b = static_cast<int>(std::nearbyint(r * static_cast<float>(total)));
    int sum = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        sum += weight[static_cast<size_t>(i)];
        if (sum >= b) return i;
    }
    return kSlotCount - 1;  // only for a draw above 1
}

// Slot 3 gives 135 + 47.5 + 1800 = 1982.5 degrees, which comes to rest at 182.5. The value is an
// absolute rotation, so the five turns hold only when the wheel starts from 0.
float DailyWheelPopupHandler::StopAngle(int itemIndex) {
    return kSlotAngle * static_cast<float>(itemIndex) + kSlotOffset + kStopTurns;
}

std::string DailyWheelPopupHandler::CountText(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= kSlotCount) return "";
    const int count = itemCount[static_cast<size_t>(itemIndex)];
    return count == 1 ? "x1" : std::to_string(count);
}

int DailyWheelPopupHandler::GetRandomItem() {
    return ItemIndexFor(engine::UniformRandom::Value());
}

void DailyWheelPopupHandler::OnWillEnter(const engine::Value&) {
    Init();
}

void DailyWheelPopupHandler::Init() {
    SetActive(btnStop, true);
    SetActive(closeBtn, true);
    SetActive(reward, false);
    engine::GameObject* wheel = transWheel.get_if();
    if (!wheel) return;
    engine::TweenManager::Kill(wheel->transform());
    // Linear easing keeps the speed even where one loop meets the next; a turn takes about 1.03 s,
    // and the loop runs until something kills it.
    engine::tween::LocalRotate(wheel->transform(), 360, kIdleSpeed, engine::RotateMode::FastBeyond360)
        ->SetSpeedBased()
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1);
}

void DailyWheelPopupHandler::ResetWheel() {
    engine::GameObject* wheel = transWheel.get_if();
    if (!wheel) return;
    // Killed before the angle is set, or the running tween would overwrite the zero on its next
    // step.
    engine::TweenManager::Kill(wheel->transform());
    wheel->transform().SetLocalEulerAngles({0, 0, 0});
}

void DailyWheelPopupHandler::OnClickStop() {
    // The button hides at once; a click queued behind the first draws nothing more.
    if (engine::GameObject* stop = btnStop.get_if(); stop && !stop->activeSelf()) return;
    Wheel(GetRandomItem());
    LSSoundHelper::Play("dailywheel_spin");
}

void DailyWheelPopupHandler::Wheel(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= kSlotCount) {
        Debugger::Assert(false, "DailyWheelPopupHandler.Wheel : slot out of range");
        return;
    }
    // Both buttons go before the wheel moves: from here on the spin can be neither repeated nor
    // backed out of.
    SetActive(btnStop, false);
    SetActive(closeBtn, false);
    ResetWheel();
    engine::GameObject* wheel = transWheel.get_if();
    // Without a wheel view there is no motion to wait for, so the reward is paid at once.
    if (!wheel) {
        StartRoutine(CoGetReward(itemIndex));
        return;
    }
    engine::Ref<DailyWheelPopupHandler> self(this);
    engine::tween::LocalRotate(wheel->transform(), StopAngle(itemIndex), kStopSpeed,
                               engine::RotateMode::FastBeyond360)
        ->SetSpeedBased()
        ->SetEase(engine::Ease::OutCubic)
        ->OnComplete([self, itemIndex] {
            // The popup may be destroyed while the wheel is still turning, hence the check through
            // the Ref.
            if (DailyWheelPopupHandler* p = self.get_if()) p->StartRoutine(p->CoGetReward(itemIndex));
        });
}

// The index must already be in range, as Wheel ensures, because the slot tables are read
// unchecked. Payment and the day's record both come before the wait, so closing the popup during
// those two seconds costs the player nothing.
engine::Routine DailyWheelPopupHandler::CoGetReward(int itemIndex) {
    const auto i = static_cast<size_t>(itemIndex);
    LSSoundHelper::Play("dailywheel_reward");
    Larkspire::Wallet::Gain(itemName[i], itemCount[i], "dailywheel", 0);
    // The reward is made durable before the day is used up: a kill in between loses neither.
    if (!Larkspire::Wallet::Save())
        Debugger::LogWarning("DailyWheelPopupHandler.CoGetReward : the reward could not be saved");
    if (engine::Image* image = rewardImage.get_if()) image->SetSprite(CachedSprite(rewardSpriteName[i]));
    if (engine::Text* text = rewardCount.get_if()) text->text = CountText(itemIndex);
    SetActive(reward, true);
    // Uses the date when the wheel stops, not when the button was pressed: a spin begun just
    // before midnight and ending after it uses up the new day.
    engine::Preferences::SetString(Define::DAILY_REWARD_KEY,
                                   engine::Culture::FormatDateTime(LocalMidnight(engine::Time::LocalNow())));
    engine::Preferences::Save();
    co_await engine::WaitSeconds(kRewardSeconds);
    // By name: a popup opened over the wheel meanwhile is not the one to close.
    if (IsActive()) PopupManager::CloseByName(NAME);
}

// The idle turn loops endlessly and would go on behind a closed popup.
void DailyWheelPopupHandler::OnDidLeave() {
    ResetWheel();
}

void DailyWheelPopupHandler::OnEscape() {
    // Once the wheel is stopping the spin is spent: only a close before it backs out.
    if (engine::GameObject* close = closeBtn.get_if(); close && close->activeSelf()) OnClickClose();
}

void DailyWheelPopupHandler::OnClickClose() {
    PopupManager::Close();
}
