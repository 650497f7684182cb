// The scene-object helpers: descendants in stack-walk order, their components, bounds over the
// active subtree, and removing components.
#include "screens/uikit/WrenExtention.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "support/Services.h"

namespace {

using WRExtention::WrenExtention;

// A renderer that draws nothing but answers the bounds it is given.
class BoxRenderer : public engine::Renderer {
  public:
    // Returned as it stands, whatever the object's transform, so a test states world bounds
    // directly and moving an object doesn't change them.
    engine::Bounds box;
    engine::Bounds bounds() const override { return box; }
    void Emit(engine::DrawList&) const override {}
};

class Tag : public engine::Component {};

class WrenExtentionTest : public support::ServicesTest {
  protected:
    // R { A { A1, A2 }, B { B1 } }
    WrenExtentionTest() {
        root = engine::GameObject::Create("R");
        a = engine::GameObject::Create("A", root.get());
        // The returned reference is dropped: the parent keeps the leaf, and tests reach it again
        // through FindDeep.
        engine::GameObject::Create("A1", a.get());
        engine::GameObject::Create("A2", a.get());
        b = engine::GameObject::Create("B", root.get());
        engine::GameObject::Create("B1", b.get());
    }
    static std::vector<std::string> Names(const std::vector<engine::Transform*>& list) {
        std::vector<std::string> out;
        for (engine::Transform* t : list) out.push_back(t->gameObject().name());
        return out;
    }
    // Takes a centre and a full size, not two corners: {1, 0, 0} with {2, 2, 0} covers x from 0 to
    // 2 and y from -1 to 1.
    BoxRenderer* Box(engine::GameObject& o, engine::Vector3 center, engine::Vector3 size) {
        auto* r = o.AddComponent<BoxRenderer>();
        r->box = {center, size};
        return r;
    }
    engine::Ref<engine::GameObject> root, a, b;
};

TEST_F(WrenExtentionTest, ChildrenComeInStackWalkOrderAndALeafHasNone) {
    auto children = WrenExtention::GetChildren(root->transform());
    ASSERT_TRUE(children);
    // A node's children together; the last pushed (B) is expanded before A.
    EXPECT_EQ(Names(*children), (std::vector<std::string>{"A", "B", "B1", "A1", "A2"}));
    // A leaf gives no list at all instead of an empty one, so a caller has to test the result
    // before dereferencing it.
    EXPECT_FALSE(WrenExtention::GetChildren(*root->transform().FindDeep("A2")));
}

TEST_F(WrenExtentionTest, ComponentsInChildrenSkipTheObjectItselfAndAreNoneWithoutAny) {
    EXPECT_FALSE(WrenExtention::GetComponentsInChildren<Tag>(*root));
    root->AddComponent<Tag>();
    EXPECT_FALSE(WrenExtention::GetComponentsInChildren<Tag>(*root)) << "the object itself does not count";
    Tag* a1 = root->transform().FindDeep("A1")->gameObject().AddComponent<Tag>();
    Tag* bTag = b->AddComponent<Tag>();
    auto tags = WrenExtention::GetComponentsInChildren<Tag>(*root);
    ASSERT_TRUE(tags);
    // A1 received its tag before B did, yet B's comes first: the order is that of the walk, not of
    // adding.
    EXPECT_EQ(*tags, (std::vector<Tag*>{bTag, a1}));
}

TEST_F(WrenExtentionTest, BoundsCoverTheActiveRenderersOnly) {
    Box(*a, {1, 0, 0}, {2, 2, 0});
    Box(root->transform().FindDeep("A2")->gameObject(), {-3, 1, 0}, {1, 1, 0});
    Box(root->transform().FindDeep("B1")->gameObject(), {50, 50, 0}, {1, 1, 0});
    b->SetActive(false);  // B1 is skipped with its parent
    // A covers x 0 to 2 and y -1 to 1; A2 covers x -3.5 to -2.5 and y 0.5 to 1.5. Their union runs
    // from (-3.5, -1) to (2, 1.5). Had B1 counted, the maximum would be 50.5 on both axes.
    const engine::Bounds box = WrenExtention::GetBoundsRecursive(*root, false);
    EXPECT_EQ(box.min(), (engine::Vector3{-3.5f, -1, 0}));
    EXPECT_EQ(box.max(), (engine::Vector3{2, 1.5f, 0}));
    root->transform().SetPosition({1, 1, 0});  // the boxes are world bounds: they stay
    const engine::Bounds mirrored = WrenExtention::GetBoundsRecursive(*root, true);
    // Mirroring reflects the centre through the object's position: twice (1, 1, 0) minus (-0.75,
    // 0.25, 0) gives (2.75, 1.75, 0). The size is untouched.
    EXPECT_EQ(mirrored.center, (engine::Vector3{2, 2, 0}) - box.center);
    EXPECT_EQ(mirrored.size, box.size);
}

TEST_F(WrenExtentionTest, NoRendererOrAnInactiveObjectGivesTheZeroBox) {
    EXPECT_EQ(WrenExtention::GetBoundsRecursive(*root, false), engine::Bounds{});
    Box(*a, {1, 0, 0}, {2, 2, 0});
    // A renderer is present this time, so the zero box comes from the inactive root alone; the log
    // entry is what tells this case from an object without renderers.
    root->SetActive(false);
    EXPECT_EQ(WrenExtention::GetBoundsRecursive(*root, true), engine::Bounds{});
    EXPECT_TRUE(Log().ContainsSubstring("deactivated")) << "the reason is logged";
}

TEST_F(WrenExtentionTest, RemoveComponentsDestroysThoseOnTheObjectItself) {
    root->AddComponent<Tag>();
    root->AddComponent<Tag>();
    b->AddComponent<Tag>();
    WrenExtention::RemoveComponents<Tag>(*root);
    // A frame runs before the check, so a removal that completes during the frame counts as done.
    Frames(1);
    EXPECT_TRUE(root->GetComponents<Tag>().empty());
    EXPECT_EQ(b->GetComponents<Tag>().size(), 1u);
}

}  // namespace
