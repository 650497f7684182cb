/*
 * Presses on a button nested in two catchers and checks which catcher hears of the possible drag.
 * The catchers write their name and the press height into one shared journal, so it shows who was
 * told, how often and in what order. A second gesture repeats the press with the inner catcher
 * disabled.
 */
#include "engine/ui/PotentialDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h"

namespace {

// Counts the potential drags it is told of.
class Catcher : public engine::Component {
  public:
    explicit Catcher(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnEnable() override { engine::PotentialDragSystem::Enable(); }
    void OnInitializePotentialDrag(const engine::PointerEventData& d) override {
        // Records where the press began, not where the pointer is now, cut to a whole pixel.
        journal_->push_back(name_ + " at " + std::to_string(static_cast<int>(d.pressScreenPosition.y)));
    }
    uint32_t pointerHooks() const override { return engine::PointerHook::PotentialDrag; }

  private:
    std::vector<std::string>* journal_;
    std::string name_;
};

TEST(PotentialDrag, APressOnAButtonTellsTheNearestTakerAboveItOncePerGesture) {
    floe_test::UiFixture f;
    std::vector<std::string> journal;
    auto* outer = f.Box("Outer", {0, 0}, {400, 400});
    outer->gameObject().AddComponent<Catcher>(&journal, "outer");
    auto* inner = f.Rect("Inner", {0, 0}, {400, 400}, &outer->gameObject());
    inner->gameObject().AddComponent<Catcher>(&journal, "inner");
    auto* button = f.Box("Button", {0, 0}, {100, 100}, &inner->gameObject());
    int downs = 0;
    // Sits on the button's own object and counts presses there, to show that telling a catcher
    // does not use up the press.
    struct Downs : engine::Component {
        int* n;
        explicit Downs(int* count) : n(count) {}
        void OnPointerDown(const engine::PointerEventData&) override { ++*n; }
        uint32_t pointerHooks() const override { return engine::PointerHook::Down; }
    };
    button->gameObject().AddComponent<engine::Button>();
    button->gameObject().AddComponent<Downs>(&downs);
    f.t.Frames(1);

    // The button covers pixels 310-410 x 590-690, so this press is on it, and the move to 700
    // leaves it.
    engine::Input::Press({360, 650});
    f.t.Frames(1);
    engine::Input::Move({360, 700});
    f.t.Frames(3);
    engine::Input::Release({360, 700});
    f.t.Frames(1);
    // Moving and holding add no entries, and the outer catcher hears nothing because the search
    // stops at the inner one.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner at 650"}));
    EXPECT_EQ(downs, 1);  // the button still takes its press

    inner->gameObject().GetComponent<Catcher>()->SetEnabled(false);
    engine::Input::Press({360, 600});
    f.t.Frames(2);
    engine::Input::Release({360, 600});
    f.t.Frames(1);
    // With the inner catcher disabled the search goes on upwards. The journal was not cleared, so
    // the first entry is still there.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner at 650", "outer at 600"}));
}

}  // namespace
