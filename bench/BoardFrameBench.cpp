// One frame of a full 9 x 9 board in PLAY with every cell settled, the step routine running on the
// idle step. Target: <= 20 us of board logic (the manager's update and the step decision); the whole
// engine frame, mostly the draw list of the 81 views, is printed beside it against the same mark.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardBenchScene.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "board/RuleObjectSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screens/Function.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"

namespace {

// 81 basic cells of normal pieces without a run: colours step by one along a row, two up a column,
// but for the one move, in the top right corner so the idle step's move search walks the whole board.
std::shared_ptr<Data::Level> FullLevel() {
    auto level = std::make_shared<Data::Level>();
    level->key = "Level_Bench";
    level->allowedMoves = 20;
    level->scoreToReach = std::vector<int>{1000, 2000, 3000};
    level->missionDatas = std::vector<Data::MissionData>{
        {static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_GLASS), 0, 1}};
    level->boardDatas.emplace();
    for (int k = 0; k < 81; ++k) {
        const int x = k % 9;
        const int y = 8 - k / 9;
        const bool move = (x == 7 && y == 8) || (x == 6 && y == 7);
        const int color = move ? 1 : (x + 2 * y) % 6 + 1;
        Data::BoardData cell;
        cell.entityDatas.emplace();
        cell.entityDatas->push_back({0, 0, false, std::string(R"({"s":1,"c":0})")});
        cell.entityDatas->push_back({4, 0, true, R"({"s":1,"c":)" + std::to_string(color) + "}"});
        level->boardDatas->push_back(cell);
    }
    return level;
}

// The full level set up and played until the idle step is current.
struct SettledBoard : BoardBenchScene {
    SettledBoard() {
        auto level = FullLevel();
        gm->CurrentLevel = level;
        gm->SetupBoard(level);
        board.overlay->UpdateMission(*level);
        gm->dropPump->ResetPump();
        gm->State(SLF_GAMESTATE::PLAY);
        gm->CanMove(true);
        gm->StartRoutine(gm->CoPump());
        for (int i = 0; i < 600 && !(gm->IsStable() && gm->IsFinishDropAndMatch()); ++i) engine.StepFrames(1);
    }
};

void BM_SettledBoardStep(benchmark::State& state) {
    SettledBoard board;
    if (!board.gm->IsStable()) state.SkipWithError("the board did not settle");
    // What the board does in one frame: the manager's update and the routine's step decision.
    for (auto _ : state) {
        board.gm->Update();
        if (GamePump* next = board.gm->pump->Next()) board.gm->pump = next;
        benchmark::DoNotOptimize(board.gm->pump);
    }
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_SettledBoardStep)->Unit(benchmark::kMicrosecond);

void BM_SettledBoardFrame(benchmark::State& state) {
    SettledBoard board;
    if (!board.gm->IsStable()) state.SkipWithError("the board did not settle");
    for (auto _ : state) board.engine.StepFrames(1);
    if (!board.gm->IsStable()) state.SkipWithError("the board left the idle step");
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_SettledBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
