// 3,000 running tweens advance one frame (the tween phase alone). Target: <= 150 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

class Tinted : public engine::Component {
  public:
    engine::Color color() const { return color_; }
    void SetColor(engine::Color c) { color_ = c; }

  private:
    engine::Color color_ = engine::Color::white;
};

void BM_TweenPhaseOf3000Tweens(benchmark::State& state) {
    namespace tween = engine::tween;
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    // A board-like scene: 30 rows of 100 pieces, so world moves go through a parent.
    int made = 0;
    for (int row = 0; row < 30; ++row) {
        auto parent = engine::GameObject::Create("row");
        parent->transform().SetLocalPosition({0, static_cast<float>(row), 0});
        for (int c = 0; c < 100; ++c, ++made) {
            auto piece = engine::GameObject::Create("piece", parent.get());
            auto& t = piece->transform();
            float x = static_cast<float>(c);
            switch (made % 5) {
                case 0:
                    tween::Move(t, {x, 5, 0}, 0.4f)->SetLoops(-1, engine::LoopType::Yoyo);
                    break;
                case 1:
                    tween::Scale(t, 1.2f, 0.3f)->SetEase(engine::Ease::OutBack)->SetLoops(-1);
                    break;
                case 2:
                    tween::Spin(t, -360, 20);
                    break;
                case 3:
                    tween::Fade(*piece->AddComponent<Tinted>(), 0, 0.5f)
                        ->SetLoops(-1, engine::LoopType::Yoyo);
                    break;
                default:
                    tween::LocalMoveY(t, 3, 0.25f)
                        ->SetEase(engine::Ease::OutElastic, 1.2f, 0.15f)
                        ->SetLoops(-1, engine::LoopType::Yoyo);
                    break;
            }
        }
    }
    engine.StepFrames(2);
    auto& manager = engine::TweenManager::Instance();
    for (auto _ : state) manager.OnTweens();
    state.counters["tweens"] = engine::TweenManager::ActiveCount();
    state.counters["target_us"] = 150;
}
BENCHMARK(BM_TweenPhaseOf3000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
