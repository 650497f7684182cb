/*
 * Looks up one dispenser setting by number and answers its piece type.
 */
#include "specials/SpecialCreatorPanel.h"

#include "specials/SpecialCreator.h"

int SpecialCreatorPanel::GetPieceIndex(int colorIndex) {
    const Data::ImpressionInfo* setting = SpecialCreator::Setting(colorIndex, true);
    return setting ? setting->spawnType : -1;
}
