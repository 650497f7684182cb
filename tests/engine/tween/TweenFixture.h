#pragma once
// Shared set-up for the tween tests: an engine on frames of 1/64 s (every sum of frame times is
// exact, so 0.5 s is exactly 32 frames) and a scene object to animate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

namespace floe_test {

inline constexpr double kStep = 1.0 / 64.0;

// A component with a colour, as sprite renderers and text meshes have.
class Tinted : public engine::Component {
  public:
    engine::Color color() const { return color_; }
    void SetColor(engine::Color c) { color_ = c; }

  private:
    engine::Color color_ = engine::Color::white;
};

// Not a scene object: tweened by address, never seen as destroyed.
struct FakeVoice {
    float level = 1;
    float volume() const { return level; }
    void SetVolume(float v) { level = v; }
};

struct TweenFixture : ::testing::Test {
    TestEngine t;
    engine::Ref<engine::GameObject> go;
    std::vector<std::string> journal;

    TweenFixture() {
        t.engine.SetFixedStep(kStep);
        go = engine::GameObject::Create("piece");
        t.Frames(1);
    }

    engine::Transform& tr() { return go->transform(); }
    // A callback that notes `what` in the journal with the frame it ran in, counted from now.
    std::function<void()> Note(std::string what) {
        int64_t base = engine::Time::frameCount();
        return [this, what = std::move(what), base] {
            journal.push_back(what + "@" + std::to_string(engine::Time::frameCount() - base));
        };
    }
    // Steps until the tween ends; answers the number of frames that took (-1: it never did).
    int FramesUntilEnded(const engine::TweenPtr& tween, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            t.Frames(1);
            if (!tween->IsActive()) return i;
        }
        return -1;
    }
};

}  // namespace floe_test
