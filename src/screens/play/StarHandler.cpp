/*
 * Plays a numbered sound for each star and passes the animation's end to the shared callback, if
 * set.
 */
#include "screens/play/StarHandler.h"

#include "modules/sound/LSSoundHelper.h"

void StarHandler::PlayStarSound(int starNum) {
    OrvModule::LSSound::LSSoundHelper::Play("star_get0" + std::to_string(starNum), false, 1);
}

void StarHandler::OnAnimationFinished() {
    if (OnFinish) OnFinish();
}
