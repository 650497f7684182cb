// The level reset, the colour bag and the building of the board from a level record.
#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/UniformRandom.h"
#include "leveldata/ExtraData.h"
#include "modules/LSTool.h"
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"
#include "screens/TutorialHandler.h"
#include "specials/DashBound.h"
#include "specials/SpecialCreator.h"

using Larkspire::Diagnostics::Debugger;
using LSCommon::LSTool;

namespace {

constexpr int kColors = Data::Level::kColorCount;
// A level with at least one mission of this index gets the treasure goal in SetupBoard.
constexpr int kCollectKeyMission = 2;

// The six weights of one weight set; a set of another length is reported and cut or padded with 0.
std::array<int, kColors> SixWeights(const Data::OptInts& set, const char* name) {
    // Starts as all zeros, so a missing set or the tail of a short one counts as weight 0.
    std::array<int, kColors> weights{};
    if (!set || set->size() != static_cast<size_t>(kColors))
        Debugger::Assert(false, std::string("GameManager.GetColorIndices : ") + name + " holds " +
                                    std::to_string(set ? set->size() : 0) + " weights, not 6.");
    // Negative weights become 0, because FillColorBag sizes the bag by the sum of the weights and
    // counts each one down to 0. The set {3, -2, 5} gives {3, 0, 5, 0, 0, 0}.
    if (set)
        for (size_t k = 0; k < weights.size() && k < set->size(); ++k) weights[k] = std::max((*set)[k], 0);
    return weights;
}

}  // namespace

// Takes the game from whatever state it was in to the start of `level`. The order matters: the
// level is stored before the bag is built from it, the bag is ready before the board that draws
// from it, and the pumps are reset once the board stands. `boosters` is read by position, and
// `forScreenShot` leaves running routines alone.
void GameManager::Reset(const std::shared_ptr<Data::Level>& level, const std::vector<bool>& boosters,
                        bool forScreenShot) {
    // A routine such as CoShuffle keeps a list of cells and sets the state after its waits, so one
    // left from the previous level must not run on into this one.
    if (!forScreenShot) StopAllRoutines();
    NextLevelGeneration();
    // The bag is drawn in PENDING: the previous level's BONUS would draw colours from the seeded
    // generator instead.
    State(SLF_GAMESTATE::PENDING);
    CurrentLevel = level;
    // More than a getter: it reads the CurrentLevel set just above and also refills regenColors,
    // from which new pieces take their colours.
    colorIndices = GetColorIndices();
    // Listeners hear of the score only if it really changes, so a reset from 0 fires nothing.
    if (score != 0) {
        score = 0;
        SLFRelay::FireOnChangeScore(0);
    }
    Moves(0);
    ComboCount = 1;
    ExtraMoves = 0;
    UseMoves = 0;
    CanMove(false);
    Seed = LSTool::Seed();
    enabledPump = false;
    chainHeld = false;
    needBoosterCheck = true;

    boosterPieces.clear();
    for (size_t i = 0; i < boosters.size(); ++i) {
        if (!boosters[i]) continue;
        // Slot 0 gives SPECIAL_FIVE, slot 1 a horizontal or vertical piece at even odds, and any
        // later slot a bomb. With {true, false, true} the list becomes SPECIAL_FIVE, BOMB.
        PieceDefinition::PieceType type = PieceDefinition::PieceType::BOMB;
        if (i == 0)
            type = PieceDefinition::PieceType::SPECIAL_FIVE;
        else if (i == 1)
            type = engine::UniformRandom::Range(0, 2) == 0 ? PieceDefinition::PieceType::HORIZONTAL
                                                           : PieceDefinition::PieceType::VERTICAL;
        boosterPieces.push_back(static_cast<int>(type));
    }

    ExplodedBomb = false;
    EscapedPenguinColor = -1;
    PenguinMatchCount = 0;
    GameoverReason = GAMEOVER_REASON::NONE;
    ContinueCount = CrossHammerCount = HammerCount = RainbowCount = 0;
    SpecialCreator::ResesetTarget();

    // Tells SetupBoard that the bag for this level is already drawn. Without the flag it would
    // build the bag a second time and take further numbers from the generator.
    inReset = true;
    SetupBoard(CurrentLevel);
    inReset = false;

    // Each pump is used here without a null check, so all of them must have been created before
    // the first reset.
    for (GamePump* step : std::initializer_list<GamePump*>{
             idlePump.get(), waitStablePump.get(), shufflePump.get(), dropPump.get(), matchPump.get(),
             timebombPump.get(), conveyorPump.get(), penguinJumpPump.get(), climberSpawnPump.get(),
             clearPump.get(), failPump.get(), colorChangerPump.get(), cookieCutterPump.get(),
             snowmanPump.get(), jamJarPump.get(), switchPump.get(), trailerPump.get()})
        step->ResetPump();

    // Fired after the board is built and the pumps are reset, so listeners find the new level in
    // place.
    SLFRelay::FireOnGameReady();
    pump = dropPump.get();
    // Whatever state the steps above left behind, the level begins in PENDING with the drop pump
    // in charge.
    State(SLF_GAMESTATE::PENDING);
    if (TutorialHandler* tutorial = tutorialHandler.get_if())
        tutorial->SetTutorialLevel(CurrentLevel ? CurrentLevel->Index : 0);
}

std::vector<int> GameManager::GetColorIndices() {
    return BuildColorBag(CurrentLevel.get());
}

// Chooses one of the level's three weight sets by its count of straight fails, fills the bag from
// it and returns the colours whose weight is above 0, in ascending order. Without a level the
// weights stay 0, which leaves an empty bag and an empty list.
std::vector<int> GameManager::BuildColorBag(Data::Level* level) {
    std::array<int, kColors> weights{};
    if (level) {
        // Both limits are exclusive, and the higher one has to be tested first. With
        // hardToNormalFailCount 3 and normalToEasyFailCount 6, 0 to 3 fails use the hard set, 4 to
        // 6 the normal set, and 7 or more the easy set.
        const int fails = level->StraightFailCount();
        if (fails > level->normalToEasyFailCount)
            weights = SixWeights(level->easyProbability, "easyProbability");
        else if (fails > level->hardToNormalFailCount)
            weights = SixWeights(level->normalProbability, "normalProbability");
        else
            weights = SixWeights(level->hardProbability, "hardProbability");
    }
    FillColorBag(weights);
    std::vector<int> colors;
    for (int c = 0; c < kColors; ++c)
        if (weights[static_cast<size_t>(c)] > 0) colors.push_back(c);
    Debugger::Assert(!colors.empty(), "GameManager.GetColorIndices : every colour weight is 0.");
    return colors;
}

// Rebuilds regenColors so that one lap through it yields each colour exactly as often as its
// weight, in random order. Weights must not be negative.
void GameManager::FillColorBag(const std::array<int, Data::Level::kColorCount>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    regenColorIndex = 0;
    regenColors.assign(static_cast<size_t>(total), 0);
    // With no weight at all, the search below for the next colour with something left would run
    // past the end of `weights`.
    if (total == 0) return;
    // Random positions, filled with the colours in ascending order, each as often as its weight.
    size_t color = 0;
    // `left` is how many entries the current colour still has to place. For weights {2, 0, 1, 0,
    // 0, 0} and positions visited as 2, 0, 1, colour 0 takes positions 2 and 0, colour 1 is passed
    // over, and colour 2 takes position 1, giving the bag {0, 2, 0}.
    int left = weights[0];
    LSTool::ExecuteForEachRandomIndex(0, total - 1, [&](int position) {
        while (left == 0) left = weights[++color];
        regenColors[static_cast<size_t>(position)] = static_cast<int>(color);
        --left;
        return true;
    });
}

// Prefers the colours this level uses and falls back to all six when they offer no other. With
// colorIndices {2} and `except` 2, the choice is among 0, 1, 3, 4 and 5, so the list drawn from is
// not empty.
int GameManager::ColorOtherThan(int except) const {
    std::vector<int> others;
    for (int c : colorIndices)
        if (c != except) others.push_back(c);
    if (others.empty())
        for (int c = 0; c < kColors; ++c)
            if (c != except) others.push_back(c);
    // Random, so that breaking up runs on a one-colour board does not cycle between two colours.
    return others[static_cast<size_t>(engine::UniformRandom::Range(0, static_cast<int>(others.size())))];
}

// Gives the next colour that differs from `except`; -1 excludes nothing, as ShuffleColors uses it.
// In BONUS the six colours are drawn alike and the bag is left untouched. In other states the
// shuffled bag is walked, which keeps the level's weights.
int GameManager::GetRandomColorIndex(int except) {
    if (state == SLF_GAMESTATE::BONUS) {
        // Six colours alike: a handful of redraws always finds another one in practice.
        for (int tries = 0; tries < 64; ++tries) {
            const int color = LSTool::Rand(0, kColors);
            if (color != except) return color;
        }
        // Ends the redraws with a valid colour that is still not `except`: 5 wraps round to 0.
        return (except + 1) % kColors;
    }
    // Happens after a level whose weights are all 0, or before a bag was built. The replacement
    // holds one entry of each colour and stays in use until the next FillColorBag.
    if (regenColors.empty()) {
        Debugger::Assert(false,
                         "GameManager.GetRandomColorIndex : the colour bag is empty; every colour "
                         "is drawn alike.");
        std::array<int, kColors> equal;
        equal.fill(1);
        FillColorBag(equal);
    }
    const int total = static_cast<int>(regenColors.size());
    if (regenColorIndex >= total) regenColorIndex = 0;
    // The bag is walked in turn, so one lap finds any colour it holds besides `except`.
    for (int tries = 0; tries < total; ++tries) {
        const int color = regenColors[static_cast<size_t>(regenColorIndex)];
        // The position moves on even past a colour that is refused, so that entry is used up for
        // this lap. From position 0 of {0, 2, 0} with `except` 0, the call skips the first entry,
        // returns 2 and leaves the position at 2.
        regenColorIndex = (regenColorIndex + 1) % total;
        if (color != except) return color;
    }
    Debugger::Assert(false, "GameManager.GetRandomColorIndex : the colour bag holds only colour " +
                                std::to_string(except) + "; another colour is given.");
    return ColorOtherThan(except);
}

// Looks through the cells in random order and returns the colour of the first filled one with a
// matchable piece. If there is none the result is 0, which a caller cannot tell from a real colour
// 0.
int GameManager::GetExistColorIndex() {
    int found = 0;
    LSTool::ExecuteForEachRandomIndex(0, static_cast<int>(boardList.size()) - 1, [&](int index) {
        Board* bd = boardList[static_cast<size_t>(index)];
        // IsFilled has to come first, as PD() is dereferenced right after it. Returning true goes
        // on to the next cell, returning false ends the search.
        if (!bd->IsFilled() || !bd->PD()->isMatchable) return true;
        found = bd->ColorIndex();
        return false;
    });
    return found;
}

// Builds the board in stages: the previous level's queues and dispensers go, presets are placed
// above the columns, each cell is filled from its record, and then come the steps that need the
// whole board. A bad entry is reported and skipped while the rest is still built. A level without
// a board returns before anything is changed.
void GameManager::SetupBoard(const std::shared_ptr<Data::Level>& level) {
    if (!level || !level->boardDatas) {
        Debugger::Assert(false, "GameManager.SetupBoard : the level has no board.");
        return;
    }
    // Set up without a reset (an editor or a test): the bag still follows this level's weights.
    if (!inReset) colorIndices = BuildColorBag(level.get());
    TrailerAnimationCount = 0;
    trailerMoveCount.fill(0);

    for (auto& queue : PrePieceList) queue.clear();
    // The view goes back to the pool before its slot is cleared. The slots must be empty here,
    // because the preset loop takes a filled slot for a second dispenser in the same column.
    for (auto& slot : PreSpecialCreatorList) {
        if (SpecialCreator* view = slot.get_if()) LSPool::Abandon(&view->gameObject());
        slot = nullptr;
    }
    std::vector<SpecialCreator*> topRow;
    if (level->prePieceDatas)
        for (const Data::PresetData& preset : *level->prePieceDatas) {
            const ExtraPresetData data = ExtraPresetData::Parse(preset.param.value_or(""));
            // The column indexes both PrePieceList and PreSpecialCreatorList, so it is checked
            // before either is touched.
            if (data.posx < 0 || data.posx >= WIDTH) {
                Debugger::Assert(false, "GameManager.SetupBoard : a preset names column " +
                                            std::to_string(data.posx) + "; it is skipped.");
                continue;
            }
            const size_t column = static_cast<size_t>(data.posx);
            if (data.index > 0 && PreSpecialCreatorList[column]) {
                // A second view would be lost to the pool and go on counting moves for its type.
                Debugger::Assert(false, "GameManager.SetupBoard : column " + std::to_string(data.posx) +
                                            " already has a dispenser; the next one is skipped.");
            } else if (data.index > 0) {
                if (SpecialCreator* view = PlacePresetCreator(data)) {
                    if (data.posy == 0) topRow.push_back(view);
                    PreSpecialCreatorList[column] = engine::Ref<SpecialCreator>(view);
                }
                // Queued even if the pool had no view to give. Unlike a preset without a
                // dispenser, the colour is not required to be above 0 here.
                PrePieceList[column].push_back(data.color);
            } else if (data.color > 0) {
                PrePieceList[column].push_back(data.color);
            }
        }
    // A full row of one kind reads as the board's edge: it releases as ever, but is not shown.
    if (topRow.size() == static_cast<size_t>(WIDTH) &&
        std::all_of(topRow.begin(), topRow.end(), [&](const SpecialCreator* view) {
            return view->TypeIndex() == topRow.front()->TypeIndex();
        }))
        for (SpecialCreator* view : topRow) view->Hide();

    const auto& datas = *level->boardDatas;
    Debugger::Assert(datas.size() == static_cast<size_t>(Data::Level::kBoardCells),
                     "GameManager.SetupBoard : the level has " + std::to_string(datas.size()) +
                         " cells, not 81; the missing ones stay empty.");
    FixedColorMap fixedDict;
    std::vector<Point> outline;
    // Layers whose mechanisms are not built leave their slot empty: say so once per kind and level.
    std::array<bool, static_cast<size_t>(Board::LAYER::COUNT)> unbuiltReported{};
    auto place = [&](Board* bd, Board::LAYER layer, auto create) {
        create();
        if (bd->GetLayer(layer) || unbuiltReported[static_cast<size_t>(layer)]) return;
        unbuiltReported[static_cast<size_t>(layer)] = true;
        engine::Log::Warning("GameManager.SetupBoard : layer " + std::to_string(static_cast<int>(layer)) +
                             " is not built yet; its entries (first at " + bd->PT().ToString() +
                             ") are skipped.");
    };
    for (int k = 0; k < Data::Level::kBoardCells; ++k) {
        // Records run from the top row down, left to right, while y grows upward. Record 0 is cell
        // (0, 8), record 10 is (1, 7) and record 80 is (8, 0).
        Board* bd = Item(k % WIDTH, HEIGHT - 1 - k / WIDTH);
        if (!bd) continue;
        // Done before the record is looked at, so a cell with no record is also cleared of the
        // previous level's contents.
        bd->ResetBoard();
        if (k >= static_cast<int>(datas.size()) || !datas[static_cast<size_t>(k)].entityDatas) continue;
        for (const Data::EntityData& entry : *datas[static_cast<size_t>(k)].entityDatas) {
            const std::string param = entry.param.value_or("");
            switch (entry.layer) {
                case 0: {
                    PanelDefinition* pnd = GetPanelDefinition(entry.index);
                    if (!pnd) {
                        Debugger::Assert(false, "GameManager.SetupBoard : panel type " +
                                                    std::to_string(entry.index) + " is not registered; " +
                                                    bd->PT().ToString() + " skips it.");
                        break;
                    }
                    bd->CreatePanel(pnd, param);
                    // Panels of these four types stay out of the board's outline. Any other type
                    // joins it through the default case, including one added later.
                    switch (pnd->panelType) {
                        case PanelDefinition::PanelType::EMPTY:
                        case PanelDefinition::PanelType::INVISIBLE_OBSTRUCTION:
                        case PanelDefinition::PanelType::CREATOR:
                        case PanelDefinition::PanelType::SPECIAL_CREATOR:
                            break;
                        default:
                            outline.push_back(bd->PT());
                            break;
                    }
                    break;
                }
                case 1:
                    place(bd, Board::LAYER::CONVEYOR, [&] { bd->CreateConveyor(param); });
                    break;
                case 2:
                    bd->CreateShade(param);
                    break;
                case 3:
                    place(bd, Board::LAYER::PORTAL, [&] { bd->CreatePortal(param); });
                    break;
                case 4: {
                    PieceDefinition* pd = GetPieceDefinition(entry.index);
                    if (!pd) {
                        Debugger::Assert(false, "GameManager.SetupBoard : piece type " +
                                                    std::to_string(entry.index) + " is not registered; " +
                                                    bd->PT().ToString() + " skips it.");
                        break;
                    }
                    // The panel is looked up as it stands at this moment, so a cell's layer 0
                    // entry has to come before its layer 4 entry for its panel to count here.
                    BoardPanel* panel = bd->Panel();
                    if (!panel || !panel->IsFillable() || param.empty()) break;
                    // An entry that is not a start piece creates nothing; the cell is only marked
                    // for the drop check.
                    if (!entry.startPiece) {
                        bd->IsNeedDropCheck(true);
                        break;
                    }
                    bd->CreatePiece(pd, param);
                    // Notes for each start piece whether its record names a colour; 0 means it
                    // does not. The two passes at the end of this method receive this map.
                    if (GamePiece* gp = bd->Piece())
                        fixedDict[CellIndex(bd)] = gp->PieceData() && gp->PieceData()->color != 0;
                    break;
                }
                case 5:
                    bd->CreateCage(entry.index, param);
                    break;
                default:
                    Debugger::Assert(false, "GameManager.SetupBoard : unknown layer " +
                                                std::to_string(entry.layer) + " at " + bd->PT().ToString() +
                                                ".");
                    break;
            }
        }
    }
    // From here on the steps look across cells, so they wait until the loop has gone through the
    // whole board.
    UpdatePortals();
    if (DashBound* outlineView = bound.get_if()) {
        // The outline's mesh is laid out in cells from the centre of cell (0, 0): its object
        // stands there, or the whole outline lands four cells up and right of the board.
        if (const Board* origin = Item(0, 0))
            outlineView->transform().SetLocalPosition(origin->LocalPosition());
        outlineView->blockScale = Size();
        outlineView->SetBlockPositions(outline);
    }
    bool collectKey = false;
    if (level->missionDatas)
        for (const Data::MissionData& mission : *level->missionDatas)
            collectKey = collectKey || mission.missionIndex == kCollectKeyMission;
    // The else branch matters too: it removes a goal that an earlier level may have shown.
    if (collectKey)
        ShowTreasureGoal(*level);
    else
        ClearTreasureGoal();
    // The start matches are dealt with last, so that pass sees the colours as the trailer pass
    // left them.
    ChangeTrailerPawColor(fixedDict);
    EliminateStartMatch(fixedDict);
}

// Takes a dispenser view from the pool and sets it just above the top cell of its column. Returns
// null if the pool has none, and the caller then leaves the column's slot empty.
SpecialCreator* GameManager::PlacePresetCreator(const ExtraPresetData& data) {
    auto* view = LSPool::GetItem<SpecialCreator>("SpecialCreator", &transform());
    Debugger::Assert(view != nullptr,
                     "GameManager.SetupBoard : the view \"SpecialCreator\" has no dispenser.");
    if (!view) return nullptr;
    // The preset counts colours from 1 and the view from 0, so a preset colour of 3 is passed as
    // 2.
    view->ChangePanelInfo(data.color - 1, 0);
    if (view->PT) view->PT->PT = Point(data.posx, HEIGHT);
    // Positions are measured from the middle column and row, both 4. Column 0 lies 4 cells to the
    // left, column 8 lies 4 to the right, and row HEIGHT is 9 - 4 = 5 steps up, one above the top
    // row.
    view->SetLocalPosition(engine::Vector3{(data.posx - 4) * BOARD_RATIO, 5, 0} * Size());
    SLFUtils::autoScale(&view->gameObject(), 1);
    return view;
}

void GameManager::LoadTuning(std::string_view settingsName) {
    LoadTuning(engine::Resources::LoadSettings(settingsName));
}

// Overwrites the tuning fields that `settings` names and leaves the others at their current value.
// One value of the wrong kind is logged and skipped without stopping the rest.
void GameManager::LoadTuning(const nlohmann::ordered_json& settings) {
    const std::string where = "GameManager.LoadTuning : ";
    auto read = [&](const char* name, auto& field) {
        auto it = settings.find(name);
        if (it == settings.end()) return;
        using T = std::decay_t<decltype(field)>;
        // bool is tested first because it also counts as an integral type in C++, and JSON true
        // would then fail the integer test. An integer field refuses 2.5, while a floating-point
        // field accepts a whole number such as 9.
        const bool fits = std::is_same_v<T, bool> ? it->is_boolean()
                          : std::is_integral_v<T> ? it->is_number_integer()
                                                  : it->is_number();
        if (!fits) {
            engine::Log::Error(where + "\"" + name + "\" has the wrong kind of value; the default is kept.");
            return;
        }
        // Converted only after the check: get would throw on a string and would silently cut 2.5
        // to 2 for an integer field.
        field = it->template get<T>();
    };
    // The keys must match the JSON names exactly, including case; a misspelt key in the settings
    // counts as absent and is not reported.
    read("bonusScore", bonusScore);
    read("movesPerBonus", movesPerBonus);
    read("switchSpeed", switchSpeed);
    read("suggestionTimer", suggestionTimer);
    read("gravity", gravity);
    read("startVelocity", startVelocity);
    read("maxVelocity", maxVelocity);
    read("useJellyBounce", useJellyBounce);
    read("bounceDuration", bounceDuration);
    read("sloshingRatio", sloshingRatio);
    read("bounceRatio", bounceRatio);
}
