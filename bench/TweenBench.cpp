// 3,000 running tweens advance one frame (the tween phase alone). Target: <= 150 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// Target for tween::Fade in this scene: it offers a readable and writable colour without a
// renderer, so no sprite work comes along with the fade.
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
    // A board-like scene: 30 rows of 100 pieces (world moves go through a parent), with the board's
    // mix of kinds and eases, a fifth of them in two-tween sequences and the odd elastic one.
    using engine::Ease;
    using engine::LoopType;
    // Counts pieces, and each piece creates one basic tween. The sequence that wraps a pair in the
    // default case is not counted.
    int made = 0;
    for (int row = 0; row < 30; ++row) {
        auto parent = engine::GameObject::Create("row");
        parent->transform().SetLocalPosition({0, static_cast<float>(row), 0});
        // Carries the scale tween of case 8 to the next piece, whose default case appends it. A
        // row has 100 pieces, a multiple of 10, so an 8 is followed by its 9 within the same row
        // and pending is set by then.
        engine::TweenPtr pending;
        for (int c = 0; c < 100; ++c, ++made) {
            auto piece = engine::GameObject::Create("piece", parent.get());
            auto& t = piece->transform();
            float x = static_cast<float>(c);
            switch (made % 10) {
                case 0:
                case 1:
                case 2:
                    tween::Move(t, {x, 5, 0}, 0.4f)->SetEase(Ease::InQuad)->SetLoops(-1, LoopType::Yoyo);
                    break;
                case 3:
                case 4:
                    tween::Scale(t, 1.2f, 0.3f)->SetEase(Ease::OutBack)->SetLoops(-1);
                    break;
                case 5:
                    tween::Fade(*piece->AddComponent<Tinted>(), 0, 0.5f)->SetLoops(-1, LoopType::Yoyo);
                    break;
                case 6:
                    tween::Spin(t, -360, 20);
                    break;
                case 7:
                    // One in five of these moves is elastic: made = 7, 57, 107 and so on match,
                    // while 17, 27, 37 and 47 take InOutBack.
                    tween::LocalMoveY(t, 3, 0.25f)
                        ->SetEase(made % 50 == 7 ? Ease::OutElastic : Ease::InOutBack, 1.2f, 0.15f)
                        ->SetLoops(-1, LoopType::Yoyo);
                    break;
                case 8:
                    pending = tween::Scale(t, 0.9f, 0.2f)->SetEase(Ease::OutCubic);
                    break;
                default:
                    tween::NewSequence()
                        ->Append(pending)
                        ->Join(tween::LocalMove(t, {x, -0.2f, 0}, 0.1f))
                        ->AppendInterval(0.1f)
                        ->SetLoops(-1, LoopType::Yoyo);
                    break;
            }
        }
    }
    // Whole frames run before the timing, which keeps scene setup out of the result.
    engine.StepFrames(2);
    auto& manager = engine::TweenManager::Instance();
    // Calling the manager directly leaves the rest of the engine's frame out of the measurement.
    // Endless loops keep the looping tweens from finishing, however many iterations run.
    for (auto _ : state) manager.OnTweens();
    state.counters["tweens"] = made;
    state.counters["target_us"] = 150;
}
BENCHMARK(BM_TweenPhaseOf3000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
