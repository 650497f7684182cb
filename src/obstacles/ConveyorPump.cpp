// The conveyor step: finds the belt lines once per level and, once per move, moves every movable
// line's pieces one cell along.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "board/BasicPanel.h"
#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/HitTargets.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "obstacles/Conveyor.h"
#include "obstacles/ConveyorControl.h"
#include "obstacles/ConveyorLayer.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;
using Type = ConveyorControl::TYPE;

namespace {

// Shared by the piece slides and the belt scroll, so both run for the same time.
constexpr float kSlideSeconds = 1.f;
constexpr float kFrontZ = -3.f;
constexpr size_t kMaxLineCells = 81;

std::string LevelNumber() {
    GameManager* gm = GamePump::GM();
    return std::to_string(gm && gm->CurrentLevel ? gm->CurrentLevel->GlobalIndex() : 0);
}

Conveyor* ViewOf(Board* bd) {
    auto* layer = bd ? dynamic_cast<ConveyorLayer*>(bd->GetLayer(Board::LAYER::CONVEYOR)) : nullptr;
    return layer ? layer->View() : nullptr;
}

// The next cell of a line from bd, or none at its end. A belt that leads off the belt (a neighbour
// without a belt info) is bad data: reported, and the line ends there.
Board* FollowBelt(Board* bd) {
    const ConveyorControl::Info* info = ConveyorControl::GetInfo(bd);
    if (!info || info->Type() == Type::END) return nullptr;
    Board* next = ConveyorControl::GetNeighbor(bd, info->Out());
    if (next && !ConveyorControl::GetInfo(next)) {
        Debugger::Assert(false, "Conveyor error : " + LevelNumber() + " - the belt at " +
                                    bd->PT().ToString() + " leads to " + next->PT().ToString() +
                                    ", which has no belt.");
        return nullptr;
    }
    return next;
}

// Extends cells from its last cell until the belt ends. The visited set is shared by all lines, so
// a cell joins one line at most. Pass open as true for a line that starts at a BEGIN cell and
// false for a possible loop, where meeting a visited cell is the normal end.
void FollowLine(std::vector<Board*>& cells, std::set<Board*>& visited, bool open) {
    for (Board* next = FollowBelt(cells.back()); next; next = FollowBelt(cells.back())) {
        if (visited.count(next)) {
            // A loop closes on its first cell; an open line running into belt already walked is bad data.
            Debugger::Assert(!open, "Conveyor error : " + LevelNumber() + " - the line from " +
                                        cells.front()->PT().ToString() +
                                        " runs into belt of another line at " + next->PT().ToString() + ".");
            return;
        }
        if (cells.size() >= kMaxLineCells) {
            Debugger::Assert(false, "Conveyor error : " + LevelNumber() + " - the line from " +
                                        cells.front()->PT().ToString() + " is longer than the board.");
            return;
        }
        cells.push_back(next);
        visited.insert(next);
    }
}

// Zero means no portal number throughout this step, also for a line that doesn't start at a BEGIN
// cell.
int EntryNumber(const std::vector<Board*>& cells) {
    const ConveyorControl::Info* info = ConveyorControl::GetInfo(cells.front());
    return info && info->Type() == Type::BEGIN ? info->PortalIndex() : 0;
}

int ExitNumber(const std::vector<Board*>& cells) {
    const ConveyorControl::Info* info = ConveyorControl::GetInfo(cells.back());
    // The last cell must be an END and not also the first, so a one-cell line has no exit number.
    return cells.size() > 1 && info && info->Type() == Type::END ? info->PortalIndex() : 0;
}

// Slides a piece view to target keeping its world z; done runs once however the slide ends.
void Slide(engine::GameObject& view, engine::Vector3 target, std::function<void()> done) {
    target.z = view.transform().position().z;
    // Both callbacks share one wrapped call because done lowers moveCount. Running it twice would
    // let the step go on with pieces still sliding, and not running it on a killed tween would
    // hold the step up.
    auto once = CallOnce(std::move(done));
    engine::tween::Move(view.transform(), target, kSlideSeconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete(once)
        ->OnKill(once);
}

// Used for pieces crossing a line's entrance or exit. The mask set here is taken off again when an
// entering piece arrives in its cell.
void ToFront(engine::GameObject& view) {
    engine::Vector3 local = view.transform().localPosition();
    local.z = kFrontZ;
    view.transform().SetLocalPosition(local);
    if (Block* block = view.GetComponent<Block>()) block->SetMaskLayer(true);
}

}  // namespace

// Slides of an earlier level may still finish after the count is zeroed; their callbacks test the
// level guard before lowering it.
void ConveyorPump::ResetPump() {
    moved = false;
    moveCount = 0;
    conveyors.clear();
    UpdateConveyors();
}

void ConveyorPump::UpdateConveyors() {
    conveyors.clear();
    GameManager* gm = GM();
    if (!gm) return;
    std::set<Board*> visited;
    // All BEGIN cells are marked before any line is followed, so a line that runs into another
    // line's start is noticed and stops there.
    for (Board* bd : gm->Boards())
        if (ConveyorControl::GetInfo(bd) && ConveyorControl::GetType(bd) == Type::BEGIN) {
            conveyors.push_back({{bd}});
            visited.insert(bd);
        }
    for (Line& line : conveyors) FollowLine(line.cells, visited, true);
    // What is left was reached from no BEGIN cell, such as a closed loop. The first such cell in
    // board order becomes the front of its line.
    for (Board* bd : gm->Boards()) {
        if (!ConveyorControl::GetInfo(bd) || visited.count(bd)) continue;
        conveyors.push_back({{bd}});
        visited.insert(bd);
        FollowLine(conveyors.back().cells, visited, false);
    }
    // Read only now because the exit number comes from the last cell, which is known once the line
    // has been followed.
    for (Line& line : conveyors) {
        line.entryPortal = EntryNumber(line.cells);
        line.exitPortal = ExitNumber(line.cells);
    }
    CheckPortalChains();
}

void ConveyorPump::CheckPortalChains() {
    // A numbered entrance takes the exit piece of the one line whose exit carries its number; those
    // links must close into rings, or pieces are doubled or lost. Numbers outside a ring are dropped
    // until every one left is in a ring.
    auto count = [this](int number, int Line::*end) {
        return std::count_if(conveyors.begin(), conveyors.end(),
                             [&](const Line& l) { return l.*end == number; });
    };
    // Gives the index of the line whose exit carries the number, or the line count when there is
    // none.
    auto feeder = [this](int number) {
        for (size_t j = 0; j < conveyors.size(); ++j)
            if (conveyors[j].exitPortal == number) return j;
        return conveyors.size();
    };
    // The number is taken by value because a caller passes a line's own entryPortal, which the
    // loop below sets to zero.
    auto drop = [this](int number, const std::string& why) {
        Debugger::Assert(false, "Conveyor error : " + LevelNumber() + " - portal number " +
                                    std::to_string(number) + " " + why + "; it is ignored.");
        for (Line& l : conveyors) {
            if (l.entryPortal == number) l.entryPortal = 0;
            if (l.exitPortal == number) l.exitPortal = 0;
        }
    };
    // Each drop can break a link that other lines relied on, so the scan starts over. Take line A
    // with entry 1, exit 2 and line B with entry 2, exit 3. First 1 goes, having no exit, then 3,
    // having no entrance. Now 2 leads back to A, which has no entry number left, so it goes too.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Line& line : conveyors) {
            for (int number : {line.entryPortal, line.exitPortal}) {
                if (number == 0) continue;
                if (count(number, &Line::entryPortal) != 1 || count(number, &Line::exitPortal) != 1) {
                    drop(number, "does not join one exit to one entrance");
                    changed = true;
                    break;
                }
            }
            if (changed) break;
            if (line.entryPortal == 0) continue;
            // Walk the links back from this entrance; a ring comes back here.
            const Line* at = &line;
            bool ring = false;
            // The step limit ends a walk that gets caught in a ring without this line, possible
            // while later lines haven't had their numbers counted. A line whose entry and exit
            // share one number closes its ring on the first step.
            for (size_t steps = 0; steps <= conveyors.size(); ++steps) {
                const size_t j = feeder(at->entryPortal);
                if (j == conveyors.size()) break;
                at = &conveyors[j];
                if (at == &line) {
                    ring = true;
                    break;
                }
                if (at->entryPortal == 0) break;
            }
            if (!ring) {
                drop(line.entryPortal, "does not close a ring of lines");
                changed = true;
                break;
            }
        }
    }
    int chains = 0;
    for (Line& line : conveyors) {
        if (line.entryPortal == 0 || line.chain >= 0) continue;
        // Gives one chain index to a whole ring by walking back until a marked line is met. With A
        // entry 2, exit 1 and B entry 1, exit 2, A gets 0, then B gets 0, and the walk stops at A.
        // The lookup can't fail here because each number still set lies in a ring.
        for (Line* at = &line; at->chain < 0; at = &conveyors[feeder(at->entryPortal)]) at->chain = chains;
        ++chains;
    }
}

// One cell with no panel definition, or with one that isn't a BasicPanel, holds the whole line
// still.
bool ConveyorPump::IsMoveable(const std::vector<Board*>& line) {
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        PanelDefinition* pnd = (*it)->PND();
        if (!pnd || !dynamic_cast<BasicPanel*>(pnd)) return false;
    }
    return true;
}

// Returns itself while slides are running or boards are unsettled. The call that starts the lines
// sets moved; once moveCount is back to zero, the next call clears the flag and hands over to the
// match step. With no lines, or none that slid, it goes straight to the next end phase.
GamePump* ConveyorPump::Next() {
    GameManager* gm = GM();
    if (moveCount >= 1) return this;
    if (moved) {
        moved = false;
        return gm->matchPump.get();
    }
    if (conveyors.empty()) return GetNextPhaseOfEnd();
    if (!gm->IsAllBoardStable()) return this;

    // A chain of lines joined by portal numbers moves whole or not at all, so no exit piece is
    // copied to an entrance while its own line keeps it.
    std::set<int> blockedChains;
    for (const Line& line : conveyors)
        if (line.chain >= 0 && !IsMoveable(line.cells)) blockedChains.insert(line.chain);

    std::vector<size_t> work;
    for (size_t i = 0; i < conveyors.size(); ++i) work.push_back(i);
    // These outlive a single line because linked lines pass pieces on. Take A with entry 2, exit 1
    // and B with entry 1, exit 2. A moves first, saves its exit piece in carried, copies B's exit
    // piece and forces B next. B then finds A gone from work and takes the carried piece for its
    // own entrance.
    std::shared_ptr<GamePiece> exitPiece, carried;
    bool carriedSet = false;
    std::optional<size_t> forced;
    for (;;) {
        size_t index;
        if (forced) {
            index = *forced;
            work.erase(std::remove(work.begin(), work.end(), index), work.end());
            forced.reset();
        } else if (!work.empty()) {
            index = work.front();
            work.erase(work.begin());
        } else {
            break;
        }
        Line& line = conveyors[index];
        // MoveLine reads the cell before the last one, so a line needs at least two cells.
        // Unchained lines pass the last test because only indexes from 0 up are put into
        // blockedChains.
        if (line.cells.size() < 2 || !IsMoveable(line.cells) || blockedChains.count(line.chain)) continue;
        MoveLine(line, work, exitPiece, carried, carriedSet, forced);
    }
    if (moveCount < 1) return GetNextPhaseOfEnd();
    moved = true;
    return this;
}

void ConveyorPump::MoveLine(Line& line, std::vector<size_t>& work, std::shared_ptr<GamePiece>& exitPiece,
                            std::shared_ptr<GamePiece>& carried, bool& carriedSet,
                            std::optional<size_t>& forced) {
    std::vector<Board*>& cells = line.cells;
    const size_t last = cells.size() - 1;
    LevelGuard guard;
    // Runs from exit to entrance so each piece is read before its cell is overwritten. Cells
    // holding a, b, c save c as the exit piece, then become a, a, b, and the first cell is filled
    // last.
    for (size_t pos = last + 1; pos-- > 0;) {
        Board* cell = cells[pos];
        if (pos == last) {
            exitPiece = cell->PieceShared();
            // Kept only when no earlier line of the ring has set it, since the first line's exit
            // piece is needed by the last line.
            if (!carriedSet) carried = exitPiece;
            cell->Piece(cells[pos - 1]->PieceShared());
            carriedSet = true;
            engine::GameObject* view = exitPiece && exitPiece->PD() ? exitPiece->GO() : nullptr;
            // Only an END cell sends its piece off the board. In a loop the same piece goes round
            // to the first cell and needs no removal.
            if (view && ConveyorControl::GetType(cell) == Type::END) {
                ToFront(*view);
                ++moveCount;
                // The piece leaves the board; a copy of it comes in at an entrance.
                engine::Ref<engine::GameObject> ref = view->ref();
                Slide(*view, ConveyorControl::GetOutPosition(cell), [this, guard, ref] {
                    GamePiece::RemovePiece(ref.get_if());
                    if (guard.Live()) --moveCount;
                });
            }
        } else if (pos > 0) {
            cell->Piece(cells[pos - 1]->PieceShared());
        } else if (ConveyorControl::GetType(cell) != Type::BEGIN) {
            // A line not starting at a BEGIN cell puts the exit piece itself into its first cell,
            // without making a copy.
            cell->Piece(exitPiece);
            carriedSet = false;
            carried = nullptr;
        } else {
            std::shared_ptr<GamePiece> source;
            if (line.entryPortal != 0) {
                // Only lines still in work are searched, as their last cell still holds the piece
                // that will leave. A partner that has moved has overwritten it, which is why
                // carried is used instead.
                auto partner = std::find_if(work.begin(), work.end(), [&](size_t j) {
                    return conveyors[j].exitPortal == line.entryPortal;
                });
                if (partner != work.end()) {
                    forced = *partner;
                    source = conveyors[*partner].cells.back()->PieceShared();
                } else {
                    source = carried;
                    carriedSet = false;
                    carried = nullptr;
                }
            } else {
                // An entrance without a number is fed by its own line's exit.
                source = exitPiece;
                carriedSet = false;
                carried = nullptr;
            }
            if (source && source->PD()) {
                // A new piece is needed because the old one's view is still sliding out at the
                // exit while this one slides in. It starts one cell outside the entrance and takes
                // over the source's definition, colour and fall-back time.
                auto entering = std::make_shared<GamePiece>(cell, source->PD(), source->ColorIndex());
                cell->Piece(entering);
                entering->FallBackTime(source->FallBackTime());
                entering->Position(ConveyorControl::GetInPosition(cell));
                if (engine::GameObject* view = entering->GO()) ToFront(*view);
                if (Conveyor* belt = ViewOf(cell)) belt->IsLightIsOn(true);
            } else {
                cell->Piece(nullptr);
            }
        }
    }
    // Slides start only after all cells have their new pieces. A full three-cell line from BEGIN
    // to END adds one slide for the leaving piece and three here, so Next waits for moveCount to
    // fall from 4 to 0.
    for (Board* cell : cells) {
        if (!cell->IsFilled()) {
            cell->IsNeedDropCheck(true);
        } else if (engine::GameObject* view = cell->Piece()->GO()) {
            // The cell stays in SWAP until the slide's callback makes it STABLE again.
            cell->State(Board::STATE::SWAP);
            ++moveCount;
            engine::TweenManager::Kill(engine::TweenId(std::to_string(view->GetInstanceID()) + "wait"));
            // Held weakly because the piece may be replaced or destroyed during the slide. The
            // callback snaps the view into place only if the cell still holds this very piece, but
            // settles the cell's state and the count either way.
            std::weak_ptr<Layer> piece = cell->Piece()->weak_from_this();
            Slide(*view, cell->Position(), [this, guard, cell, piece] {
                if (!guard.Live()) return;
                if (cell->IsFilled() && cell->Piece() == piece.lock().get()) {
                    if (engine::GameObject* go = cell->Piece()->GO()) {
                        go->transform().SetPosition(cell->Position());
                        if (Block* block = go->GetComponent<Block>()) block->SetMaskLayer(false);
                    }
                }
                if (cell->IsFilled()) cell->IsNeedMatchCheck(true);
                cell->State(Board::STATE::STABLE);
                if (Conveyor* belt = ViewOf(cell)) belt->IsLightIsOn(false);
                --moveCount;
            });
        } else {
            // A piece without a view has nothing to slide; it is where the belt put it.
            cell->IsNeedMatchCheck(true);
        }
        // Also run for empty cells, so the whole belt appears to move; corners and plates ignore
        // the call.
        if (Conveyor* belt = ViewOf(cell)) belt->Move(kSlideSeconds);
    }
}
