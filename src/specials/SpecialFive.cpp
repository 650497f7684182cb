/*
 * Runs the rainbow's power and its pairings, mostly as routines spread over many frames.
 * PerformPower and PerformCombinationPower start the work and return while it is still going; the
 * latter's result is a time in seconds. The sweeps hit the cells of one colour in turn and then
 * splash their neighbours, while the line, bomb and X pairings collect weak pointers to pieces and
 * pass them to CoChainDestroy, which waits for an idle board. Board pointers are held raw across
 * waits, so a routine asks its LevelGuard again before it goes on using them. PumpHold locks the
 * wait step meanwhile and must be released before anything waits for idle.
 */
#include "specials/SpecialFive.h"

#include <algorithm>
#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/LinePiece.h"
#include "board/LockedPanel.h"
#include "board/NormalPiece.h"
#include "board/PanelDefinition.h"
#include "board/SLFUtils.h"
#include "modules/LSTool.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/sound/Vibration.h"
#include "platform/TaskManager.h"
#include "specials/BombPiece.h"
#include "specials/EffectManager.h"
#include "specials/RainbowPiece.h"
#include "specials/XPiece.h"

using LSCommon::LSTool;
using OrvModule::LSSound::LSSoundHelper;
using OrvModule::LSSound::Vibration;

// Calling an empty std::function throws, so it is tested before each call.
std::function<void(int)> SpecialFive::OnAchieveQuest;

namespace {

using PT = PieceDefinition::PieceType;

// Callers test for null and then skip only the visuals; hits and conversions go on without them.
EffectManager* Effects() {
    return EffectManager::ins.get_if();
}

// The piece must already be owned by a shared_ptr, or shared_from_this throws. A null piece gives
// a null pointer.
std::shared_ptr<GamePiece> Shared(GamePiece* gp) {
    return gp ? std::static_pointer_cast<GamePiece>(gp->shared_from_this()) : nullptr;
}

// An empty cell has no definition to ask, so it answers false.
bool IsJollyFish(const Board* bd) {
    PieceDefinition* pd = bd->IsFilled() ? bd->PD() : nullptr;
    return pd && (pd->pieceType == PT::JOLLYFISH || pd->pieceType == PT::JOLLYFISH_2);
}

// A colour icing or burst-cake plate of another colour keeps its splash to itself.
bool IsPlateOfOtherColor(const Board* bd, int colorIndex) {
    PanelDefinition* pnd = bd->PND();
    if (!pnd) return false;
    const bool plate = pnd->panelType == PanelDefinition::PanelType::COLOR_ICING ||
                       pnd->panelType == PanelDefinition::PanelType::BURST_CAKE;
    // With splash colour 2, a plate of colour 2 gives false and is hit, while a plate of colour 3
    // gives true and is left out.
    return plate && bd->Panel()->ColorIndex() != colorIndex;
}

// The filled test must come first, because Piece() is dereferenced right after it. A colour number
// alone is not enough: the piece must also be matchable.
bool IsOfColor(const Board* bd, int colorIndex) {
    return bd->IsFilled() && bd->Piece()->IsMatchable() && bd->ColorIndex() == colorIndex;
}

void Beam(const Board* from, const Board* to, float seconds) {
    if (EffectManager* effects = Effects())
        effects->ShowRainbowBeamEffect(from->Position(), to->Position(), seconds);
}

}  // namespace

// ---- the hold on the wait step ----

void SpecialFive::PumpHold::Take() {
    // A second Take while held does nothing, so one ticket is matched by one release.
    if (held) return;
    GameManager* manager = SLFUtils::GM();
    if (!manager) return;
    gm = engine::Ref<GameManager>(manager);
    ticket = manager->waitStablePump->TakePumpLock();
    held = true;
}

// Runs both by hand and from the destructor. Clearing held before the unlock makes the later call
// a no-op, and a manager that has gone by then is skipped.
void SpecialFive::PumpHold::Release() {
    if (!held) return;
    held = false;
    if (GameManager* manager = gm.get_if()) manager->waitStablePump->ReleasePumpLock(ticket);
}

// ---- the piece ----

engine::Ref<RainbowPiece> SpecialFive::ViewOf(GamePiece* gp) {
    // The result is empty for a null piece, a piece without an object, or an object that is no
    // rainbow view, so callers go through get_if.
    engine::GameObject* go = gp ? gp->GO() : nullptr;
    RainbowPiece* view = go ? go->GetComponent<RainbowPiece>() : nullptr;
    return view ? engine::Ref<RainbowPiece>(view) : engine::Ref<RainbowPiece>();
}

void SpecialFive::OnPieceCreate(GamePiece* gp) {
    // Whatever colour the entry or the run had, a rainbow is colour 0.
    gp->ColorIndex(0);
    if (RainbowPiece* view = ViewOf(gp).get_if()) view->ShowAnimation(RainbowPiece::STATE::IDLE);
}

void SpecialFive::BeforeBirthAnimation(GamePiece* gp) {
    if (RainbowPiece* view = ViewOf(gp).get_if()) view->ShowAnimation(RainbowPiece::STATE::APPEAR);
}

int SpecialFive::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    if (OnAchieveQuest) OnAchieveQuest(kBoosterRainbow);
    return destroyScore;
}

float SpecialFive::ShowDestroyEffect(GamePiece* gp, PieceDefinition*) {
    if (RainbowPiece* view = ViewOf(gp).get_if()) view->ShowAnimation(RainbowPiece::STATE::MATCH);
    return effectTime();
}

std::shared_ptr<std::vector<Board*>> SpecialFive::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>> linkY) {
    // A link leaves out the cell it runs through, as in Match: four linked cells and that cell
    // make five, while three make only four and fall through. The row wins when both directions
    // qualify, and the answer for neither is an empty list, not null.
    if (linkX && linkX->size() > 3) return linkX;
    if (linkY && linkY->size() >= 4) return linkY;
    return std::make_shared<std::vector<Board*>>();
}

bool SpecialFive::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    // A row or a column of five or more through bd, whatever the other direction holds.
    if (linkX.size() > 3 || linkY.size() > 3) return SpecialBirth(bd, linkX, linkY, score);
    // Cleared so that the caller does not read a leftover score when no rainbow is born.
    score = 0;
    return false;
}

// A rainbow set off alone has no partner to name a colour, so one is drawn from those on the
// board. A piece that is in no cell does nothing.
void SpecialFive::PerformPower(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    GameManager* gm = GM();
    if (!bd || !gm) return;
    StartRoutine(CoPerformRainbowPower(bd, gm->GetExistColorIndex()));
}

bool SpecialFive::IsCombinable(GamePiece*, GamePiece* other) {
    PieceDefinition* pd = other ? other->PD() : nullptr;
    // The cast admits a second rainbow whatever its isMatchable flag says.
    return pd && (pd->isMatchable || dynamic_cast<SpecialFive*>(pd));
}

// Picks the routine by the partner's kind. The special kinds are tested before isMatchable, since
// a matchable line piece or bomb would otherwise be swept like a plain one. Returns 2.0 seconds
// for a special partner, 0.3 for a plain one and 0 when no pairing was started.
float SpecialFive::PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) {
    if (!from || !to || !gp || !other) return 0;
    if (OnAchieveQuest) OnAchieveQuest(kBoosterRainbow);
    const engine::Ref<RainbowPiece> view = ViewOf(gp);
    if (RainbowPiece* rainbow = view.get_if()) rainbow->ShowAnimation(RainbowPiece::STATE::MATCH);
    LSSoundHelper::Vibrate(20, Vibration::IOSVibrationType::HEAVY);
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::RAINBOW, -1);

    PieceDefinition* partner = other->PD();
    // The rainbow's layer goes into from and the partner's into to, whichever was dragged.
    auto place = [&] {
        // Both pointers are taken before either cell changes: setting from can drop that cell's
        // hold on the piece it had, which may be the partner still to be placed.
        std::shared_ptr<GamePiece> rainbow = Shared(gp), target = Shared(other);
        from->Piece(rainbow);
        to->Piece(target);
    };
    if (dynamic_cast<LinePiece*>(partner)) {
        place();
        StartRoutine(PerformRainbowHV(Shared(other), other->ColorIndex(), view, from));
        return kSpecialWait;
    }
    if (dynamic_cast<BombPiece*>(partner)) {
        place();
        StartRoutine(PerformRainbowBombPower(to, other->ColorIndex(), view, from));
        return kSpecialWait;
    }
    if (dynamic_cast<SpecialFive*>(partner)) {
        // Second RAINBOW gain, after the one above, for a pair that spends two rainbows. The goal
        // for the pair itself follows at the end of the routine.
        GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::RAINBOW, -1);
        // Read before the routine starts, because the routine removes both pieces and this cell is
        // the centre of its rings.
        Board* otherAt = other->Owner();
        StartRoutine(CoPerformRainbowRainbowPower(from, to, Shared(gp), partner->destroyScore,
                                                  otherAt ? otherAt->PT() : to->PT(), other->ColorIndex()));
        return kSpecialWait;
    }
    if (dynamic_cast<XPiece*>(partner)) {
        place();
        from->RemovePiece(true, kStartDelay, nullptr);
        PerformRainbowXPower(to, other->ColorIndex());
        return kSpecialWait;
    }
    if (partner && partner->isMatchable) {
        StartRoutine(CoPerformRainbowPower(from, to, gp, other));
        // The sweep can outlast these 0.3 seconds; the routine's own hold keeps the wait step
        // locked until it has finished.
        return startDelay();
    }
    return 0;
}

// ---- the sweeps ----

engine::Routine SpecialFive::CoPerformRainbowPower(Board* to, int colorIndex) {
    // Taken before the first wait and asked after each one: once it is no longer live, the Board
    // pointers kept here must not be touched.
    LevelGuard guard;
    std::vector<Board*> splash;
    GainMissionBlock(to->Piece(), SPEPCIAL_JEWEL_TYPE::RAINBOW, colorIndex);
    // splash sits in this routine's frame and the sweep is awaited, so the pointer passed stays
    // valid throughout.
    co_await PerformRainbowPower(to, colorIndex, &splash, ViewOf(to->Piece()));
    if (!guard.Live()) co_return;
    // The last hit of the sweep was given a delay of startDelay, so the splash waits equally long
    // and does not run ahead of it.
    co_await engine::WaitSeconds(startDelay());
    if (!guard.Live()) co_return;
    SplashHit(splash, colorIndex);
}

engine::Routine SpecialFive::CoPerformRainbowPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) {
    LevelGuard guard;
    (void)from;
    // gp and other are raw pointers; these keep both pieces alive through the waits below, even if
    // a cell lets go of them.
    const std::shared_ptr<GamePiece> rainbow = Shared(gp), partner = Shared(other);
    const int otherColor = partner->ColorIndex();
    PumpHold hold;
    // An early co_return needs no release of its own, because the destructor gives the hold back.
    hold.Take();
    int score = destroyScore;
    std::vector<Board*> splash;
    // Adds 100 when a shade layer goes. The sum is paid out only at the end, so a routine cut
    // short scores nothing here.
    score += DestroyShade(gp);
    // The beams start at to, which is no target of the sweep.
    Board* rainbowBd = rainbow->Owner();
    co_await PerformRainbowPower(to, otherColor, &splash, ViewOf(rainbowBd ? rainbowBd->Piece() : nullptr));
    if (!guard.Live()) co_return;

    // Asked again after the sweep, since the partner may have left its cell meanwhile. Without a
    // cell it gets no hit, and the splash falls back to the colour read at the start.
    Board* partnerBd = partner->Owner();
    const int c2 = partnerBd ? partnerBd->ColorIndex() : otherColor;
    if (rainbowBd) rainbowBd->RemovePiece(true, kPartnerDelay, nullptr);
    if (partnerBd) partnerBd->Hit(false, true, kPartnerDelay, false, this, false, -1, nullptr);
    // The sweep collects cells of the partner's colour; adding the rainbow's cell makes its
    // neighbours take splash too and keeps the cell itself from being splashed.
    if (rainbowBd) splash.push_back(rainbowBd);
    co_await engine::WaitSeconds(kPartnerDelay);
    if (!guard.Live()) co_return;

    SplashHit(splash, c2);
    if (GameManager* gm = GM()) gm->IncreaseScore(score, to->PT(), otherColor);
    hold.Release();
}

engine::Routine SpecialFive::PerformRainbowPower(Board* bd, int colorIndex,
                                                 std::vector<Board*>* splashHitBoards,
                                                 engine::Ref<RainbowPiece> rainbow) {
    LevelGuard guard;
    GameManager* gm = GM();
    if (!gm || !bd) co_return;
    if (colorIndex < 0) colorIndex = gm->GetExistColorIndex();
    ShowMatchIdleAnimation(rainbow, true, MATCH_ANIM_DURATION);
    LSSoundHelper::Play("special_rainbow01_1");
    std::vector<Board*> targets;
    for (Board* cell : gm->Boards()) {
        if (!IsOfColor(cell, colorIndex) || !cell->IsStable()) continue;
        // The starting cell gets no beam or hit here but does join the splash list, so its
        // neighbours are splashed as well. The plain pairing hits its partner separately
        // afterwards.
        if (cell != bd) targets.push_back(cell);
        if (splashHitBoards) splashHitBoards->push_back(cell);
    }
    co_await engine::NextFrame();
    if (!guard.Live()) co_return;

    for (Board* target : targets) {
        // Tested again because the list was made earlier: during the beats between beams a cell
        // can be emptied or start to move.
        if (!target->IsFilled() || !target->IsStable()) continue;
        // The beam lasts 0.3 + 0.05 + 0.2 = 0.55 seconds. The hit is ordered after 0.05 and lands
        // 0.3 later, at 0.35, so the beam outlives it by 0.2.
        Beam(bd, target, startDelay() + kBeamStep + 0.2f);
        co_await engine::WaitSeconds(kBeamStep);
        if (!guard.Live()) co_return;
        target->Hit(false, true, startDelay(), false, this, false, -1, nullptr);
    }
    if (RainbowPiece* view = rainbow.get_if()) view->ShowAnimation(RainbowPiece::STATE::DISAPPEAR);
    LSSoundHelper::Play("special_rainbow01_2");
}

void SpecialFive::SplashHit(const std::vector<Board*>& splashHitBoards, int colorIndex) {
    // The cells are all chosen before the first hit, so the effects of one hit cannot change which
    // others are picked.
    std::vector<Board*> targets;
    auto listed = [](const std::vector<Board*>& list, Board* bd) {
        return std::find(list.begin(), list.end(), bd) != list.end();
    };
    for (Board* bd : splashHitBoards)
        for (Board* n : bd->Neighbours()) {
            // A cell between two swept cells is a neighbour of both but is listed once and hit
            // once. Swept cells are left out, as they have their own hits.
            if (n->HasCage() || listed(splashHitBoards, n) || listed(targets, n) || IsJollyFish(n) ||
                IsPlateOfOtherColor(n, colorIndex))
                continue;
            targets.push_back(n);
        }
    for (Board* n : targets) n->Hit(false, true, 0, true, nullptr, false, colorIndex, nullptr);
}

// The cell must have a shade layer and the piece must be one that can break it; a durability below
// 0 ends the check early. Only the plain pairing adds the returned points to its score, the other
// callers drop them.
int SpecialFive::DestroyShade(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    if (!bd || !gp->PD() || !gp->IsDestroyableShaded() || bd->ShadedDurability() < 0) return 0;
    auto* shade = dynamic_cast<ShadeHitLayer*>(bd->GetLayer(Board::LAYER::SHADE));
    if (!shade) return 0;
    shade->Destroy();
    return kShadeScore;
}

void SpecialFive::ShowMatchIdleAnimation(engine::Ref<RainbowPiece> rainbow, bool isNormalBlock, float delay) {
    LevelGuard guard;
    // The callback runs after this call has returned, so it captures by value, and it holds the
    // view through a Ref because the rainbow may be gone by then.
    TaskManager::DoSecondsAfter(
        [guard, rainbow, isNormalBlock] {
            if (!guard.Live()) return;
            if (RainbowPiece* view = rainbow.get_if())
                view->ShowAnimation(isNormalBlock ? RainbowPiece::STATE::MATCH_IDLE
                                                  : RainbowPiece::STATE::MATCH_SPECIAL);
        },
        delay);
}

engine::Routine SpecialFive::Recycle(engine::Ref<engine::GameObject> obj, float waitTime) {
    // There is no level check after this wait: only the Ref is used, and an object that has gone
    // is skipped.
    co_await engine::WaitSeconds(waitTime);
    if (engine::GameObject* go = obj.get_if()) LSPool::Abandon(go);
}

// ---- the conversions and the chain destroy ----

engine::Routine SpecialFive::ConvertColor(Board* source, int colorIndex,
                                          std::function<PieceDefinition*()> make, PieceList& collected) {
    // source and collected belong to the caller, which awaits this routine, so the reference to
    // its list holds across the waits.
    LevelGuard guard;
    GameManager* gm = GM();
    if (!gm) co_return;
    for (Board* bd : gm->Boards()) {
        if (!IsOfColor(bd, colorIndex)) continue;
        PieceDefinition* pd = bd->PD();
        const bool isNormal = dynamic_cast<NormalPiece*>(pd) != nullptr;
        const bool locked = dynamic_cast<LockedPanel*>(bd->PND()) != nullptr;
        // Three cases follow. An unlocked normal piece is converted, a line piece or bomb is kept
        // as it is but collected even when locked, and the rest, such as a locked normal piece, is
        // passed over.
        const bool isLineOrBomb = dynamic_cast<LinePiece*>(pd) || dynamic_cast<BombPiece*>(pd);
        if (isNormal && !locked) {
            // Asked once for each piece, which lets one pass mix horizontal and vertical line
            // pieces. A null answer leaves the piece unconverted and uncollected.
            PieceDefinition* next = make();
            if (!next) continue;
            bd->ResetPiece(next, bd->ColorIndex());
            bd->DestroyCage();
            LSSoundHelper::Play("special_make");
            Beam(source, bd, DESTROY_DURATION);
            if (EffectManager* effects = Effects()) effects->ShowRainbowEffect(bd->Position(), colorIndex);
        } else if (isLineOrBomb) {
            LSSoundHelper::Play("special_make");
            Beam(source, bd, DESTROY_DURATION);
            if (bd != source)
                if (EffectManager* effects = Effects())
                    effects->ShowRainbowEffect(bd->Position(), colorIndex);
        } else {
            continue;
        }
        // Read after the conversion, so the entry is the piece the cell holds now.
        collected.push_back(Shared(bd->Piece()));
        if (bd == source) continue;
        // Spaces the conversions out: twelve pieces besides the source take 12 x 0.05 = 0.6
        // seconds.
        co_await engine::WaitSeconds(kBeamStep);
        if (!guard.Live()) co_return;
    }
}

engine::Routine SpecialFive::PerformRainbowHV(std::shared_ptr<GamePiece> gp, int colorIndex,
                                              engine::Ref<RainbowPiece> rainbow, Board* rainbowBd) {
    LevelGuard guard;
    // Shared because CoChainDestroy outlives this routine and does the release. If this routine
    // stops before handing it on, the last owner's destructor unlocks the wait step.
    auto hold = std::make_shared<PumpHold>();
    hold->Take();
    Board* bd = gp->Owner();
    DestroyShade(rainbowBd->Piece());
    DestroyShade(gp.get());
    // Seeded with the partner, so it goes with the chain even if the pass does not pick up its
    // cell.
    PieceList collected{gp};
    ShowMatchIdleAnimation(rainbow, false, MATCH_ANIM_DURATION);
    LSSoundHelper::Play("special_rainbow01_1");
    GameManager* gm = GM();
    PieceDefinition* horizontal = gm ? gm->GetPieceDefinition(PT::HORIZONTAL) : nullptr;
    PieceDefinition* vertical = gm ? gm->GetPieceDefinition(PT::VERTICAL) : nullptr;
    co_await ConvertColor(
        bd, colorIndex, [horizontal, vertical] { return LSTool::Rand(0, 2) == 1 ? vertical : horizontal; },
        collected);
    if (!guard.Live()) co_return;
    // The same 1.3 seconds that CoChainDestroy waits first, so the rainbow goes at about the time
    // the chain may start.
    rainbowBd->RemovePiece(true, DESTROY_DURATION, nullptr);
    co_await engine::NextFrame();
    if (!guard.Live()) co_return;
    GainMissionBlock(gp.get(), SPEPCIAL_JEWEL_TYPE::LINE_RAINBOW, colorIndex);
    StartRoutine(CoChainDestroy(std::move(collected), "special_stripe01", 0, hold));
}

engine::Routine SpecialFive::PerformRainbowBombPower(Board* bd, int colorIndex,
                                                     engine::Ref<RainbowPiece> rainbow, Board* rainbowBd) {
    LevelGuard guard;
    auto hold = std::make_shared<PumpHold>();
    hold->Take();
    DestroyShade(rainbowBd->Piece());
    DestroyShade(bd->Piece());
    const std::shared_ptr<GamePiece> bomb = Shared(bd->Piece());
    PieceList collected{bomb};
    ShowMatchIdleAnimation(rainbow, false, MATCH_ANIM_DURATION);
    GameManager* gm = GM();
    PieceDefinition* rainbowBomb = gm ? gm->GetPieceDefinition(PT::RAINBOW_BOMB) : nullptr;
    // The partner is turned here because ConvertColor converts only normal pieces. Without a
    // definition it stays as it is, and the pass then collects just the line pieces and bombs of
    // the colour.
    if (rainbowBomb) bd->ResetPiece(rainbowBomb, colorIndex);
    LSSoundHelper::Play("special_rainbow01_1");
    co_await ConvertColor(
        bd, colorIndex, [rainbowBomb] { return rainbowBomb; }, collected);
    if (!guard.Live()) co_return;
    rainbowBd->RemovePiece(true, DESTROY_DURATION, nullptr);
    GainMissionBlock(bomb.get(), SPEPCIAL_JEWEL_TYPE::BOMB_RAINBOW, colorIndex);
    StartRoutine(CoChainDestroy(std::move(collected), "special_bomb01", 0, hold));
}

// Runs without a single wait up to the chain, so it needs no LevelGuard of its own.
void SpecialFive::PerformRainbowXPower(Board* bd, int colorIndex) {
    GameManager* gm = GM();
    PieceDefinition* rainbowX = gm ? gm->GetPieceDefinition(PT::RAINBOW_X) : nullptr;
    PieceList collected{Shared(bd->Piece())};
    if (rainbowX) bd->ResetPiece(rainbowX, 0);
    if (gm)
        for (Board* cell : gm->Boards()) {
            // Narrower than ConvertColor: line pieces and bombs of the colour are neither turned
            // nor collected here.
            if (!IsOfColor(cell, colorIndex) || !dynamic_cast<NormalPiece*>(cell->PD())) continue;
            // A locked piece is not turned but still goes with the chain.
            if (!dynamic_cast<LockedPanel*>(cell->PND()) && rainbowX) {
                cell->ResetPiece(rainbowX, 0);
                Beam(bd, cell, DESTROY_DURATION);
                if (EffectManager* effects = Effects())
                    effects->ShowRainbowEffect(cell->Position(), colorIndex);
            }
            collected.push_back(Shared(cell->Piece()));
        }
    // No hold: nothing of the X's chain needs the wait step kept.
    StartRoutine(CoChainDestroy(std::move(collected), "", 0, nullptr));
    LSSoundHelper::Play("rainbow");
}

engine::Routine SpecialFive::CoChainDestroy(PieceList deathNote, std::string soundFilename, float delay,
                                            std::shared_ptr<PumpHold> hold) {
    LevelGuard guard;
    // As long as the conversion beams last, so the last of them has run out before pieces start to
    // go.
    co_await engine::WaitSeconds(DESTROY_DURATION);
    if (!guard.Live()) co_return;
    // Must come before the loop below: with the wait step still locked by this hold, the board
    // could not become idle and the loop would not end.
    if (hold) hold->Release();
    // The wait step hands back to idle in a frame's step routine, which runs before this one: the
    // pieces go in that very frame, before any run of the converted pieces is matched.
    for (GameManager* gm = GM(); !gm || !gm->IsStable(); gm = GM()) {
        co_await engine::NextFrame();
        if (!guard.Live()) co_return;
    }
    if (!soundFilename.empty()) LSSoundHelper::Play(soundFilename);
    // The list holds weak pointers, so pieces destroyed during the wait fail to lock and are
    // skipped.
    for (const std::weak_ptr<GamePiece>& weak : deathNote) {
        std::shared_ptr<GamePiece> gp = weak.lock();
        Board* bd = gp ? gp->Owner() : nullptr;
        // The owner must still hold this very piece; otherwise an outdated entry would destroy
        // whatever has taken its place in the cell.
        if (!bd || !gp->PD() || !gp->GO() || bd->Piece() != gp.get()) continue;
        DestroyShade(gp.get());
        bd->DestroyCageTogether(delay);
        // The destroy goes outside the cell's pending count: the emptied cell asks for its refill.
        bd->IsNeedDropCheck(true);
    }
}

// ---- rainbow + rainbow ----

engine::Routine SpecialFive::CoPerformRainbowRainbowPower(Board* from, Board* to,
                                                          std::shared_ptr<GamePiece> acting, int score,
                                                          Point otherAt, int otherColor) {
    LevelGuard guard;
    GameManager* gm = GM();
    if (!gm) co_return;
    LSSoundHelper::Play("special_rainbow02");
    from->RemovePiece(true, 0, nullptr);
    to->RemovePiece(true, 0, nullptr);
    if (engine::GameObject* effect = LSPool::GetItem("RainbowTwoEffect", &gm->transform())) {
        engine::Vector3 at = to->LocalPosition();
        at.z -= 2;
        effect->transform().SetLocalPosition(at);
        // Equal X means the two cells share a column, so the pair lies vertically.
        if (auto* two = effect->GetComponent<RainbowTwoEffect>())
            two->PlayAnimation(from->X() == to->X() ? "Vertical" : "Horizontal");
        // Started as a routine of its own, so the effect returns to the pool after 2.15 seconds
        // even if this one stops early.
        StartRoutine(Recycle(engine::Ref<engine::GameObject>(effect), kTwoEffectTime));
    }
    co_await engine::WaitSeconds(kRingStart);
    if (!guard.Live()) co_return;

    // Fetched again, because the pointer from before the wait may no longer be good.
    gm = GM();
    if (!gm) co_return;
    gm->ShootShockWave(to->PT());
    Board* centre = gm->Item(otherAt);
    // Starts at 1 because the centre was already emptied. WIDTH - 1 is the largest gap between two
    // columns, so a centre in the first column still reaches the last, and an empty ring ends the
    // loop sooner.
    for (int r = 1; centre && r <= GameManager::WIDTH - 1; ++r) {
        const std::vector<Board*> ring = centre->GetBoardsFromDistance(r);
        if (ring.empty()) break;
        for (Board* bd : ring) bd->Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        // Each ring is hit within one frame, and the pause comes between rings, which makes the
        // clearing travel outwards.
        co_await engine::WaitSeconds(sequenceDelay());
        if (!guard.Live()) co_return;
    }
    co_await engine::WaitSeconds(kRingEnd);
    if (!guard.Live()) co_return;

    GainMissionBlock(acting.get(), SPEPCIAL_JEWEL_TYPE::RAINBOW_RAINBOW, -1);
    if ((gm = GM())) gm->IncreaseScore(score, to->PT(), otherColor);
}
