/*
 * Shows a random praise picture with a sound, animates it and hands the object back to the pool.
 * The fades and the scaling act on the image's object, while the rise moves this component's own
 * object. The sequence in seq ties the steps together: its end returns the object, and a disable
 * in mid-run kills it with completion to reach the same callback. Reset restores the position and
 * colour that a run changes.
 */
#include "screens/uikit/WordText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screens/uikit/UiPosition.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;
using OrvModule::Utility::SpriteCacheManager;

engine::Image* WordText::Image() const {
    engine::GameObject* object = image.get_if();
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

void WordText::ShowWord(WORD_TYPE wordType) {
    if (wordType != WORD_TYPE::PRAISE) {
        Debugger::Assert(false, "Unknown Word Type!!");
        return;
    }
    // praiseSprites needs at least one entry, since the index goes straight into it.
    const int index = engine::UniformRandom::Range(0, static_cast<int>(praiseSprites.size()));
    if (engine::Image* img = Image()) {
        auto* cache = SpriteCacheManager::Instance();
        img->SetSprite(cache ? cache->GetSprite(praiseSprites[static_cast<size_t>(index)]) : nullptr);
    }
    ShowEffect();
    LSSoundHelper::Play("compliment", false, 1);
}

void WordText::ShowEffect() {
    engine::GameObject* object = image.get_if();
    engine::Image* img = Image();
    if (!object || !img) return;
    object->SetActive(true);
    // Starts clear and at scale zero, so the new sprite does not flash at full size before the
    // first tween step.
    engine::Color c = img->color();
    c.a = 0;
    img->SetColor(c);
    object->transform().SetLocalScale(0.f);

    engine::Ref<engine::GameObject> self(&gameObject());
    seq = engine::tween::NewSequence();
    // The steps overlap: fade in from 0 to 0.1 s, growth until 0.3 s, rise from 0.2 to 1.0 s and
    // fade out from 0.6 to 1.1 s, which ends the sequence. The rise goes to y = 20 in the parent,
    // not by 20, so it relies on the zero position set in Reset.
    seq->Insert(0, engine::tween::Fade(*img, 1.f, 0.1f));
    seq->Insert(0, engine::tween::Scale(object->transform(), 1.f, 0.3f)->SetEase(engine::Ease::InCubic));
    engine::Ref<engine::GameObject> root(&gameObject());
    seq->Insert(0.2f, engine::tween::To(
                          &transform(), [root] { return root.get_if() ? uikit::LocalPosition(*root) : engine::Vector3{}; },
                          [root](engine::Vector3 p) {
                              if (engine::GameObject* o = root.get_if()) uikit::SetLocalPosition(*o, p);
                          },
                          engine::Vector3{0, 20, 0}, 0.8f));
    seq->Insert(0.6f, engine::tween::Fade(*img, 0.f, 0.5f));
    // Completed or killed with completion: back to the pool either way.
    auto done = [this, self] {
        if (!self.get_if()) return;
        // Cleared before the object is given back, so that an OnDisable caused by the return finds
        // nothing to kill.
        seq.reset();
        LSPool::Abandon(self.get_if());
    };
    seq->OnComplete(done);
    seq->OnKill(done);
}

void WordText::Reset() {
    LSRecycler::Reset();
    uikit::SetLocalPosition(gameObject(), {0, 0, 0});
    if (engine::Image* img = Image()) img->SetColor(engine::Color::white);
}

void WordText::OnDisable() {
    if (!seq) return;
    // The local pointer keeps the sequence alive during Kill, whose callback resets seq.
    engine::SequencePtr running = std::move(seq);
    seq.reset();
    if (running->IsActive()) running->Kill(true);
}
