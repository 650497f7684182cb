/*
 * Drives the score text, the progress bar and the star markers from board events. The ready event
 * resets all three and places the markers, score changes tween the bar's fill, and reached stars
 * switch their animators on. Marker places and fill share one scale, the level's third star score,
 * so the bar's edge meets a marker when that star's score is reached.
 */
#include "screens/play/ScoreHandler.h"

#include <algorithm>
#include <optional>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "screens/uikit/UiPosition.h"

namespace {

// Null without a GameManager or a level; TopScore turns that into its no-value case, so callers
// need no check of their own.
const Data::Level* CurrentLevel() {
    GameManager* gm = SLFUtils::GM();
    return gm ? gm->CurrentLevel.get() : nullptr;
}

// The three-star score, or none when the level's star scores cannot place the markers.
std::optional<int> TopScore(const Data::Level* level) {
    if (!level || !level->scoreToReach || level->scoreToReach->size() < 3) return std::nullopt;
    const int top = (*level->scoreToReach)[2];
    if (top <= 0) return std::nullopt;
    return top;
}

}  // namespace

// Star scores 1000, 2500 and 5000 give 0.2, 0.5 and 1. The clamp keeps a score above the third one
// from placing its marker past the end.
float ScoreHandler::MarkerFactor(const Data::Level* level, size_t i) {
    const auto top = TopScore(level);
    if (!top || i >= level->scoreToReach->size()) return 1.f;
    return std::clamp(static_cast<float>((*level->scoreToReach)[i]) / static_cast<float>(*top), 0.f, 1.f);
}

float ScoreHandler::FillOf(const Data::Level* level, int64_t score) {
    const auto top = TopScore(level);
    if (!top) return score > 0 ? 1.f : 0.f;
    // Divides as double because the score is 64-bit; a score beyond the top stays at a full bar.
    return std::clamp(static_cast<float>(static_cast<double>(score) / *top), 0.f, 1.f);
}

void ScoreHandler::OnEnable() {
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    scoreSubscription = SLFRelay::OnChangeScore.Subscribe([this](int64_t score) { OnChangeScore(score); });
    starSubscription = SLFRelay::OnAchieveStar.Subscribe([this](int index) { OnAchieveStar(index); });
}

void ScoreHandler::OnDisable() {
    readySubscription.Reset();
    scoreSubscription.Reset();
    starSubscription.Reset();
}

void ScoreHandler::OnGameReady() {
    engine::Image* bar = imageProgress.get_if() ? imageProgress->GetComponent<engine::Image>() : nullptr;
    if (bar) bar->fillAmount = 0;
    if (engine::GameObject* text = scoreText.get_if())
        if (auto* t = text->GetComponent<engine::Text>()) t->text = std::to_string(0);

    // The bar's span in the markers' units: its sprite's bounds in pixels, less 5 at the right.
    float left = 0, right = 0;
    // A sprite 400 wide with its pivot at 0.5 gives left -200 and right 195, so a marker at factor
    // 0.2 stands at -200 + 395 * 0.2 = -121. Without a sprite the bar's layout rectangle is used.
    if (bar && bar->sprite()) {
        const auto& sprite = *bar->sprite();
        left = -sprite.pivot.x * static_cast<float>(sprite.width);
        right = left + static_cast<float>(sprite.width) - 5;
    } else if (bar) {
        const engine::Rect r = bar->rectTransform().rect();
        left = r.x;
        right = r.x + r.width - 5;
    }
    const Data::Level* level = CurrentLevel();
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* star = stars[i].get_if();
        if (!star) continue;
        // Back to "off", since OnAchieveStar skips markers already in "on".
        if (auto* animator = star->GetComponent<engine::Animator>()) animator->Play("off");
        uikit::SetLocalPosition(*star, {left + (right - left) * MarkerFactor(level, i), kMarkerY, 0});
    }
}

void ScoreHandler::OnChangeScore(int64_t score) {
    if (engine::GameObject* text = scoreText.get_if())
        if (auto* t = text->GetComponent<engine::Text>()) t->text = std::to_string(score);
    engine::Image* bar = imageProgress.get_if() ? imageProgress->GetComponent<engine::Image>() : nullptr;
    if (!bar) return;
    const engine::TweenId id(bar);
    // Finishes the previous fill first, so the new tween starts from that target and two tweens
    // never write the same bar.
    engine::TweenManager::Complete(id);
    engine::tween::To(
        id, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; },
        FillOf(CurrentLevel(), score), kFillTime);
}

void ScoreHandler::OnAchieveStar(int achieveIndex) {
    // The argument works as a count: 2 lights markers 0 and 1. Earlier markers are included, so a
    // jump over several stars lights them all, and those already lit do not replay.
    for (int i = 0; i < achieveIndex && static_cast<size_t>(i) < stars.size(); ++i) {
        engine::GameObject* star = stars[static_cast<size_t>(i)].get_if();
        auto* animator = star ? star->GetComponent<engine::Animator>() : nullptr;
        if (animator && !animator->IsInState("on")) animator->Play("on");
    }
}

engine::Vector3 ScoreHandler::GetTextPos() const {
    if (engine::GameObject* text = scoreText.get_if()) return text->transform().position();
    return transform().position();
}
