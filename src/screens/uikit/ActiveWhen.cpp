#include "screens/uikit/ActiveWhen.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace {

std::function<bool()>& CheatSource() {
    static std::function<bool()> source;
    return source;
}

}  // namespace

bool ActiveWhen::IsCheat() {
    return CheatSource() ? CheatSource()() : false;
}

void ActiveWhen::SetCheatSource(std::function<bool()> source) {
    CheatSource() = std::move(source);
}

void ActiveWhen::Awake() {
    gameObject().SetActive(false);
    // isDevelop and isEditor never show anything outside the maker's own builds.
    if (isCheat && IsCheat()) gameObject().SetActive(true);
}
