/*
 * Keeps the lobby bar's life count, timer and coin counter current and answers its buttons. On
 * entry it subscribes to HeartSystem's two events and paints the first values itself; from then on
 * the callbacks repaint, until leaving drops both subscriptions. The static CoinInfo reference
 * serves callers of UpdateCoin and is set only between entry and leaving. The lives button opens
 * the lives popup or shows a balloon, whose routine, held in showBoxRoutine, fades it out and
 * hides it.
 */
#include "screens/map/LevelOverlayHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/HeartSystem.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/PopupManager.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

// A reference without a live target is skipped, so a layout may leave out a label.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get_if()) t->text = value;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(on);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.get_if();
    return o && o->activeSelf();
}

}  // namespace

// Fractions are floored first: 245.9 becomes 245, giving 245 / 60 = 4 and 245 % 60 = 5, so "4:5".
std::string LevelOverlayHandler::ShortSpan(double seconds) {
    const long total = static_cast<long>(std::floor(seconds));
    return std::to_string((total / 60) % 60) + ":" + std::to_string(total % 60);
}

std::string LevelOverlayHandler::TwoDigits(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", a, b);
    return text;
}

std::string LevelOverlayHandler::TwoDigits(int a, int b, int c) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", a, b, c);
    return text;
}

// A plain number to compare with MAX_HEART_COUNT; the label's text comes from HeartCountText
// instead.
int LevelOverlayHandler::HeartCount() {
    const int count = Larkspire::Wallet::GetItemCount("heart");
    // An infinite count is full lives.
    return Larkspire::InventoryItem::IsInfinite(count) ? HeartSystem::MAX_HEART_COUNT : count;
}

std::string LevelOverlayHandler::HeartCountText() {
    const int count = Larkspire::Wallet::GetItemCount("heart");
    return Larkspire::InventoryItem::IsInfinite(count) ? "\u221E" : std::to_string(count);
}

void LevelOverlayHandler::OnWillEnter(const engine::Value&) {
    CoinInfo = coinInfo;
    // The callbacks hold a Ref, not a bare this, and look it up on each event, so an event after
    // the overlay is gone does nothing.
    engine::Ref<LevelOverlayHandler> self(this);
    heartChanged = HeartSystem::onChangeHeart().Subscribe([self](bool infinite) {
        if (LevelOverlayHandler* o = self.get_if()) o->onChangeHeart(infinite);
    });
    timeChanged = HeartSystem::onChangeTime().Subscribe([self](bool infinite, int h, int m, int s) {
        if (LevelOverlayHandler* o = self.get_if()) o->onChangeHeartTime(infinite, h, m, s);
    });
    const int count = HeartCount();
    SetText(textHeartCount, HeartCountText());
    // The leading :: names the type; inside this class plain CoinInfo is the static member.
    if (::CoinInfo* coins = coinInfo.get_if()) coins->Refresh();
    // The events only report later changes, so the timer's first text is worked out here. Full
    // lives win over any time left.
    const double left = HeartSystem::Instance()->GetLeftHeartTime();
    if (count >= HeartSystem::MAX_HEART_COUNT)
        SetText(textHeartTime, "MAX");
    else if (left <= 0)
        SetText(textHeartTime, "");
    else
        SetText(textHeartTime, ShortSpan(left));
    SetActive(heartTextBox, false);
    SetActive(fullTextBox, false);
}

void LevelOverlayHandler::OnDidLeave() {
    // Dropping the subscriptions stops repaints while the overlay is away; OnWillEnter makes new
    // ones.
    heartChanged.Reset();
    timeChanged.Reset();
    CoinInfo = {};
}

// Does nothing while no overlay is shown, because OnDidLeave empties the reference.
void LevelOverlayHandler::UpdateCoin() {
    if (::CoinInfo* coins = CoinInfo.get_if()) coins->Refresh();
}

void LevelOverlayHandler::onChangeHeart(bool isInfinity) {
    SetActive(infiniteHeartIcon, isInfinity);
    SetText(textHeartCount, isInfinity ? "" : HeartCountText());
}

void LevelOverlayHandler::onChangeHeartTime(bool isInfinity, int hour, int min, int sec) {
    if (isInfinity) {
        // The bar has room for two fields, so it shows the larger two: 1 h 5 min 9 s reads
        // "01:05", and 0 h 5 min 9 s reads "05:09". The balloon gets all three, "01:05:09".
        SetText(textHeartTime, hour > 0 ? TwoDigits(hour, min) : TwoDigits(min, sec));
        if (Shown(heartTextBox)) SetText(heartTextBoxDesc, TwoDigits(hour, min, sec));
        return;
    }
    // Zero time left has two meanings: full lives, shown as "MAX", or no countdown to show, left
    // blank.
    if (min <= 0 && sec <= 0)
        SetText(textHeartTime, HeartCount() >= HeartSystem::MAX_HEART_COUNT ? "MAX" : "");
    else
        SetText(textHeartTime, TwoDigits(min, sec));
}

void LevelOverlayHandler::OnClickAddHeart() {
    LSSoundHelper::Play("btn_default");
    if (HeartSystem::Instance()->IsInfinite()) {
        // Ends a balloon routine still running from an earlier tap, which would otherwise hide the
        // new balloon too early.
        HideTextBox();
        SetActive(heartTextBox, true);
        showBoxRoutine = StartRoutine(CoShowTextBox());
    } else if (HeartCount() < HeartSystem::MAX_HEART_COUNT) {
        PopupManager::Show("AddHeartPopup");
    } else {
        HideTextBox();
        SetActive(fullTextBox, true);
        showBoxRoutine = StartRoutine(CoShowTextBox());
    }
}

void LevelOverlayHandler::OnClickStore() {
    LSSoundHelper::Play("btn_default");
    if (onClickStore) onClickStore();
}

void LevelOverlayHandler::HideTextBox() {
    if (!showBoxRoutine) return;
    // Completing the tweens first puts each graphic at its end value, so no half-done fade goes on
    // against the next balloon's.
    for (auto& target : fadeTargets)
        if (engine::Graphic* g = target.get_if()) engine::TweenManager::Complete(engine::TweenId(g));
    StopRoutine(*showBoxRoutine);
    showBoxRoutine.reset();
}

// Shows the balloon for 2 s, fades it for 0.5 s, then hides it, 2.5 s in all. The first fade has
// zero length and only restores full alpha, which the previous run left at 0.
engine::Routine LevelOverlayHandler::CoShowTextBox() {
    for (auto& target : fadeTargets)
        if (engine::Graphic* g = target.get_if()) engine::tween::Fade(*g, 1, 0);
    co_await engine::WaitSeconds(kBalloonSeconds);
    for (auto& target : fadeTargets)
        if (engine::Graphic* g = target.get_if()) engine::tween::Fade(*g, 0, kBalloonFadeSeconds);
    co_await engine::WaitSeconds(kBalloonFadeSeconds);
    SetActive(heartTextBox, false);
    SetActive(fullTextBox, false);
    // Clearing its own handle tells HideTextBox that nothing is left to stop.
    showBoxRoutine.reset();
}
