// The world-space item pager: drags on its collider pull the item root, releases move on or
// return, glides take the square root of the distance, and the announcements.
#include "screenfw/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Value.h"
#include "engine/tween/TweenManager.h"
#include "screenfw/widgets/PagerFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

class Receiver : public engine::Component {
  public:
    std::vector<std::string> got;
    void Awake() override {
        for (const char* name : {"Begin", "Scroll", "End"})
            RegisterMessage(name, [this, name](const engine::Value& v) {
                auto o = v.AsObject();
                got.push_back(std::string(name) + (o ? " " + std::to_string(o->id) : " none"));
            });
    }
};

// A view over the whole screen width at the centre (collider 7.2 x 6.4 units), items 7.2 units
// apart along x; 100 px per unit, screen centre (360, 640) at world (0, 0).
class PagerViewTest : public floe_test::PagerTest {
  protected:
    GameObject* view = nullptr;
    GameObject* root = nullptr;
    ScrollView* pager = nullptr;
    std::vector<std::string> events;

    void Make(std::vector<float> xs, float sensitivity = 1) {
        auto v = GameObject::Create("View");
        v->SetActive(false);
        view = v.get();
        view->AddComponent<engine::BoxCollider>()->size = {7.2f, 6.4f, 0};
        root = GameObject::Create("Root", view).get();
        pager = view->AddComponent<ScrollView>();
        pager->itemRoot = root;
        pager->scrollSensitivity = sensitivity;
        for (size_t i = 0; i < xs.size(); ++i) {
            auto item = GameObject::Create("Item " + std::to_string(i), root);
            item->transform().SetLocalPosition({xs[i], 0, 0});
            pager->items.emplace_back(item.get());
        }
        pager->onScrollBegin = [this](ScrollView&) { events.push_back("begin"); };
        pager->onScroll = [this](ScrollView& s) {
            events.push_back("scroll " + std::to_string(s.GetScrollIndex()));
        };
        pager->onScrollEnd = [this](ScrollView& s) {
            events.push_back("end " + std::to_string(s.GetScrollIndex()));
        };
        view->SetActive(true);
        Frames(1);
        events.clear();
    }
    float RootX() const { return root->transform().localPosition().x; }
    void Press(float x, float y = 640) {
        Input::Press({x, y});
        Frames(1);
    }
    void MoveTo(float x, float y = 640) {
        Input::Move({x, y});
        Frames(1);
    }
    void Release(float x, float y = 640) {
        Input::Release({x, y});
        Frames(1);
    }
    // Frames until the glide is over (or 5 s).
    void Settle() {
        for (int i = 0; i < 300 && engine::TweenManager::IsTweening(engine::TweenId(&root->transform())); ++i)
            Frames(1);
    }
};

TEST_F(PagerViewTest, AReleasePastTheRateMovesOnAndOneShortOfItReturns) {
    struct Case {
        float dragPx;
        int index;
    };
    // 30 % and 20 % of the 7.2-unit distance, against a rate of 0.25.
    for (Case c : {Case{216, 1}, Case{144, 0}}) {
        Make({0, 7.2f, 14.4f});
        Press(500);
        MoveTo(500 - c.dragPx * 0.5f);
        MoveTo(500 - c.dragPx);
        EXPECT_NEAR(RootX(), -c.dragPx / 100, 1e-3) << "the root follows the drag";
        Release(500 - c.dragPx);
        Settle();
        EXPECT_EQ(pager->GetScrollIndex(), c.index) << c.dragPx;
        EXPECT_NEAR(RootX(), -7.2f * static_cast<float>(c.index), 1e-3);
        EXPECT_EQ(events.back(), "end " + std::to_string(c.index));
        view->SetActive(false);
    }
}

TEST_F(PagerViewTest, OneItemFollowsAtHalfRateOnlyAlongTheAxis) {
    Make({0});
    Press(360);
    MoveTo(460);  // 1 unit to the right
    EXPECT_NEAR(RootX(), 0.5f, 1e-4) << "the wrong way: half movement";
    Release(460);
    Settle();
    EXPECT_NEAR(RootX(), 0, 1e-4);
    // 63 degrees off the axis: no movement at all.
    Press(360);
    MoveTo(410, 740);
    EXPECT_NEAR(RootX(), 0, 1e-4);
    EXPECT_NEAR(root->transform().localPosition().y, 0, 1e-4);
    Release(410, 740);
    Settle();
    EXPECT_EQ(pager->GetScrollIndex(), 0);
}

TEST_F(PagerViewTest, ADragOfOneAndAHalfItemsSwitchesDuringTheDrag) {
    Make({0, 7.2f, 14.4f}, 2);
    Press(630);
    for (int i = 1; i <= 10; ++i) MoveTo(630 - 54.f * static_cast<float>(i));  // 1.08 units a step
    // After 7 steps (7.56 > 7.2) item 1 is current and the pull goes on toward item 2 from it.
    EXPECT_EQ(pager->currentIndex, 1);
    EXPECT_EQ(pager->targetIndex, 2);
    EXPECT_NEAR(RootX(), -7.2f - 3 * 1.08f, 1e-3);
    // The scroll announcement comes before the index changes, so it still reads the old one.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "scroll 0", "scroll 0", "end 1"}));
    Release(90);
    Settle();
    EXPECT_EQ(pager->GetScrollIndex(), 2);
    EXPECT_NEAR(RootX(), -14.4f, 1e-3);
}

TEST_F(PagerViewTest, TheGlideTakesTheSquareRootOfTheDistance) {
    Make({0, 7.2f});
    pager->bounceBackRate = 0.9f;  // 4 units is not enough to move on
    Press(560);
    MoveTo(160);
    Release(160);
    ASSERT_NEAR(RootX(), -4, 1e-3);
    Frames(113);  // 1.9 s of the 2 s glide
    EXPECT_LT(RootX(), -0.0001f);
    EXPECT_NE(events.back(), "end 0");
    Frames(8);
    EXPECT_NEAR(RootX(), 0, 1e-4);
    EXPECT_EQ(events.back(), "end 0");
}

TEST_F(PagerViewTest, ANewIndexMidGlideSkipsTheOldGlidesScrollEnd) {
    Make({0, 7.2f, 14.4f});
    Press(500);
    MoveTo(200);
    Release(200);  // on to item 1, gliding
    Frames(10);
    pager->SetScrollIndex(2, 0);
    Settle();
    Frames(200);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "scroll 0", "scroll 0", "scroll 1", "end 2"}));
    EXPECT_NEAR(RootX(), -14.4f, 1e-3);
    // An index below 0 shows the first item; one past the end, the last.
    pager->SetScrollIndex(-3, 0);
    EXPECT_EQ(pager->GetScrollIndex(), 0);
    EXPECT_NEAR(RootX(), 0, 1e-3);
    pager->SetScrollIndex(9, 0);
    EXPECT_EQ(pager->GetScrollIndex(), 2);
}

TEST_F(PagerViewTest, TwoItemsAtOnePlacePullAlongTheDefaultAxis) {
    Make({0, 0});
    Press(360);
    MoveTo(260);
    EXPECT_NEAR(RootX(), -0.5f, 1e-4);
    EXPECT_TRUE(std::isfinite(RootX()));
    Release(260);
}

TEST_F(PagerViewTest, AnnouncementsGoToTheTargetByNameWithTheViewAsArgument) {
    auto target = GameObject::Create("Target");
    auto* receiver = target->AddComponent<Receiver>();
    Make({0, 7.2f});
    pager->targetObject = target;
    pager->messageScrollBegin = "Begin";
    pager->messageScroll = "Scroll";
    pager->messageScrollEnd = "End";
    pager->SetScrollIndex(1, 0);
    pager->messageScroll.clear();  // an empty name sends nothing
    pager->SetScrollIndex(0, 0);
    const std::string id = std::to_string(view->GetInstanceID());
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"Scroll " + id, "End " + id, "End " + id}));
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 0", "end 1", "scroll 1", "end 0"}));
}

TEST_F(PagerViewTest, AWronglyBuiltViewWarnsWhenItWakes) {
    auto v = GameObject::Create("Bad");
    v->SetActive(false);
    v->AddComponent<engine::BoxCollider>();
    auto elsewhere = GameObject::Create("Elsewhere");
    elsewhere->transform().SetLocalScale(2);
    auto* bad = v->AddComponent<ScrollView>();
    bad->itemRoot = elsewhere;
    bad->items.emplace_back(GameObject::Create("Stray").get());
    bad->items.emplace_back(GameObject::Create("Child", elsewhere.get()).get());
    v->SetActive(true);
    const auto warnings = Log().Messages(engine::LogType::Warning);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Item Root's Parent must be ScrollView!!!",
                                                  "Item Root's Local Scale must be One!!!",
                                                  "Scroll Items Root's Parent must be ItemRoot!!!"}));
}

}  // namespace
