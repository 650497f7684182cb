/*
 * Keeps the moves text in step with the board while the component is enabled. The ready event
 * shows the level's allowed moves. Each later change either starts a routine that counts up to the
 * new number or shows it at once, then starts or stops an endless scale pulse depending on
 * kWarnBelow.
 */
#include "screens/play/MoveHandler.h"

#include <algorithm>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "modules/sound/LSSoundHelper.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

bool InBonus() {
    GameManager* gm = SLFUtils::GM();
    return gm && gm->State() == SLF_GAMESTATE::BONUS;
}

}  // namespace

void MoveHandler::OnEnable() {
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    moveSubscription = SLFRelay::OnChangeRemainMove.Subscribe(
        [this](int remain, int increase) { OnChangeRemainMove(remain, increase); });
}

void MoveHandler::OnDisable() {
    // The callbacks capture a raw this, so the subscriptions must not outlive the enabled
    // component.
    readySubscription.Reset();
    moveSubscription.Reset();
}

void MoveHandler::Show(int moves) {
    if (engine::GameObject* object = textMove.get_if())
        if (auto* text = object->GetComponent<engine::Text>()) text->text = std::to_string(moves);
}

void MoveHandler::OnGameReady() {
    if (GameManager* gm = SLFUtils::GM()) Show(gm->AllowedMoves());
}

void MoveHandler::OnChangeRemainMove(int remainMove, int animationIncreaseNumber) {
    if (animationIncreaseNumber != 0) {
        CoAnimate = StartRoutine(CoCountUp(remainMove, animationIncreaseNumber));
    } else {
        // A count-up still under way is stopped first, or its next step would write an older
        // number over this one.
        if (CoAnimate.IsRunning()) {
            StopAllRoutines();
            CoAnimate = nullptr;
        }
        // The alert belongs to exactly 5, so going on to 4 or 3 stays silent, and so does a
        // count-up that ends on 5.
        if (remainMove == 5 && !InBonus()) LSSoundHelper::Play("move5_alert", false, 1);
        Show(std::max(0, remainMove));
    }

    engine::GameObject* object = textMove.get_if();
    if (!object) return;
    engine::Transform& t = object->transform();
    // The transform's address identifies both scale tweens, so a later change can find the running
    // pulse without storing a handle. The test uses the final number, not the one the count-up is
    // showing.
    const engine::TweenId id(&t);
    const bool pulsing = engine::TweenManager::IsTweening(id);
    if (remainMove < kWarnBelow && !pulsing && !InBonus()) {
        engine::tween::ScaleX(t, 1.13f, 0.6f)->SetEase(engine::Ease::InOutCubic)->SetLoops(-1, engine::LoopType::Yoyo);
        engine::tween::ScaleY(t, 1.1f, 0.6f)->SetEase(engine::Ease::InOutCubic)->SetLoops(-1, engine::LoopType::Yoyo);
    } else if (remainMove >= kWarnBelow && pulsing) {
        // Killing a yoyo tween leaves the scale wherever it was, hence the reset to 1.
        engine::TweenManager::Kill(id);
        t.SetLocalScale(1.f);
    }
}

engine::Routine MoveHandler::CoCountUp(int remainMove, int increase) {
    // With remainMove 8 and increase 5 this shows 4, 5, 6, 7, 8, with four waits of kCountStep
    // between them.
    for (int shown = remainMove - increase + 1; shown <= remainMove; ++shown) {
        Show(shown);
        LSSoundHelper::Play("move_charge", false, 1);
        if (shown < remainMove) co_await engine::WaitSeconds(kCountStep);
    }
    CoAnimate = nullptr;
}
