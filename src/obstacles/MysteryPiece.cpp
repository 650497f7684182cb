/*
 * Decides when mystery pieces drop in and what a destroyed one leaves behind. Between OnEnable and
 * OnDisable, level events feed the generator, which GetSpawnableDefinition consults through
 * IsChanceOfSpawn. On destruction, OnPieceDestroy reports the goal, and OnPieceDestroyed later
 * draws a weighted case and rebuilds the emptied cell from the kConversions table. Settings are
 * read from the current level at each use, so nothing about a level is stored here.
 */
#include "obstacles/MysteryPiece.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/PanelDefinition.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/Tweens.h"
#include "leveldata/ExtraData.h"
#include "leveldata/Level.h"
#include "modules/LSTool.h"
#include "modules/sound/LSSoundHelper.h"
#include "obstacles/CageLayer.h"
#include "obstacles/Mystery.h"
#include "obstacles/SnowmanPanel.h"
#include "obstacles/TimeBombPiece.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;
using PanelType = PanelDefinition::PanelType;

namespace {

// What a conversion case leaves in the cell.
struct Conversion {
    // LINE carries no type of its own; the conversion picks vertical or horizontal when it runs.
    enum class Kind { LINE, PIECE, PANEL, CAGE } kind;
    int type = 0;        // the piece or panel type
    int durability = 0;  // of a panel
};

constexpr int Piece(PieceType t) {
    return static_cast<int>(t);
}
constexpr int Floor(PanelType t) {
    return static_cast<int>(t);
}

using K = Conversion::Kind;
// The row number is the case number and the index into the level's weights, so rows must not be
// reordered. Row 5 has to stay the snowman because kSnowmanCase names it, and the last five rows
// differ only in the snow's durability, 0 to 4.
constexpr std::array<Conversion, MysteryPiece::kCaseCount> kConversions = {{
    {K::LINE, 0, 0},
    {K::PIECE, Piece(PieceType::BOMB), 0},
    {K::PIECE, Piece(PieceType::SPECIAL_FIVE), 0},
    {K::PIECE, Piece(PieceType::ICE_BRICK), 0},
    {K::PIECE, Piece(PieceType::ICE_BRICK_2), 0},
    {K::PANEL, Floor(PanelType::SNOWMAN), 0},
    {K::PIECE, Piece(PieceType::TIME_BOMB), 0},
    {K::PIECE, Piece(PieceType::JOLLYFISH), 0},
    {K::PIECE, Piece(PieceType::JOLLYFISH_2), 0},
    {K::CAGE, CageLayer::WIRE, 1},
    {K::PANEL, Floor(PanelType::SNOW), 0},
    {K::PANEL, Floor(PanelType::SNOW), 1},
    {K::PANEL, Floor(PanelType::SNOW), 2},
    {K::PANEL, Floor(PanelType::SNOW), 3},
    {K::PANEL, Floor(PanelType::SNOW), 4},
}};

// Null when there is no manager or no level; the event handlers then do nothing and no piece is
// spawned.
const Data::Level* CurrentLevel() {
    GameManager* gm = SLFUtils::GM();
    return gm ? gm->CurrentLevel.get() : nullptr;
}

}  // namespace

PieceGenerator::Settings MysteryPiece::Settings(const Data::Level& level) {
    return {level.randomchangerGenerateInterval, level.randomchangerMinNumber, level.randomchangerMaxNumber,
            level.randomChangerGenerateCount};
}

void MysteryPiece::OnEnable() {
    gameReady = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    playerMove = SLFRelay::OnPlayerMove.Subscribe([this] { OnPlayerMove(); });
    boardStable = SLFRelay::OnBoardStable.Subscribe([this] { OnBoardStable(); });
}

// Emptying the subscriptions stops events from reaching a disabled definition.
void MysteryPiece::OnDisable() {
    gameReady = {};
    playerMove = {};
    boardStable = {};
}

void MysteryPiece::OnGameReady() {
    if (const Data::Level* level = CurrentLevel()) generator.Ready(Settings(*level));
}

void MysteryPiece::OnPlayerMove() {
    if (const Data::Level* level = CurrentLevel())
        generator.PlayerMove(Mystery::TotalCount, Settings(*level));
}

void MysteryPiece::OnBoardStable() {
    if (const Data::Level* level = CurrentLevel()) generator.BoardStable(Settings(*level));
}

// Asking has a side effect: a true answer is booked with the generator through Spawn, so call it
// only when the piece will really be placed.
bool MysteryPiece::IsChanceOfSpawn() {
    const Data::Level* level = CurrentLevel();
    if (!level || !generator.Allows(Mystery::TotalCount, Settings(*level))) return false;
    generator.Spawn();
    return true;
}

PieceDefinition* MysteryPiece::GetSpawnableDefinition(Point) {
    const Data::Level* level = CurrentLevel();
    // The enable flag is tested first, so a level with the feature off never books a spawn.
    if (level && level->randomchangerEnable && IsChanceOfSpawn()) return this;
    return nullptr;
}

float MysteryPiece::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    ::Block* view = gp ? gp->Block() : nullptr;
    if (!view) return 0.5f;
    // The position is copied before the tween starts, because the piece may be gone when the
    // callback shows the effect there.
    const engine::Vector3 at = gp->Position();
    engine::Transform& t = view->transform();
    LevelGuard guard;
    // The view shrinks to half its size in 0.3 s, within the 0.5 that both paths return.
    engine::tween::Scale(t, t.localScale() * 0.5f, 0.3f)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([guard, at] {
            if (!guard.Live()) return;
            if (EffectManager* effects = EffectManager::ins.get_if()) effects->ShowMagicPotionEffect(at);
        });
    return 0.5f;
}

int MysteryPiece::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    OrvModule::LSSound::LSSoundHelper::Play("match_mystery");
    if (GameManager* gm = GM()) {
        const std::string key = kMissionKey;
        // The callback captures only the key and looks the manager up again, as it may run later.
        // The count change is announced even if the effect cannot be shown.
        gm->GainMissionItem(key, [key] {
            GameManager* now = SLFUtils::GM();
            if (EffectManager* effects = EffectManager::ins.get_if(); effects && now)
                effects->ShowMagicPotionEffect(now->GetMissionPosition(key));
            SLFRelay::FireOnChangeMissionRemainCount(key);
        });
    }
    return destroyScore;
}

void MysteryPiece::OnPieceDestroyed(Board* bd, int) {
    ConvertMysteryAfterDestroyed(bd);
}

int MysteryPiece::DrawCase(const std::vector<int>* weights) {
    // Summed in 64 bits so that large weights cannot overflow, then capped at INT_MAX because Rand
    // takes an int. With no list or no positive weight the sum is 0, and Rand is still called.
    int64_t sum = 0;
    if (weights)
        for (int w : *weights) sum += std::max(w, 0);
    const int r = LSCommon::LSTool::Rand(0, static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
    int64_t running = 0;
    for (size_t i = 0; weights && i < weights->size(); ++i) {
        // With weights 2, 0, 3, a draw of 1 picks case 0, since 2 > 1. A draw of 2 passes totals 2
        // and 2 and stops at 5, case 2; a case of weight 0 is never picked.
        running += std::max((*weights)[i], 0);
        if (running > r) return static_cast<int>(i);
    }
    return kNone;
}

void MysteryPiece::ConvertMysteryAfterDestroyed(Board* bd) {
    // A null board is reported, and without a board or a manager the method returns before any
    // draw is made.
    Debugger::Assert(bd != nullptr, "MysteryPiece.ConvertMysteryAfterDestroyed : Board is null.");
    GameManager* gm = GM();
    if (!bd || !gm) return;
    const Data::Level* level = gm->CurrentLevel.get();
    const bool weighed = level && level->randomchangerConvertProbability;
    const int drawn = DrawCase(weighed ? &*level->randomchangerConvertProbability : nullptr);
    // The bag moves on for every case, also for those without a colour and for none at all (a draw
    // past the known cases of a longer list changes nothing either).
    if (drawn < 0 || drawn >= kCaseCount) {
        gm->GetRandomColorIndex(-1);
        return;
    }
    const Conversion& conversion = kConversions[static_cast<size_t>(drawn)];
    int pieceType = conversion.type;
    // The upper bound is exclusive, so the draw is 0 or 1 and each direction has an even chance.
    if (conversion.kind == K::LINE)
        pieceType =
            Piece(engine::UniformRandom::Range(0, 2) == 0 ? PieceType::VERTICAL : PieceType::HORIZONTAL);
    const int color = gm->GetRandomColorIndex(-1);

    switch (conversion.kind) {
        // A cage goes onto the cell through CreateCage, with strength 1 and colour -1 passed as
        // text. Returning here skips only the snowman check, which cannot apply to this case.
        case K::CAGE: {
            ExtraData cage;
            cage.strength = conversion.durability;
            cage.color = -1;
            bd->CreateCage(conversion.type, cage.ToText());
            return;
        }
        case K::PANEL: {
            PanelDefinition* pnd = gm->GetPanelDefinition(conversion.type);
            Debugger::Assert(pnd != nullptr, "MysteryPiece.ConvertMysteryAfterDestroyed : panel type " +
                                                 std::to_string(conversion.type) + " is not registered.");
            // An unregistered type leaves the cell empty and returns before the snowman mark is
            // set.
            if (!pnd) return;
            bd->ResetPanel(pnd, conversion.durability, {}, -1);
            break;
        }
        // Both kinds share this path because pieceType already holds the chosen direction for a
        // line.
        case K::LINE:
        case K::PIECE: {
            PieceDefinition* pd = gm->GetPieceDefinition(pieceType);
            Debugger::Assert(pd != nullptr, "MysteryPiece.ConvertMysteryAfterDestroyed : piece type " +
                                                std::to_string(pieceType) + " is not registered.");
            if (!pd) return;
            bd->ResetPiece(pd, color);
            // Must follow ResetPiece, so that bd->Piece() is the new piece. It is called for each
            // converted piece, not just for time bombs.
            TimeBombPiece::SetConvertedFallBackTime(bd->Piece());
            break;
        }
    }
    // The snowman step leaves this move alone.
    if (drawn == kSnowmanCase) SnowmanPanel::IsCreatedThisTurn(true);
}
