/*
 * Looks the manager up at each call; Layer stores no pointer.
 */
#include "board/Layer.h"

#include "board/SLFUtils.h"

GameManager* Layer::GM() const {
    return SLFUtils::GM();
}
