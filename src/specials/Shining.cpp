/*
 * Starts a new spin at each enable, first killing one still active so that two never turn the
 * object together.
 */
#include "specials/Shining.h"

void Shining::OnEnable() {
    if (t && t->IsActive()) t->Kill();
    t = engine::tween::Spin(transform(), -360, 20);
}
