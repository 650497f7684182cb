/*
 * Checks that a panel built from a JSON template has its own scale multiplied by the screen's fit
 * scale, and only once. Fit sets the resolution, makes sure a camera exists and recomputes the
 * shared scale. That must come before the panel's first frame, when the fitter reads it.
 */
#include "screens/uikit/ScaleFitter.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiTemplates.h"
#include "screens/Function.h"
#include "screens/play/PlayOverlayView.h"
#include "support/Services.h"

namespace {

class ScaleFitterTest : public support::ServicesTest {
  protected:
    ~ScaleFitterTest() override {
        // The fit scale is shared static state, so it is put back along with the screen.
        Function::ResetScale();
        engine::Screen::Reset();
    }

    // The fit scale of a screen of that size, as the director sets it at start.
    float Fit(int width, int height) {
        engine::Screen::SetResolution(width, height);
        // One camera serves all the sizes tried in a test.
        if (!camera) {
            camera = engine::GameObject::Create("Main Camera");
            camera->AddComponent<engine::Camera>();
        }
        Function::InitScale();
        return Function::FitScale();
    }

    engine::Ref<engine::GameObject> camera;
};

TEST_F(ScaleFitterTest, StartMultipliesTheAuthoredScaleOnceByTheFitScale) {
    // Types are registered before the load because the JSON names its component by text.
    PlayOverlayView::RegisterTypes();
    ASSERT_TRUE(engine::UiTemplates::LoadFromText(
        "FittedPanel", "ui/FittedPanel.json",
        R"({"name": "Panel", "rect": {"size": [100, 100]}, "components": [{"type": "ScaleFitter"}]})"));
    struct Case {
        int width, height;
    } cases[] = {{1080, 1920}, {1536, 2048}, {600, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const float fit = Fit(c.width, c.height);
        auto panel = engine::Templates::Instantiate("FittedPanel");
        ASSERT_TRUE(panel && panel->GetComponent<ScaleFitter>());
        // Three different factors show that each axis keeps its own proportion. They are set
        // before the first frame, so the fitter multiplies them and not the template's scale.
        panel->transform().SetLocalScale({2, 1, 0.5f});
        Frames(3);  // started once; later frames leave it
        const engine::Vector3 scale = panel->transform().localScale();
        // Were the fit applied in each of the three frames, x would be 2 x fit x fit x fit.
        EXPECT_FLOAT_EQ(scale.x, 2 * fit);
        EXPECT_FLOAT_EQ(scale.y, fit);
        EXPECT_FLOAT_EQ(scale.z, 0.5f * fit);
        engine::GameObject::Destroy(panel.get());
    }
    // With a fit of 1 everywhere, the checks above would pass even if the fitter did nothing.
    EXPECT_NE(Fit(1080, 1920), 1.f);  // the table holds a screen that really scales
}

}  // namespace
