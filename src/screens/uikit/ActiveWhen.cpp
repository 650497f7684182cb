#include "screens/uikit/ActiveWhen.h"

#include "engine/core/GameObject.h"
#include "platform/Profile.h"

bool ActiveWhen::IsCheat() {
    return Larkspire::Profile::IsEnableCheat();
}

void ActiveWhen::Awake() {
    gameObject().SetActive(false);
    // isDevelop and isEditor never show anything outside the maker's own builds.
    if (isCheat && IsCheat()) gameObject().SetActive(true);
}
