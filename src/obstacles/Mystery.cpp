/*
 * Keeps TotalCount in step with the views being enabled and disabled.
 */
#include "obstacles/Mystery.h"

void Mystery::OnEnable() {
    Block::OnEnable();
    ++TotalCount;
}

void Mystery::OnDisable() {
    --TotalCount;
    Block::OnDisable();
}
