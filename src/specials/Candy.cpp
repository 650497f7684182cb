/*
 * Restarts the pop on each enable, killing a running tween first so two never compete.
 */
#include "specials/Candy.h"

void Candy::OnEnable() {
    if (tweener && tweener->IsPlaying()) tweener->Kill();
    transform().SetLocalScale(0.f);
    tweener = engine::tween::Scale(transform(), 1.f, 0.5f);
    tweener->SetEase(engine::Ease::OutBounce);
}
