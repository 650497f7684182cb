// One counted quest event: a destroyed piece of the running COLLECT quest's colour, through the
// piece's quest hook into the board, which counts it and puts the progress record into the SQLite
// preferences store. Target: <= 20 us an event, so a 60-piece cascade adds under 1.2 ms to its
// frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "board/NormalPiece.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "metagame/DataManager.h"
#include "metagame/QuestHandler.h"
#include "metagame/QuestItem.h"
#include "modules/locator/DependencyResolverManager.h"

namespace {

constexpr double kTargetUs = 20.0;

struct QuestScene {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};
    QuestHandler* board = nullptr;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "floe-quest-bench";

    QuestScene() {
        std::filesystem::remove_all(folder);
        engine::DataFolder::SetPath(folder);
        engine::Preferences::Install(engine::SqlitePreferences::OpenInDataFolder());
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        Root::SetPostfix("MASTER");
        Root::Reload();
        auto root = Root::Data();
        if (!root || !root->gameData) return;
        root->Initialize();
        auto tab = engine::GameObject::Create("QuestTab");
        tab->AddComponent<engine::RectTransform>();
        board = QuestHandler::Create(tab->transform());
        board->Init();
        // Run the first shown COLLECT quest.
        for (auto& card : board->questItems)
            if (QuestItem* q = card.get_if(); q && q->gameObject().activeSelf() && q->Quest.type == 0) {
                board->ShowQuestPopup(0, *q);
                break;
            }
        engine.StepFrames(1);
    }
    ~QuestScene() {
        engine::Preferences::Install(nullptr);
        std::filesystem::remove_all(folder);
    }
};

void BM_CountedQuestEvent(benchmark::State& state) {
    QuestScene scene;
    auto* slots = QuestHandler::Slots();
    if (!scene.board || !slots || !NormalPiece::OnAchieveQuest) {
        state.SkipWithError("no running COLLECT quest");
        return;
    }
    Data::GameData::Quest& slot = (*slots)[0];
    const int colour = slot.index;
    for (auto _ : state) {
        NormalPiece::OnAchieveQuest(colour);
        if (slot.collectCount > 100) slot.collectCount = 0;  // never completes
    }
    state.counters["target_us"] = kTargetUs;
}
BENCHMARK(BM_CountedQuestEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("one counted quest event (count + progress record into the store); target: <= %.0f us "
                "(the Time column)\n",
                kTargetUs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
