#pragma once
// Tween operations on scene objects: spin an object, fade it in or out by the colour of its
// toolkit sprite, toolkit text mesh or material "_Color" (the first it has, in that order), and
// fade a whole hierarchy. Each answers the tween it starts, or none.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace LSCommon {

class SceneObjectExt2 {
  public:
    using Callback = std::function<void()>;

    // count whole turns in dur seconds (counter-clockwise unless clockwise), linear; a running
    // spin of the object ends at its end first. A negative dur also loops (−1: for ever).
    static engine::TweenPtr Round(engine::GameObject* go, float count, float dur, bool clockwise);
    static engine::TweenPtr FadeIn(engine::GameObject* go, float duration, float targetAlpha, Callback onComplete);
    static engine::SequencePtr FadeInRecursively(engine::GameObject* go, float duration, float targetAlpha,
                                                 Callback onComplete);
    static engine::TweenPtr FadeOut(engine::GameObject* go, float duration, bool deActivate, Callback onComplete);
    static engine::SequencePtr FadeOutRecursively(engine::GameObject* go, float duration, bool deActivate,
                                                  Callback onComplete);

    static void Activate(engine::GameObject* go);
    // Deactivates the object, or only disables its renderer; then onComplete.
    static void Deactivate(engine::GameObject* go, bool autoDestruct, Callback onComplete);

  private:
    // The colour tween of the object's first holder, from `from` (none: its current colour) to
    // alpha `alpha`; none when it has no holder.
    static engine::TweenPtr ChangeAlpha(engine::GameObject* go, float duration, float alpha, bool resetToZero);
};

}  // namespace LSCommon
