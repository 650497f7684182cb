/*
 * Reads and writes the trailer's road text, scores trailers and gives paw pieces their matching
 * rules. Info::Parse supplies the cell indices from which the view lays its road. Paws hand
 * matching to the level's normal piece definition and keep their own effects and scores, and their
 * destroy effect also reports the move to the game manager.
 */
#include "obstacles/TrailerPiece.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Json.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;

TrailerPiece::Info TrailerPiece::Info::Parse(const std::string& json) {
    Info info;
    std::string error;
    const std::optional<engine::json::Json> doc = engine::json::Parse(json, &error);
    const bool ok = doc && doc->is_object() && doc->contains("i") && (*doc)["i"].is_array();
    Debugger::Assert(ok, "TrailerPiece.Info : \"" + json + "\" holds no road; the trailer stays.");
    // A bad text yields an empty list, which the view treats as no road.
    if (!ok) return info;
    for (const auto& v : (*doc)["i"]) {
        if (!v.is_number_integer()) {
            Debugger::Assert(false,
                             "TrailerPiece.Info : a road index is not a whole number; the road ends there.");
            // Indices before the bad one survive: {"i":[12,"x",14]} gives just 12, since skipping
            // the entry would join cells that were not neighbours in the list.
            break;
        }
        info.roadIndexs.push_back(v.get<int>());
    }
    return info;
}

std::string TrailerPiece::Info::ToText() const {
    engine::json::Writer out;
    out.Field("i", roadIndexs);
    return out.Text();
}

int TrailerPiece::OnPieceDestroy(GamePiece* gp, bool, PieceDefinition*) {
    GameManager* gm = GM();
    if (!gm || !gp) return destroyScore;
    Board* owner = gp->Owner();
    const engine::Vector3 at = owner ? owner->Position() : gp->Position();
    // While the goal is open this is paid in addition to the same amount returned below.
    if (gm->HasMissionItem(kMissionKey)) gm->IncreaseScore(destroyScore, at, gp->ColorIndex());
    LevelGuard guard;
    gm->AnimateGainMissionItem(kMissionKey, at, [guard] {
        // The goal count is announced when the flight ends, and not at all if the level has ended
        // by then.
        if (guard.Live()) SLFRelay::FireOnChangeMissionRemainCount(kMissionKey);
    });
    return destroyScore;
}

PieceDefinition* TrailerPawPiece::Normal() const {
    GameManager* gm = GM();
    return gm ? gm->GetPieceDefinition(PieceType::NORMAL) : nullptr;
}

bool TrailerPawPiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    PieceDefinition* normal = Normal();
    score = 0;
    // Comparing with `this` prevents endless recursion should the lookup give back this very
    // definition. The score is already 0 when no match is possible.
    return normal && normal != this && normal->Match(bd, linkX, linkY, score);
}

std::shared_ptr<std::vector<Board*>> TrailerPawPiece::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) {
    PieceDefinition* normal = Normal();
    // Callers get an empty list here, not a null pointer.
    if (!normal || normal == this) return std::make_shared<std::vector<Board*>>();
    return normal->GetMatchedBoards(std::move(linkX), std::move(linkY));
}

float TrailerPawPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition* hitPD) {
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && gp) {
        // A hit by SPECIAL_FIVE shows the rainbow effect; other causes, including none, show the
        // normal crash.
        if (hitPD && hitPD->pieceType == PieceType::SPECIAL_FIVE)
            effects->ShowRainbowEffect(gp->Position(), gp->ColorIndex());
        else
            effects->CrashNormalBlock(gp->Position(), gp->ColorIndex(), BLOCK_EFFECT_TYPE::PIECE);
    }
    // A paw counts for its trailer however it goes, the trailer's own pass included.
    if (GameManager* gm = GM()) gm->AddTrailerMoveCount(gp, PieceType::TRAILER_PAW);
    return effectTime();
}

int TrailerPawPiece::OnPieceDestroy(GamePiece*, bool isByMatch, PieceDefinition* hitPD) {
    LSSoundHelper::Play("match_default", false, 1);
    if (isByMatch) return destroyScore;
    // A match pays the definition's own score. Otherwise SPECIAL_FIVE pays 120 and anything else,
    // a null hit included, pays 30.
    return hitPD && hitPD->pieceType == PieceType::SPECIAL_FIVE ? 120 : 30;
}
