/*
 * Keeps the shared total in step with the enabled views.
 */
#include "obstacles/IcePop.h"

void IcePop::OnEnable() {
    Block::OnEnable();
    ++TotalCount;
}

void IcePop::OnDisable() {
    --TotalCount;
    Block::OnDisable();
}
