/*
 * Keeps a cell's piece rule object, colour and pooled view in step with each other. The
 * constructors and ChangeColor lead to Reset, which stores the new rule and colour, gives the old
 * view back, picks a template name and hands it to ChangePiece, which takes the new view from the
 * pool and sets it up. The rest works on that view through refs that can be empty at any time, so
 * getters fall back to a default, and moves, swaps and colour changes carry on at once without it.
 */
#include "board/GamePiece.h"

#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "modules/pool/LSPool.h"
#include "obstacles/TimeBomb.h"
#include "obstacles/TimeBombPiece.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

const std::array<std::string, 6> GamePiece::QuartzSkin = {"QuartzRed",  "QuartzYellow", "QuartzGreen",
                                                          "QuartzBlue", "QuartzPurple", "QuartzOrange"};

GamePiece::GamePiece(Board* owner, PieceDefinition* pd, const std::string& param) : Layer(owner) {
    Debugger::Assert(pd != nullptr, "GamePiece.GamePiece : PieceDefinition is null.");
    if (!pd) return;
    pieceData = pd->ConvertToData(param);
    // Entry colours count from 1 and 0 means none given, so entry 3 becomes index 2. Entry 0
    // becomes -1: a matchable piece then draws a random colour, or takes 0 without a manager,
    // while for other pieces Reset raises the -1 to 0.
    int color = pieceData->color - 1;
    if (pd->isMatchable && pieceData->color == 0) {
        GameManager* gm = GM();
        color = gm ? gm->GetRandomColorIndex(-1) : 0;
    }
    // Reset takes a plain pointer to the text, so this local has to live until that call returns.
    const std::optional<std::string> info = pieceData->info;
    Reset(pd, color, info ? &*info : nullptr, false);
    // A bomb placed by the level starts with its entry's own counter.
    if (dynamic_cast<TimeBombPiece*>(pd)) FallBackTime(TimeBombPiece::EntryFallBackTime(*pieceData));
}

GamePiece::GamePiece(Board* owner, PieceDefinition* pd, int colorIndex) : Layer(owner) {
    GameManager* gm = GM();
    // Set before Reset, so the level's default is already in place when the create hook runs in
    // ChangePiece.
    if (gm && gm->CurrentLevel) fallBackTime = gm->CurrentLevel->defaultFallBackTime;
    Reset(pd, colorIndex, nullptr, false);
}

GamePiece::~GamePiece() = default;

// Without a rule object nothing changes, and the old piece stays whole. Otherwise the layer is
// reused in its slot for a new piece: the state returns to STABLE and the fall speed to the start
// value.
void GamePiece::Reset(PieceDefinition* newPd, int newColor, const std::string* param, bool isColorChanger) {
    Debugger::Assert(newPd != nullptr, "GamePiece.Reset : PieceDefinition is null.");
    if (!newPd) return;
    const bool keepsCounter = isColorChanger && newPd->pieceType == PieceDefinition::PieceType::TIME_BOMB;
    // Read before pd is replaced, because FallBackTime() answers by the current rule and gives 0
    // for anything but a time bomb.
    const int counter = keepsCounter ? FallBackTime() : 0;
    state = STATE::STABLE;
    pd = newPd;
    GameManager* gm = GM();
    velocity = gm ? gm->startVelocity : 0;
    ColorIndex(std::max(newColor, 0));
    // Giving the view back completes its tweens, so their completions run here, with the new rule
    // and colour already stored but the refs still on the old view.
    RemovePiece(GO());
    piece = nullptr;
    block = nullptr;
    std::string name = pd->TemplateName();
    if (param && *param == "Quartz") {
        // Level data may carry a colour past the six skins.
        const int skins = static_cast<int>(QuartzSkin.size());
        Debugger::Assert(ColorIndex() < skins, "GamePiece.Reset : no quartz skin for colour " +
                                                   std::to_string(ColorIndex()) + "; the last one is used.");
        // Index 7, for example, is clamped to 5 and shows QuartzOrange.
        name = QuartzSkin[static_cast<size_t>(std::clamp(ColorIndex(), 0, skins - 1))];
    }
    ChangePiece(name, param);
    // Must follow ChangePiece, so that the counter is also written to the new bomb view.
    if (keepsCounter) FallBackTime(counter);
}

// Overwrites the view refs without giving an earlier view back, so callers first remove it and
// clear both refs. If no usable view is found, the refs stay as they were, which is then empty.
void GamePiece::ChangePiece(const std::string& name, const std::string* info) {
    GameManager* gm = GM();
    engine::GameObject* go = LSPool::GetItem(name, gm ? &gm->transform() : nullptr);
    if (!go) return;  // the pool has reported the name
    ::Block* view = go->GetComponent<::Block>();
    Debugger::Assert(view != nullptr, "GamePiece.ChangePiece : " + name + " has no piece view.");
    if (!view) {
        LSPool::Abandon(go);
        return;
    }
    piece = engine::Ref<engine::GameObject>(go);
    block = engine::Ref<::Block>(view);
    if (owner) {
        view->SetPosition(owner->Position());
        UpdateTracker(owner->PT());
    }
    view->SetColor(ColorIndex());
    view->UpdatePiece(info ? *info : std::string());
    // The hook runs once the refs, position and colour are set, so it can work with the view
    // through this piece.
    if (pd) pd->FireOnPieceCreate(this);
    SLFUtils::autoScalePadded(go);
    view->ReScale();
    // Taken after both scaling steps, so OrgScale() includes them.
    orgScale = go->transform().localScale();
}

// Setting none clears only the rule and leaves the view in place. A new rule keeps the colour,
// state, speed and counter, unlike Reset.
void GamePiece::PD(PieceDefinition* value) {
    if (pd == value) return;
    pd = value;
    if (!pd) return;
    // A view already held goes back first, or it would stay taken from the pool for good.
    RemovePiece(GO());
    piece = nullptr;
    block = nullptr;
    ChangePiece(pd->TemplateName(), nullptr);
}

// Only points the refs at the object; a view held before is not given back to the pool here.
void GamePiece::GO(engine::GameObject* go) {
    piece = engine::Ref<engine::GameObject>(go);
    block = engine::Ref<::Block>(go ? go->GetComponent<::Block>() : nullptr);
}

// The view is not moved to the new cell; only its tracker follows.
void GamePiece::Owner(Board* value) {
    if (owner == value) return;
    owner = value;
    if (owner) UpdateTracker(owner->PT());
}

void GamePiece::UpdateTracker(Point pt) {
    if (::Block* view = block.get_if(); view && view->PT) view->PT->PT = pt;
}

int GamePiece::FallBackTime() const {
    // The layer keeps the counter, so a bomb without a view still counts and never reads as gone off.
    if (!pd || pd->pieceType != PieceDefinition::PieceType::TIME_BOMB) return 0;
    return fallBackTime;
}

// The value is stored whatever the piece is, and shown only when both the rule and the view are of
// the time bomb kind.
void GamePiece::FallBackTime(int value) {
    fallBackTime = value;
    if (!dynamic_cast<TimeBombPiece*>(pd)) return;
    if (auto* view = dynamic_cast<TimeBomb*>(block.get_if())) view->FallBackTime(value);
}

engine::Vector3 GamePiece::Position() const {
    engine::GameObject* go = GO();
    return go ? go->transform().position() : engine::Vector3{};
}

void GamePiece::Position(engine::Vector3 value) {
    if (engine::GameObject* go = GO()) go->transform().SetPosition(value);
}

engine::Vector3 GamePiece::LocalPosition() const {
    engine::GameObject* go = GO();
    return go ? go->transform().localPosition() : engine::Vector3{};
}

void GamePiece::LocalPosition(engine::Vector3 value) {
    engine::GameObject* go = GO();
    Debugger::Assert(go != nullptr, "GamePiece.LocalPosition : GO is null");
    if (go) go->transform().SetLocalPosition(value);
}

engine::Vector3 GamePiece::Scale() const {
    engine::GameObject* go = GO();
    // Without a view the scale reads as one, the same value orgScale starts with.
    return go ? go->transform().localScale() : engine::Vector3::One();
}

void GamePiece::Scale(engine::Vector3 value) {
    engine::GameObject* go = GO();
    Debugger::Assert(go != nullptr, "GamePiece.LocalScale : GO is null");
    if (go) go->transform().SetLocalScale(value);
}

namespace {
// The pointer to member lets the flag getters share one null check, each with its own message.
bool Flag(const PieceDefinition* pd, bool PieceDefinition::*flag, const char* message) {
    Debugger::Assert(pd != nullptr, message);
    return pd && pd->*flag;
}
}  // namespace

bool GamePiece::IsMatchable() const {
    return Flag(pd, &PieceDefinition::isMatchable, "GamePiece.IsMatchable : PD is null.");
}
bool GamePiece::IsFallable() const {
    return Flag(pd, &PieceDefinition::isFallable, "GamePiece.AllowGravity : PD is null.");
}
bool GamePiece::IsDestroyable() const {
    return Flag(pd, &PieceDefinition::isDestroyable, "GamePiece.IsDestroyable : PD is null.");
}
bool GamePiece::IsDestroyableShaded() const {
    return Flag(pd, &PieceDefinition::isDestroyableShaded, "GamePiece.IsDestroyableShade : PD is null.");
}
bool GamePiece::IsSplashHitable() const {
    return Flag(pd, &PieceDefinition::isSplashHitable, "GamePiece.IsSplashHitable : PD is null.");
}

void GamePiece::Move(engine::Vector3 targetPos, float dur, std::function<void()> callback) {
    // Without a view there is nothing to wait for; the completion still runs.
    if (::Block* view = block.get_if())
        view->Move(targetPos, dur, std::move(callback));
    else if (callback)
        callback();
}

// Without a view the callback runs before this call returns, so a caller must have its own state
// ready beforehand.
void GamePiece::MoveSwap(engine::Vector3 targetPos, float dur, std::function<void()> callback) {
    if (::Block* view = block.get_if())
        view->Swap(targetPos, dur, std::move(callback));
    else if (callback)
        callback();
}

// The change waits for the view's idle scale to end, or happens at once without a view. The layer
// is held weakly: if it is gone by then, or was never owned by a shared_ptr, Reset is skipped but
// the callback still runs. newPd is kept as a bare pointer and must outlive the wait.
void GamePiece::ChangeColor(PieceDefinition* newPd, int newColor, std::function<void()> callback) {
    std::weak_ptr<Layer> weak = weak_from_this();
    auto change = [weak, newPd, newColor, callback = std::move(callback)] {
        if (auto self = std::static_pointer_cast<GamePiece>(weak.lock()))
            self->Reset(newPd, newColor, nullptr, true);
        if (callback) callback();
    };
    if (::Block* view = block.get_if())
        view->IdleScale(std::move(change));
    else
        change();
}

void GamePiece::ShootShockWave(engine::Vector3 newPosOffset, float duration, float delay) {
    // The offset is added to where the view is now, not to the centre of its cell.
    if (::Block* view = block.get_if()) view->Shock(Position() + newPosOffset, duration, delay);
}

std::string GamePiece::ToString() const {
    return "GP[Point:" + (owner ? owner->PT().ToString() : std::string("(?,?)")) +
           ", PD:" + (pd ? pd->TypeName() : std::string("Unknown")) +
           ", Color:" + std::to_string(ColorIndex()) + "]";
}
