// The shuffle's colour search and the idle step's move test on a full 9 x 9 board of normal pieces.
// Targets: one try of the colour search (every shuffled cell takes a bag colour, then the board
// is asked for a move) <= 20 us; HasCandidatesOfMatch over all 81 cells of a board without a
// move (the idle step's walk when it finds none) <= 20 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BoardBenchScene.h"
#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "board/RuleObjectSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screens/Function.h"
#include "specials/DashBound.h"

namespace {

// A play scene with one manager whose 81 cells hold basic floors and normal pieces coloured so
// that no swap makes a run.
struct Scene : BoardBenchScene {
    Scene() {
        PanelDefinition* floor = gm->GetPanelDefinition(0);
        PieceDefinition* normal = gm->GetPieceDefinition(0);
        for (Board* bd : gm->Boards()) {
            const int x = bd->X(), y = bd->Y();
            bd->CreatePanel(floor, "{\"s\":1,\"c\":0}");
            bd->ResetPiece(normal, (x + ((x / 2 + y) % 2 ? 4 : 0)) % 6);
        }
        engine.StepFrames(1);
    }
    void Restore() {
        for (Board* bd : gm->Boards()) {
            const int x = bd->X(), y = bd->Y();
            bd->ChangeColorOnlyData((x + ((x / 2 + y) % 2 ? 4 : 0)) % 6);
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ShuffleColourSearchOneTry(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Restore();
    const std::vector<Board*> list = scene.gm->GetShuffleBoards();
    int found = 0;
    for (auto _ : state) found += scene.gm->ShuffleColors(list);
    state.counters["cells"] = static_cast<double>(list.size());
    state.counters["found_ratio"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["target_us"] = 20;
    scene.Restore();
}
BENCHMARK(BM_ShuffleColourSearchOneTry)->Unit(benchmark::kMicrosecond);

void BM_HasCandidatesOfMatchFullBoard(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Restore();
    if (scene.gm->IsSuggestablePieces()) {
        state.SkipWithError("the board has a move");
        return;
    }
    for (auto _ : state) {
        bool any = false;
        for (Board* bd : scene.gm->Boards()) any |= scene.gm->HasCandidatesOfMatch(bd);
        benchmark::DoNotOptimize(any);
    }
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_HasCandidatesOfMatchFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
