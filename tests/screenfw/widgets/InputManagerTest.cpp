// The input observers: touch events from the pointer, the escape interval, nothing while paused,
// and unlock-like patterns over the nine screen zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "screenfw/KitFixture.h"
#include "screenfw/widgets/InputManager.h"
#include "screenfw/widgets/InputPatternManager.h"

namespace {

using engine::Input;
using engine::Vector2;

// Feeds simulated touches and back presses to the input observers one frame at a time and compares
// the events that arrive, collected in one shared list. The base fixture creates the manager and
// subscribes to its static events before a test body runs. The derived fixture adds the pattern
// manager and runs a frame so that it has started, and its drag helper turns a list of points into
// a press, moves and a release. The pattern tests thus read as paths over numbered zones.
class InputManagerTest : public floe_test::KitTest {
  protected:
    InputManager* manager = nullptr;
    // In order of arrival: "name:x" with x cut to a whole number, or plain "escape".
    std::vector<std::string> got;
    // Declared after the list, so they are destroyed before it; their handlers write to it through
    // this.
    engine::Subscription a, b, c, d, e;
    InputManagerTest() {
        manager = engine::GameObject::Create("Input")->AddComponent<InputManager>();
        // The inner lambda keeps the bare pointer, so the name must outlive the subscription; the
        // string literals below do.
        auto note = [this](const char* what) {
            return [this, what](engine::Vector3 p) {
                got.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(p.x)));
            };
        };
        a = InputManager::onMouseDown.Subscribe(note("down"));
        b = InputManager::onMouseUp.Subscribe(note("up"));
        c = InputManager::onMousePress.Subscribe(note("press"));
        d = InputManager::onMouseDrag.Subscribe(note("drag"));
        e = InputManager::onEscape.Subscribe([this] { got.push_back("escape"); });
    }
};

TEST_F(InputManagerTest, TouchesBecomeDownPressDragAndUp) {
    Input::Press({100, 100});
    Frames(1);
    Input::Move({150, 100});
    Frames(1);
    // The pointer rests for this frame, and still the list gains just one drag and one press at
    // 150.
    Frames(1);
    Input::Release({150, 100});
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"down:100", "press:100", "drag:150", "press:150", "up:150"}));
}

TEST_F(InputManagerTest, EscapeAtMostOncePerInterval) {
    Frames(60);
    Input::PressBack();
    Frames(1);
    EXPECT_EQ(got.size(), 1u);
    Frames(29);  // 0.5 s after the accepted one
    Input::PressBack();
    Frames(1);
    EXPECT_EQ(got.size(), 1u);
    // Counted from the refused press. From the accepted one it is 29 + 1 + 41 + 1 = 72 frames,
    // which is 1.2 s.
    Frames(41);  // 0.7 s
    Input::PressBack();
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"escape", "escape"}));
}

TEST_F(InputManagerTest, NothingWhilePaused) {
    Frames(60);
    engine::Time::SetTimeScale(0);
    Input::PressBack();
    Input::Press({10, 10});
    Frames(2);
    Input::Release({10, 10});
    Frames(1);
    EXPECT_TRUE(got.empty());
    // The scale is set through a static call, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

class InputPatternTest : public InputManagerTest {
  protected:
    InputPatternManager* patterns = nullptr;
    InputPatternTest() {
        patterns = engine::GameObject::Create("Patterns")->AddComponent<InputPatternManager>();
        Frames(1);  // Start: the main camera and the subscriptions
    }
    // A zone's centre on the 640 x 960 screen: zone (cx, cy) sits 2/3 of the way to each edge.
    static Vector2 Zone(int index) {
        // x runs fastest: 1 gives (-1, -1), 3 gives (1, -1), 5 the centre and 9 gives (1, 1). Zone
        // 1 is then centred near (106.7, 160) and zone 9 near (533.3, 800).
        int cx = (index - 1) % 3 - 1, cy = (index - 1) / 3 - 1;
        return {320 + 320 * 2.f / 3 * static_cast<float>(cx), 480 + 480 * 2.f / 3 * static_cast<float>(cy)};
    }
    // Each point gets its own frame so that the observers see it. The path needs at least one
    // point, because front() and back() are undefined on an empty vector.
    void Drag(const std::vector<Vector2>& path) {
        Input::Press(path.front());
        Frames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            Input::Move(path[i]);
            Frames(1);
        }
        Input::Release(path.back());
        Frames(1);
    }
};

TEST_F(InputPatternTest, ZonesAndTheGapsBetweenThem) {
    for (int z = 1; z <= 9; ++z) EXPECT_EQ(patterns->PatternIndex({Zone(z).x, Zone(z).y, 0}), z);
    EXPECT_EQ(patterns->PatternIndex({200, 300, 0}), -1);
}

TEST_F(InputPatternTest, ADragOverOneFiveNineCallsItsPattern) {
    int calls = 0;
    InputPatternManager::RegisterPattern("159", [&] { ++calls; });
    const Vector2 gap1{200, 300}, gap2{430, 640};
    // Through the gaps, back into the zone last entered: only 1, 5 and 9 count.
    Drag({Zone(1), gap1, Zone(5), gap2, Zone(5), gap2, Zone(9)});
    EXPECT_EQ(patterns->pattern, "159");
    EXPECT_EQ(calls, 1);

    // A drag that starts outside every zone records nothing until the next press.
    Drag({gap1, Zone(5), Zone(9)});
    // The earlier value is still there, so a press in a gap does not clear the record either.
    EXPECT_EQ(patterns->pattern, "159");
    EXPECT_EQ(calls, 1);
}

TEST_F(InputPatternTest, RegistrationRules) {
    int first = 0, second = 0;
    InputPatternManager::RegisterPattern("", [&] { ++first; });
    InputPatternManager::RegisterPattern("123", nullptr);
    EXPECT_FALSE(patterns->IsRegistered(""));
    EXPECT_FALSE(patterns->IsRegistered("123"));
    // The last argument identifies the callback: the first registration keeps the pattern, and
    // removal takes effect for the same number.
    InputPatternManager::RegisterPattern("123", [&] { ++first; }, 1);
    InputPatternManager::RegisterPattern("123", [&] { ++second; }, 2);  // ignored
    Drag({Zone(1), Zone(2), Zone(3)});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    InputPatternManager::UnRegisterPattern("123", 2);  // not the callback it holds
    EXPECT_TRUE(patterns->IsRegistered("123"));
    InputPatternManager::UnRegisterPattern("123", 1);
    EXPECT_FALSE(patterns->IsRegistered("123"));
}

}  // namespace
