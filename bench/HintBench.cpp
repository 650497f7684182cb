// The hint search (GetBigSuggestablePieces) on a full 9 x 9 board of normal pieces, with rule
// objects registered for all five suggestable kinds.
// Target: <= 20 us a search, on a board whose only move is in its last row (every pass walks the
// whole board), on a board without a move (every pass and the combination pass find nothing) and
// on a seeded random board with many moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BoardBenchScene.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"
#include "modules/LSTool.h"

namespace {

using PT = PieceDefinition::PieceType;

// No swap makes a run in this colouring (the shuffle benchmark's board).
int NoMoveColor(int x, int y) {
    return (x + ((x / 2 + y) % 2 ? 4 : 0)) % 6;
}

struct Scene : BoardBenchScene {
    Scene() {
        PanelDefinition* floor = gm->GetPanelDefinition(0);
        PieceDefinition* normal = gm->GetPieceDefinition(0);
        engine::GameObject& rules = normal->gameObject();
        // Rule objects that never name a shape: every cell with a run is asked by all five kinds
        // before the normal rule takes the first, the most a search can ask.
        for (PT type : {PT::HORIZONTAL, PT::VERTICAL, PT::BOMB, PT::SPECIAL_FIVE}) {
            auto* rule = rules.AddComponent<PieceDefinition>();
            rule->pieceType = type;
            gm->PieceDictionary[static_cast<int>(type)] = rule;
        }
        for (Board* bd : gm->Boards()) {
            bd->CreatePanel(floor, "{\"s\":1,\"c\":0}");
            bd->ResetPiece(normal, NoMoveColor(bd->X(), bd->Y()));
        }
        engine.StepFrames(1);
    }
    void NoMove() {
        for (Board* bd : gm->Boards()) bd->ChangeColorOnlyData(NoMoveColor(bd->X(), bd->Y()));
    }
    // The no-move board with one three in its last row in index order: the piece at (8, 8) takes
    // the colour of (6, 8) and (7, 8) after a swap down.
    void LastRowMove() {
        NoMove();
        const int color = gm->Item(6, 8)->ColorIndex();
        gm->Item(7, 8)->ChangeColorOnlyData(color);
        gm->Item(8, 7)->ChangeColorOnlyData(color);
    }
    void Random(int seed) {
        LSCommon::LSTool::Seed(seed);
        for (Board* bd : gm->Boards()) bd->ChangeColorOnlyData(LSCommon::LSTool::Rand(0, 6));
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Search(benchmark::State& state, Scene& scene) {
    size_t cells = 0;
    for (auto _ : state) {
        std::vector<Board*> hint = scene.gm->GetBigSuggestablePieces();
        cells = hint.size();
        benchmark::DoNotOptimize(hint.data());
    }
    state.counters["hinted_cells"] = static_cast<double>(cells);
    state.counters["target_us"] = 20;
}

void BM_HintSearchMoveInLastRow(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.LastRowMove();
    Search(state, scene);
}
BENCHMARK(BM_HintSearchMoveInLastRow)->Unit(benchmark::kMicrosecond);

void BM_HintSearchNoMove(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.NoMove();
    Search(state, scene);
}
BENCHMARK(BM_HintSearchNoMove)->Unit(benchmark::kMicrosecond);

void BM_HintSearchRandomBoard(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.Random(20261227);
    Search(state, scene);
}
BENCHMARK(BM_HintSearchRandomBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
