/*
 * Tracks what is left of one goal apart from what the widget displays. SetInfo sets both; later
 * UpdateRemainCount or a score event changes only remainCount, and AnimateGain brings the display
 * up to date and plays the matching state. The tick object doubles as the finished flag: once it
 * is active, further gains are ignored until SetInfo hides it again.
 */
#include "screens/play/MissionItem.h"

#include <algorithm>

#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"

using OrvModule::LSSound::LSSoundHelper;
using OrvModule::Utility::SpriteCacheManager;

void MissionItem::OnEnable() {
    // The name is tested when a score arrives, so SetInfo can change the goal without a new
    // subscription. With a target of 5000, a score of 4999 changes nothing and 5000 sets what is
    // left to 0.
    scoreSubscription = SLFRelay::OnChangeScore.Subscribe([this](int64_t score) {
        if (missionName == "REACH_SCORE" && score >= remainCount) remainCount = 0;
    });
}

void MissionItem::OnDisable() {
    scoreSubscription.Reset();
}

void MissionItem::PlayState(const char* state) {
    if (engine::GameObject* object = animator.get_if())
        if (auto* a = object->GetComponent<engine::Animator>(); a && a->enabled()) a->Play(state);
}

void MissionItem::SetInfo(const std::string& name, const std::string& iconName, int target, float iconSize) {
    remainCount = targetCount = target;
    if (engine::Image* icon = Icon()) {
        auto* cache = SpriteCacheManager::Instance();
        icon->SetSprite(cache && !iconName.empty() ? cache->GetSprite(iconName) : nullptr);
        icon->transform().SetLocalScale(iconSize);
    }
    missionName = name;
    // Must be set before SetRemainCount, which uses it to choose the text that receives the
    // number.
    const bool isScore = name == "REACH_SCORE";
    isScoreMission = isScore;
    // PlayState ignores a disabled animator, and an earlier score goal may have left it off. It is
    // switched on for the reset to "incomplete", then off again below for a score goal.
    if (engine::GameObject* object = animator.get_if())
        if (auto* a = object->GetComponent<engine::Animator>()) a->SetEnabled(true);
    PlayState("incomplete");
    SetRemainCount(target);
    // Comes after SetRemainCount, which would show the tick for a target of 0 or less.
    Show(completeIcon, false);
    if (engine::GameObject* object = animator.get_if())
        if (auto* a = object->GetComponent<engine::Animator>()) a->SetEnabled(!isScore);
    Show(score, isScore);
    Show(mission, !isScore);
}

// Changes the display only; remainCount keeps its value. The tick is switched on here but never
// off, so only SetInfo takes it away.
void MissionItem::SetRemainCount(int value) {
    SetText(isScoreMission ? scoreText : textCount, value);
    if (value <= 0) Show(completeIcon, true);
    Show(textCount, value > 0);
}

void MissionItem::UpdateRemainCount(int amount) {
    // The amount is added, so progress is passed as a negative number: 3 left and -5 gives 0, not
    // -2.
    remainCount = std::max(0, remainCount + amount);
}

engine::SpritePtr MissionItem::GetMissionSprite() const {
    engine::Image* icon = Icon();
    return icon ? icon->sprite() : nullptr;
}

std::string MissionItem::IconName() const {
    engine::SpritePtr sprite = GetMissionSprite();
    return sprite ? sprite->name : "";
}

void MissionItem::AnimateGain() {
    // Stops the sound and the pop from repeating when more items arrive after the goal is met.
    if (engine::GameObject* tick = completeIcon.get_if(); tick && tick->activeSelf()) return;
    SetRemainCount(remainCount);
    if (remainCount > 0) {
        PlayState("get");
    } else {
        AnimateComplete();
        PlayState("complate");
    }
}

void MissionItem::AnimateComplete() {
    LSSoundHelper::Play("mission_collect", false, 1);
    engine::GameObject* tick = completeIcon.get_if();
    if (!tick) return;
    // The tween is keyed by the tick's instance ID, so a pop still running on this object can be
    // found and finished first. Otherwise the new one would start from a half-grown scale and
    // return to that.
    const engine::TweenId id(tick->GetInstanceID());
    engine::TweenManager::Complete(id);
    // The callbacks hold a Ref and check it on each use, because the tick may be destroyed while
    // the tween runs.
    engine::Ref<engine::GameObject> ref(tick);
    engine::tween::To(
        id, [ref] { return ref.get_if() ? ref->transform().localScale() : engine::Vector3{1, 1, 1}; },
        [ref](engine::Vector3 v) {
            if (engine::GameObject* o = ref.get_if()) o->transform().SetLocalScale(v);
        },
        engine::Vector3{kTickScale, kTickScale, kTickScale}, kTickTime)
        ->SetEase(engine::Ease::InOutQuad)
        ->SetLoops(2, engine::LoopType::Yoyo);
}
