// The virtual list: items only for the entries in view, grown and trimmed at both ends as the
// content moves, and the reports of a generator or a step that goes wrong.
#include "screenfw/widgets/VerticalAutoContent.h"

#include <gtest/gtest.h>

#include <vector>

#include "screenfw/widgets/PagerFixture.h"

using OrvModule::Utility::VerticalAutoContent;

namespace {

// Entries of the given sizes; counts the items it makes and gets back.
class Generator : public OrvModule::Utility::IAutoContentGenerator {
  public:
    std::vector<float> sizes;
    bool refuse = false;
    int made = 0, released = 0;
    engine::GameObject* parent = nullptr;

    void OnRelease(engine::RectTransform* o) override {
        ++released;
        if (o) o->gameObject().SetActive(false);
    }
    engine::RectTransform* OnInstantiate() override {
        if (refuse) return nullptr;
        ++made;
        auto go = engine::GameObject::Create("Item", parent);
        go->SetActive(false);
        return go->AddComponent<engine::RectTransform>();
    }
    void OnUpdateItemInfo(int index, engine::RectTransform* o) override {
        o->gameObject().SetName("Item " + std::to_string(index));
    }
    float GetTotalSize() override {
        float t = 0;
        for (float s : sizes) t += s;
        return t;
    }
    float GetSize(int index) override {
        return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(index)] : 0.f;
    }
};

// Opens the update's steps to the test.
class OpenList : public VerticalAutoContent {
  public:
    using VerticalAutoContent::AddFirst;
    using VerticalAutoContent::RemoveLast;
};

class AutoContentTest : public floe_test::PagerTest {
  protected:
    OpenList* list = nullptr;
    engine::RectTransform* content = nullptr;
    Generator gen;

    // A 300 x 400 viewport over a content hung from its top.
    AutoContentTest() {
        auto* view = Rect("View", {0, 0}, {300, 400});
        content = Rect("Content", {0, 0}, {0, 0}, &view->gameObject());
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        list = content->gameObject().AddComponent<OpenList>();
        list->viewRectTransform = view;
        gen.parent = &view->gameObject();
    }
    void Start(std::vector<float> sizes) {
        gen.sizes = std::move(sizes);
        list->SetGenerator(&gen);
        Frames(1);
    }
    void ScrollTo(float y) {
        content->anchoredPosition = {0, y};
        Frames(1);
    }
    std::vector<int> Live() const {
        std::vector<int> out;
        for (auto& [i, o] : list->createdObjects) out.push_back(i);
        return out;
    }
};

TEST_F(AutoContentTest, ItemsFollowTheViewGrowingAndTrimmingAtBothEnds) {
    Start(std::vector<float>(10, 100));
    EXPECT_EQ(content->sizeDelta, (engine::Vector2{0, 1000}));
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->createdObjects[2]->anchoredPosition, (engine::Vector2{150, -250}));
    EXPECT_EQ(list->createdObjects[2]->gameObject().parent(), &content->gameObject());
    ScrollTo(150);  // grows at the bottom, trims at the top
    EXPECT_EQ(Live(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list->displayedMin, 100);
    EXPECT_EQ(list->displayedMax, 600);
    ScrollTo(0);  // trims at the bottom, grows at the top
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(gen.made - gen.released, 4);
    ScrollTo(600);  // clear of every live item: starts again where the view is
    EXPECT_EQ(Live(), (std::vector<int>{6, 7, 8, 9}));
    ScrollTo(-50);  // pulled past the top reads as the top
    EXPECT_EQ(Live(), (std::vector<int>{0, 1, 2, 3}));
    list->ClearCells();
    EXPECT_EQ(gen.made, gen.released);
    EXPECT_EQ(list->displayedMax, 0);
}

TEST_F(AutoContentTest, FailedStepsAreReportedAndEndThatFramesUpdate) {
    // A generator that makes nothing: reported, nothing entered, once a frame.
    gen.refuse = true;
    Start({100, 100});
    EXPECT_TRUE(list->createdObjects.empty());
    EXPECT_EQ(Log().Messages(engine::LogType::Error).size(), 1u);
    EXPECT_TRUE(Log().ContainsSubstring("Cannot Instantiate: 0"));
    gen.refuse = false;
    Frames(1);
    EXPECT_EQ(Live(), (std::vector<int>{0, 1}));
    // An entry of size 0 does not move the bound.
    Start({100, 0, 100});
    EXPECT_TRUE(Log().ContainsSubstring("displayedMax Must Increase: 100"));
    // No generator left while the content is still tall.
    list->Generator = nullptr;
    list->ClearCells();
    Frames(1);
    EXPECT_TRUE(Log().ContainsSubstring("Generator is null"));
    EXPECT_TRUE(list->createdObjects.empty());
}

TEST_F(AutoContentTest, RefusedStepsGoToTheEngineLogAsErrors) {
    gen.sizes = {100, 100};
    list->Generator = &gen;
    EXPECT_FALSE(list->AddFirst(0));
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "EmptyList Require Added Last."));
    EXPECT_FALSE(list->RemoveLast());
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "EmptyList Cannot Delete."));
    list->SetGenerator(&gen);
    Frames(1);
    ASSERT_EQ(Live(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(list->AddFirst(0));
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "Inserting Previous Zero is banned."));
    EXPECT_EQ(Live(), (std::vector<int>{0, 1}));
}

}  // namespace
