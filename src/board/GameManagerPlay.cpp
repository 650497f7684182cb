// The start of play and the end of a cleared level: the banner, bonus time (every move left becomes a
// line piece, then every special piece fires), its skip, and the special-piece services it uses.
#include <algorithm>
#include <iterator>
#include <vector>

#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "modules/LSTool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/PlaySceneHandler.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using LSCommon::LSTool;
using OrvModule::LSSound::LSSoundHelper;
using PieceType = PieceDefinition::PieceType;

namespace {

constexpr double kBonusStartWait = 0.3;
constexpr double kConversionWait = 0.15;
constexpr double kSpecialsWait = 0.15;
constexpr double kSettleRetryWait = 1;
constexpr double kClearCharacterTime = 3;
constexpr int kBonusScoreColor = 6;  // shown in white

bool IsDestroyableSpecial(const Board* bd) {
    return bd->IsFilled() && bd->Panel() && bd->Panel()->IsDestroyablePiece() && bd->PD()->IsSpecial();
}

}  // namespace

void GameManager::StartGame() {
    Debugger::Assert(state == SLF_GAMESTATE::PENDING, "GameManager.StartGame : State is not 'PENDING'.");
    // The start items place nothing until the boosters' pieces land.
    StartRoutine(CoPump());
    SLFRelay::FireOnGameStart();
    State(SLF_GAMESTATE::PLAY);
    canMove = true;
    sw.Restart();
}

void GameManager::RaiseToOneStar() {
    // A cleared level always earns at least one star.
    if (CurrentLevel && CurrentLevel->scoreToReach && !CurrentLevel->scoreToReach->empty()) {
        const int64_t oneStar = (*CurrentLevel->scoreToReach)[0];
        if (score < oneStar) Score(oneStar);
    }
}

void GameManager::ExecuteBonusTime() {
    RaiseToOneStar();
    ForgetBonusTime();
    preparedBonus = CoBonusTime();
    bonusPrepared = true;
    bonusGeneration = LevelGeneration();
    if (!PopupManager::CurrentPopup())
        ShowClearAnimation();
    else
        need2ShowClearAnimation = true;
}

void GameManager::CheckClearAnimation() {
    if (!need2ShowClearAnimation) return;
    need2ShowClearAnimation = false;
    // The level may have ended or been readied again while the popup was open.
    if (IsBonusPrepared()) ShowClearAnimation();
}

void GameManager::ShowClearAnimation() {
    engine::Ref<GameManager> self(this);
    const bool shown =
        PopupManager::Show(ClearAnimationHandler::NAME, engine::Value(), [self](const engine::Value&) {
            if (GameManager* gm = self.get_if()) gm->StartPreparedBonusTime();
        });
    // Without the banner nothing would ever start bonus time, and the level would never end.
    if (!shown) StartPreparedBonusTime();
}

bool GameManager::IsBonusPrepared() const {
    return bonusPrepared && bonusGeneration == LevelGeneration();
}

void GameManager::StartPreparedBonusTime() {
    // A skip or the end of the game has forgotten it: the banner closing later starts nothing.
    if (!IsBonusPrepared() || !preparedBonus) return;
    engine::Routine routine = std::move(*preparedBonus);
    preparedBonus.reset();
    bonusRoutine = StartRoutine(std::move(routine));
}

void GameManager::ForgetBonusTime() {
    if (bonusRoutine.IsRunning()) StopRoutine(bonusRoutine);
    bonusRoutine = {};
    preparedBonus.reset();
    bonusPrepared = false;
    need2ShowClearAnimation = false;
}

void GameManager::StopBonusTime() {
    if (!IsBonusPrepared()) return;
    ForgetBonusTime();
    IncreaseScore(static_cast<int64_t>(bonusScore) * std::max(AllowedMoves() - moves, 0), engine::Vector3{},
                  0);
    const int grade = GetStarGrade();
    EndGame(GAMEOVER_REASON::NONE);
    SLFRelay::FireOnGameOver(true, grade, score);
}

bool GameManager::ExistBonusTime() const {
    return moves < AllowedMoves() || GetDestroyableSpecialPiece() != nullptr;
}

std::vector<Board*> GameManager::GetDestroyableSpecialPieces() const {
    std::vector<Board*> out;
    std::copy_if(boardList.begin(), boardList.end(), std::back_inserter(out), IsDestroyableSpecial);
    return out;
}

Board* GameManager::GetDestroyableSpecialPiece() const {
    auto it = std::find_if(boardList.begin(), boardList.end(), IsDestroyableSpecial);
    return it == boardList.end() ? nullptr : *it;
}

bool GameManager::DestroyAllSpecialPiece() {
    const std::vector<Board*> specials = GetDestroyableSpecialPieces();
    if (specials.empty()) return false;
    for (auto it = specials.rbegin(); it != specials.rend(); ++it)
        (*it)->Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    return true;
}

Board* GameManager::GetBonusTargetBoard() const {
    std::vector<Board*> targets;
    for (Board* bd : boardList)
        if (bd->IsFilled() && bd->PD()->pieceType == PieceType::NORMAL && bd->Panel() &&
            bd->Panel()->IsDestroyablePiece())
            targets.push_back(bd);
    if (targets.empty()) return nullptr;
    return targets[static_cast<size_t>(LSTool::Rand(0, static_cast<int>(targets.size())))];
}

bool GameManager::ConvertNormalToSpecial(int /*remainTimeOrMove*/) {
    PieceDefinition* horizontal = GetPieceDefinition(PieceType::HORIZONTAL);
    PieceDefinition* vertical = GetPieceDefinition(PieceType::VERTICAL);
    if (!horizontal || !vertical) return false;  // no line piece kinds in this scene
    Board* target = GetBonusTargetBoard();
    if (!target) return false;
    const int color = target->ColorIndex();
    target->ResetPiece(LSTool::Rand(0, 2) == 0 ? horizontal : vertical, color);
    IncreaseScore(bonusScore, target->PT(), kBonusScoreColor);
    if (EffectManager* effects = EffectManager::ins.get_if()) {
        effects->ShowRainbowEffect(target->Position(), color);
        effects->ShowColorChangeEffect(target->Position());
    }
    LSSoundHelper::Play("bonus_special");
    return true;
}

engine::Routine GameManager::CoDestroySpecialPieces() {
    while (DestroyAllSpecialPiece()) {
        co_await engine::WaitSeconds(kSpecialsWait);
        while (!IsFinishDropAndMatch()) co_await engine::NextFrame();
    }
}

engine::Routine GameManager::CoBonusTime() {
    while (!IsAllBoardStable()) co_await engine::WaitEndOfFrame();
    co_await engine::WaitSeconds(kBonusStartWait);
    // From here the step routine runs the chain again, the clear step handing back to the drop step.
    State(SLF_GAMESTATE::BONUS);
    if (ExistBonusTime()) {
        SLFRelay::FireOnStartBonus();
        UseMoves = moves;
        while (moves < AllowedMoves()) {
            if (ConvertNormalToSpecial(AllowedMoves() - moves))
                co_await engine::WaitSeconds(kConversionWait);
            else
                co_await CoDestroySpecialPieces();
            // A tuning of 0 would never use the moves up.
            Moves(moves + std::max(movesPerBonus, 1));
        }
    }
    co_await CoDestroySpecialPieces();
    while (!IsFinishDropAndMatch()) co_await engine::WaitSeconds(kSettleRetryWait);
    chainHeld = true;
    LSSoundHelper::Play("level_complete02");
    if (PlaySceneHandler* scene = playScenehandler.get_if()) scene->ShowClearCharacter(true);
    co_await engine::WaitSeconds(kClearCharacterTime);
    if (PlaySceneHandler* scene = playScenehandler.get_if()) scene->ShowClearCharacter(false);
    RaiseToOneStar();
    const int grade = GetStarGrade();
    ForgetBonusTime();
    EndGame(GAMEOVER_REASON::NONE);
    SLFRelay::FireOnGameOver(true, grade, score);
}
