/*
 * Shows the piggy bank's fill and plays its coin gain. GainAnimation stores the callback and
 * starts the "coinGet" state; the "get" and "end" events then arrive through the "HandleAnimation"
 * message, and "end" refreshes the numbers and calls back. Where the animation can't run,
 * GainAnimation raises "end" itself, so a caller is answered either way. GainEffect is a separate
 * bounce of the target.
 */
#include "metagame/PiggyBankItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/PiggyBankManager.h"
#include "modules/sound/LSSoundHelper.h"

using OrvModule::LSSound::LSSoundHelper;

PiggyBankItem::PiggyBankItem() {
    // The message map dies with the component, so `this` never outlives it.
    RegisterMessage("HandleAnimation",
                    [this](const engine::Value& v) { HandleAnimation(v.AsString().value_or("")); });
}

void PiggyBankItem::SetStatus() {
    if (engine::Text* t = progressText.get_if()) t->text = PiggyBankManager::ProgressLabel();
    if (engine::Image* fill = progress.get_if()) fill->fillAmount = PiggyBankManager::ProgressPercent();
}

void PiggyBankItem::SetActive(bool isActive) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(isActive ? "on" : "off");
}

void PiggyBankItem::HandleAnimation(const std::string& eventName) {
    if (eventName == "get") {
        LSSoundHelper::Play("piggybank_collect");
    } else if (eventName == "end") {
        SetStatus();
        // Taken first: the callback may start the next gain.
        std::function<void()> callback = std::move(animCallback);
        // A moved-from std::function has no specified content, so it is emptied here. Doing this
        // after the call would wipe out the callback of a gain started from inside it.
        animCallback = nullptr;
        if (callback) callback();
    }
}

void PiggyBankItem::GainAnimation(engine::Vector3, std::function<void()> callback) {
    // Stored before the check because the fallback below runs it through HandleAnimation, before
    // this method returns and without the collect sound.
    animCallback = std::move(callback);
    auto* animator = GetComponent<engine::Animator>();
    const bool runs = animator && animator->enabled() && gameObject().activeInHierarchy() &&
                      animator->controller() && animator->controller()->Find("coinGet");
    if (!runs) {
        HandleAnimation("end");
        return;
    }
    animator->Play("coinGet");
}

void PiggyBankItem::GainEffect() {
    engine::GameObject* target = targetTr.get_if();
    if (!target) return;
    const engine::TweenId id(target);
    // Finishes a bounce still under way on this target, so two sequences never drive its scale at
    // once.
    engine::TweenManager::Complete(id);
    engine::Ref<engine::GameObject> ref(target);
    // Holds a Ref because the target may be gone when the bounce ends; the scale is then set to
    // exactly 1.
    auto settle = [ref] {
        if (engine::GameObject* o = ref.get_if()) o->transform().SetLocalScale(1.f);
    };
    engine::Transform& t = target->transform();
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::Scale(t, kBounceScale, kBounceTime)->SetEase(engine::Ease::OutQuad));
    seq->Append(engine::tween::Scale(t, 1.f, kBounceTime)->SetEase(engine::Ease::InSine));
    seq->SetId(id)->OnComplete(settle);
}
