/*
 * Plays the box-breaking sound for each hit on a snow panel.
 */
#include "obstacles/SnowPanel.h"

#include "modules/sound/LSSoundHelper.h"

void SnowPanel::OnHit(BoardPanel*) {
    OrvModule::LSSound::LSSoundHelper::Play("box_break");
}
