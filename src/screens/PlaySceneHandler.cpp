#include "screens/PlaySceneHandler.h"

void PlaySceneHandler::ShowClearCharacter(bool isShow) {
    clearCharacterShown = isShow;
    if (isShow) ++clearCharacterShowCount;
}

void PlaySceneHandler::SetBlockerInfos(Data::Level& level) {
    lastReadiedLevel = &level;
}
