/*
 * Keeps one non-owning pointer to the manager, null until set.
 */
#include "board/SLFUtils.h"

namespace {
GameManager* current = nullptr;
}

GameManager* SLFUtils::GM() {
    return current;
}

void SLFUtils::GM(GameManager* gm) {
    current = gm;
}
