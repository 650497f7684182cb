// The birth every match-made special piece goes through.
#include <vector>

#include <string>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/ParticlePlayer.h"

bool PieceDefinition::SpecialBirth(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY,
                                   int& score) {
    SwapMysteryPiece(bd, linkX, linkY);
    Board* cell = bd;
    PieceDefinition* oldPD = cell->PD();
    const int color = cell->ColorIndex();
    score = createScore;

    // The burst sits just in front of the cell, under the scene's root of the piece registry.
    if (LSPool::Contains("ConvertToSpecial_02")) {
        engine::Transform* parent = transform().parent();
        if (auto* burst = LSPool::GetItem<::ParticlePlayer>("ConvertToSpecial_02", parent)) {
            engine::Vector3 at = cell->Position();
            at.z -= 0.2f;
            burst->transform().SetPosition(at);
            burst->Play();
        }
    }

    const uint64_t generation = GameManager::LevelGeneration();
    // Only a kind born over the mystery takes a cell its conversion has had.
    const bool leftToMystery = oldPD && oldPD->pieceType == PieceType::MYSTERY && !IsBornOverMystery();
    score += cell->Hit(true, true, 0, false, nullptr, !IsMergeEffect(cell), -1,
                       [this, cell, color, leftToMystery, generation] {
                           // A reset or a left scene took the board away from under the birth.
                           if (generation != GameManager::LevelGeneration() || leftToMystery) return;
                           cell->ResetPiece(this, color);
                           AnimationNormalToSpecial(cell);
                       });
    return true;
}

void PieceDefinition::AnimationNormalToSpecial(Board* bd) {
    GamePiece* gp = bd ? bd->Piece() : nullptr;
    ::Block* view = gp ? gp->Block() : nullptr;
    const std::string sound = gp && gp->PD() ? gp->PD()->BirthSound() : "special_make";
    if (gp && gp->PD()) gp->PD()->BeforeBirthAnimation(gp);
    if (!view) {
        OrvModule::LSSound::LSSoundHelper::Play(sound);
        return;
    }
    engine::Transform& t = view->transform();
    const engine::Vector3 start = t.localScale();
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::Scale(t, start * 1.5f, 0.2f)->SetEase(engine::Ease::Linear));
    seq->Append(engine::tween::Scale(t, start, 0.2f)->SetEase(engine::Ease::Linear));
    seq->OnComplete([sound] { OrvModule::LSSound::LSSoundHelper::Play(sound); });
}
