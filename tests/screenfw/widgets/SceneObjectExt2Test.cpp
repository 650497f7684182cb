// Spins and fades of scene objects: whole turns in time, a second spin snapping the first, fades
// by sprite, text or material, what a fade-out leaves behind, and hierarchy fades.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "screenfw/widgets/SceneObjectExt2.h"
#include "support/TestEngine.h"

namespace {

using LSCommon::SceneObjectExt2;

// Runs spins and fades on a small engine instance and checks angles, alpha, visibility and
// callbacks after a counted number of frames. Each test creates the engine first, then its
// objects, starts an effect through a static call and steps the frames that carry it to its end.
// Frame counts are one more than the duration needs, as the first frame moves nothing: 30 frames
// turn 360 degrees below, yet the first half takes 31.
TEST(SceneObjectExt2, RoundTurnsWholeTurnsAndASecondOneSnapsTheFirst) {
    floe_test::TestEngine t;
    auto go = engine::GameObject::Create("Circle");
    SceneObjectExt2::Round(go.get(), 2, 1, false);
    t.Frames(31);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 360, 1e-3f);
    t.Frames(30);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 720, 1e-3f);

    go->transform().SetLocalEulerAngles({0, 0, 0});
    // The last argument reverses the direction, so one whole turn ends at -360.
    SceneObjectExt2::Round(go.get(), 1, 1, true);
    t.Frames(10);
    SceneObjectExt2::Round(go.get(), 1, 1, true);  // the running turn jumps to -360 first
    EXPECT_NEAR(go->transform().localEulerAngles().z, -360, 1e-3f);
    t.Frames(61);  // and the new one, to the same angle, has nowhere to go
    EXPECT_NEAR(go->transform().localEulerAngles().z, -360, 1e-3f);
}

TEST(SceneObjectExt2, FadesByTheFirstColourHolder) {
    floe_test::TestEngine t;
    auto bare = engine::GameObject::Create("Bare");
    // Without anything that holds a colour there is no tween to return, so callers must expect
    // null.
    EXPECT_EQ(SceneObjectExt2::FadeIn(bare.get(), 0.3f, 1, nullptr), nullptr);

    auto plain = engine::GameObject::Create("Plain");  // a renderer without "_Color"
    plain->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(SceneObjectExt2::FadeIn(plain.get(), 0.3f, 1, nullptr), nullptr);

    auto textGo = engine::GameObject::Create("Text");
    auto* text = textGo->AddComponent<engine::TextMesh>();
    bool done = false;
    ASSERT_NE(SceneObjectExt2::FadeIn(textGo.get(), 0.5f, 0.8f, [&] { done = true; }), nullptr);
    EXPECT_EQ(text->color().a, 0);
    // The alpha drops to 0 within the call itself, before any frame, so the object does not flash
    // at its old alpha.
    t.Frames(31);
    EXPECT_NEAR(text->color().a, 0.8f, 1e-5f);
    EXPECT_TRUE(done);

    auto meshGo = engine::GameObject::Create("Plane");
    auto* mr = meshGo->AddComponent<engine::MeshRenderer>();
    // The fade writes to this shared material and not to a copy, which is why the alpha can be
    // read through the test's own handle.
    auto material = std::make_shared<engine::Material>("plane");
    material->SetColor(engine::Color{0, 0, 0, 1});
    mr->SetSharedMaterial(material);
    ASSERT_NE(SceneObjectExt2::FadeIn(meshGo.get(), 0.1f, 0.5f, nullptr), nullptr);
    t.Frames(7);
    EXPECT_NEAR(material->color().a, 0.5f, 1e-5f);
}

TEST(SceneObjectExt2, FadeOutHidesOrDeactivates) {
    floe_test::TestEngine t;
    // Both modes end at alpha 0 with one callback. They differ in the flag they clear, the
    // renderer's or the object's, and a later fade-in must restore either.
    for (bool deActivate : {false, true}) {
        auto go = engine::GameObject::Create("Sprite");
        auto* s = go->AddComponent<engine::ToolkitSprite>();
        int calls = 0;
        SceneObjectExt2::FadeOut(go.get(), 0.2f, deActivate, [&] { ++calls; });
        t.Frames(13);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s->color().a, 0);
        EXPECT_EQ(go->activeSelf(), !deActivate);
        EXPECT_EQ(s->enabled(), deActivate);  // hidden by its renderer when kept active
        // A fade-in shows it again.
        SceneObjectExt2::FadeIn(go.get(), 0.1f, 1, nullptr);
        t.Frames(8);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_TRUE(s->enabled());
    }
}

TEST(SceneObjectExt2, RecursiveFadesReachEveryChildThatCanFade) {
    floe_test::TestEngine t;
    auto root = engine::GameObject::Create("Root");  // no renderer of its own
    auto* a = engine::GameObject::Create("A", root.get())->AddComponent<engine::ToolkitSprite>();
    auto* b = engine::GameObject::Create("B", root.get())->AddComponent<engine::TextMesh>();
    bool done = false;
    // The root has no colour of its own, but the result is not null because its children can fade.
    ASSERT_NE(SceneObjectExt2::FadeInRecursively(root.get(), 0.2f, 0.6f, [&] { done = true; }), nullptr);
    t.Frames(13);
    EXPECT_NEAR(a->color().a, 0.6f, 1e-5f);
    EXPECT_NEAR(b->color().a, 0.6f, 1e-5f);
    EXPECT_TRUE(done);

    SceneObjectExt2::FadeOutRecursively(root.get(), 0.2f, true, nullptr);
    t.Frames(13);
    // activeSelf is the object's own flag, so the child was deactivated itself and is not merely
    // hidden by its parent.
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
