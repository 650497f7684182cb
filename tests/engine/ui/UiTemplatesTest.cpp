/*
 * Feeds JSON text to the template loader and follows both outcomes. A good panel is registered
 * under a name, instantiated below the canvas, laid out, drawn and clicked, which shows that its
 * components and references work together. Bad text must leave no template and log one error that
 * says where the problem is. Templates are registered by name through static calls and not kept in
 * the fixture, so the first test removes its own at the end.
 */
#include "engine/ui/UiTemplates.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

using engine::UiTemplates;

namespace {

// References are paths from the object that holds the component: "Check" is the toggle's own child
// and ".." its parent, the row with the ToggleGroup. Both toggles have a child called "Check", so
// a lookup by name over the whole panel would not tell them apart.
const char* kPanel = R"({
  "name": "Panel",
  "rect": {"anchor": [0.5, 0.5], "size": [600, 800], "pos": [0, 20]},
  "components": [{"type": "Image", "sprite": "panel", "color": "FFF3E0", "imageType": "Sliced"},
                 {"type": "CanvasGroup", "alpha": 0.5}],
  "children": [
    {"name": "Title", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, -20], "size": [500, 60]},
     "components": [{"type": "Text", "text": "Hello", "fontSize": 40, "alignment": "MiddleCenter", "color": "263238"}]},
    {"name": "Row", "rect": {"size": [500, 100]},
     "components": [{"type": "HorizontalLayoutGroup", "spacing": 10, "padding": [5, 5, 5, 5],
                     "childAlignment": "MiddleLeft", "childForceExpandWidth": false},
                    {"type": "ToggleGroup"}],
     "children": [
       {"name": "A", "rect": {"size": [100, 80]}, "components": [
          {"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Check", "group": ".."}],
        "children": [{"name": "Check", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "checkmark"}]}]},
       {"name": "B", "rect": {"size": [100, 80]}, "components": [
          {"type": "Image"}, {"type": "Toggle", "graphic": "Check", "group": ".."}],
        "children": [{"name": "Check", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "checkmark"}]}]}
     ]},
    {"name": "Close", "active": false, "rect": {"size": [200, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "colors": {"pressed": "BBBBBB", "fadeDuration": 0}}]}
  ]
})";

TEST(UiTemplates, ATemplateBuildsItsTreeWithEveryComponentAndReference) {
    floe_test::UiFixture f;
    ASSERT_TRUE(UiTemplates::LoadFromText("TestPanel", "ui/TestPanel.json", kPanel));
    auto made = engine::Templates::Instantiate("TestPanel", &f.canvas->transform());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Panel");
    // The row places its children during the frame, so positions may be read only after it.
    f.t.Frames(1);
    auto* rt = made->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->sizeDelta, (engine::Vector2{600, 800}));
    auto* title = made->transform().Find("Title")->gameObject().GetComponent<engine::Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->alignment, engine::TextAnchor::MiddleCenter);
    auto* a = made->transform().Find("Row/A")->gameObject().GetComponent<engine::Toggle>();
    auto* b = made->transform().Find("Row/B")->gameObject().GetComponent<engine::Toggle>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(a->group());
    // It must be A's own check mark, not the one of the same name under B.
    EXPECT_EQ(a->graphic.get_if(), made->transform().Find("Row/A/Check")->gameObject().GetComponent<engine::Graphic>());
    // B's JSON leaves out "isOn", so it starts off, and its mark is hidden from the start.
    EXPECT_FALSE(b->graphic->enabled());
    // The row's layout placed B after A: 5 padding, 100 wide, 10 apart.
    EXPECT_NEAR(b->transform().localPosition().x - a->transform().localPosition().x, 110, 1e-3);
    // An inactive object is still built and can be found by path.
    EXPECT_FALSE(made->transform().Find("Close")->gameObject().activeSelf());
    // The title's colour names no alpha, so the whole 0.5 comes from the CanvasGroup two levels of
    // drawing above it: 1 * 0.5.
    EXPECT_NEAR(f.Draw().Find("Title")->color.a, 0.5f, 1e-5);  // the panel's group alpha

    // Clicking B turns A off only if both ".." paths led to the same group.
    engine::Input::PressOn(b->gameObject());
    engine::Input::ReleaseOn(b->gameObject());
    f.t.Frames(1);
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    // Takes the name out of the registry again, so that later tests don't find it.
    engine::Templates::Unregister("TestPanel");
}

// The cases go from broken JSON through unknown names and wrong value types to a reference that
// leads nowhere. All of them fail at load, before anything is instantiated.
TEST(UiTemplates, AnythingUnknownOrMalformedIsOneErrorWithTheFileAndObjectPathAndNoTemplate) {
    struct Case {
        const char* json;
        // Read from the left: file, object path from the root ("P/Ok"), component type, nested
        // member if there is one ("colors"), then the problem. It is searched for as part of the
        // line, so other text may stand around it.
        const char* error;  // what the one error line holds
    };
    const Case cases[] = {
        {R"({"name": "P", "children": [{"name": "Ok", "components": [{"type": "Buton"}]}]})",
         "ui/Bad.json: P/Ok: unknown component type \"Buton\""},
        {R"({"name": "P", "components": [{"type": "Image", "colour": "FFFFFF"}]})",
         "ui/Bad.json: P: Image: unknown member \"colour\""},
        {R"({"name": "P", "components": [{"type": "Text", "fontSize": "big"}]})",
         "ui/Bad.json: P: Text: \"fontSize\" is not a number"},
        {R"({"name": "P", "rect": {"size": [1]}})", "ui/Bad.json: P: rect: \"size\" is not a pair of numbers"},
        {R"({"name": "P", "visible": true})", "ui/Bad.json: P: unknown member \"visible\""},
        {R"({"name": "P", "children": [{"name": "S", "components": [{"type": "ScrollRect", "content": "Nope"}]}]})",
         "ui/Bad.json: P/S: ScrollRect: no object at \"Nope\""},
        {R"({"name": "P", "components": [{"type": "Text", "alignment": "Middle"}]})",
         "ui/Bad.json: P: Text: bad value \"Middle\" for \"alignment\""},
        {R"({"name": "P", "components": [{"type": "Button", "colors": {"presed": "FFFFFF"}}]})",
         "ui/Bad.json: P: Button: colors: unknown member \"presed\""},
        {R"({"name": )", "ui/Bad.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new fixture brings a new log, so the count below is this case's alone.
        floe_test::UiFixture f;
        EXPECT_FALSE(UiTemplates::LoadFromText("Bad", "ui/Bad.json", c.json));
        // A refused file must not leave a partly built template under its name.
        EXPECT_FALSE(engine::Templates::Has("Bad"));
        auto errors = f.t.log.Messages(engine::LogType::Error);
        // An ASSERT, because the lines below read errors[0]; a failure here ends the test and
        // skips the remaining cases.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("not registered"), std::string::npos);
    }
}

}  // namespace
