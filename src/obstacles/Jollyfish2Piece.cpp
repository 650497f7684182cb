/*
 * Plays the break of the outer layer with a sound and pooled dust, and returns the plain destroy
 * score.
 */
#include "obstacles/Jollyfish2Piece.h"

#include "board/GamePiece.h"
#include "engine/core/GameObject.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/ParticlePlayer.h"

float Jollyfish2Piece::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    OrvModule::LSSound::LSSoundHelper::Play("tire_break");
    // Without a piece there is no place for dust, but the sound has played and the wait is the
    // same.
    if (!gp) return 0.1f;
    auto* dust = LSPool::GetItem<::ParticlePlayer>("StarDust", transform().parent());
    if (dust) {
        engine::Vector3 at = gp->Position();
        at.z -= 0.2f;
        dust->transform().SetPosition(at);
        dust->Play();
    }
    return 0.1f;
}

int Jollyfish2Piece::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    return destroyScore;
}
