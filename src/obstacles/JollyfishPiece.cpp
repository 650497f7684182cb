/*
 * Supplies the one-layer jollyfish's break effect and the answers its generator needs: how many
 * are live and which spawn entries belong to it.
 */
#include "obstacles/JollyfishPiece.h"

#include "board/GamePiece.h"
#include "leveldata/Records.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/Jollyfish.h"
#include "specials/EffectManager.h"

float JollyfishPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    OrvModule::LSSound::LSSoundHelper::Play("tire_break");
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && gp)
        effects->ShowEffect(gp->Position(), "CrashTireEffect", 1);
    return 0.1f;
}

// The generator's state is cleared before the base class gets ready, so nothing carries over from
// an earlier game.
void JollyfishPiece::OnGameReady() {
    generator.interval = 0;
    generator.spawned = false;
    BlockerPiece::OnGameReady();
}

int JollyfishPiece::BoardCount() const {
    return Jollyfish::TotalCount;
}

bool JollyfishPiece::Generates(const Data::ImpressionInfo& info) const {
    return info.spawnType == static_cast<int>(pieceType);
}
