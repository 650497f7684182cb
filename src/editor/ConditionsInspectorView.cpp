/*
 * Shows the rows of an EditWinningConditions as a scrolling list and writes the user's changes
 * back through them. Build creates the objects, copies the rows and makes one RowView per row, so
 * the two vectors share an index. Buttons and the wheel go through Step, while a toggle writes its
 * row directly; both paths end in onChanged. The widgets do not follow the component by
 * themselves, so Refresh has to be called after values change elsewhere, such as by a load.
 */
#include "editor/ConditionsInspectorView.h"

#include <algorithm>

#include "editor/EditorViews.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace EditorViews;

// The rows keep references into `conditions`, which therefore has to outlive the view. onChanged
// is still empty on return; until it is set, changes are written without a report.
ConditionsInspectorView* ConditionsInspectorView::Build(engine::GameObject* parent, engine::Vector2 pos,
                                                        engine::Vector2 size, EditWinningConditions* conditions) {
    engine::GameObject* root = Node("Inspector", parent, pos, size);
    AddImage(root, "panel", "263238", true);
    auto* view = root->AddComponent<ConditionsInspectorView>();
    view->conditions = engine::Ref<EditWinningConditions>(conditions);
    view->rows = conditions->Rows();

    engine::GameObject* viewport = Stretched("Viewport", root);
    auto* viewportRect = viewport->GetComponent<engine::RectTransform>();
    viewportRect->SetOffsetMin({6, 6});
    viewportRect->SetOffsetMax({-6, -6});
    viewport->AddComponent<engine::RectMask2D>();
    AddImage(viewport, "", "00000001");  // takes the drags and the wheel between rows

    // The anchors set below stretch the content to the viewport's width, hence the width of 0. The
    // height is fixed here from the row count: 10 rows make 340.
    engine::GameObject* content = Node("Content", viewport, {0, 0}, {0, kRowHeight * view->rows.size()});
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};

    auto* scroll = root->AddComponent<engine::ScrollRect>();
    scroll->content = engine::Ref<engine::RectTransform>(contentRect);
    scroll->viewport = engine::Ref<engine::RectTransform>(viewportRect);
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = kRowHeight * 3;

    // The 12 is the viewport's inset of 6 on both sides, so the two have to change together.
    const float width = size.x - 12;
    for (size_t i = 0; i < view->rows.size(); ++i) {
        const EditWinningConditions::Row& row = view->rows[i];
        // The extra half row gives the middle of the row's slot, measured from the top edge: -17
        // for row 0, -51 for row 1.
        engine::GameObject* line = Node("Row_" + row.label, content, {0, -kRowHeight * (i + 0.5f)}, {0, kRowHeight});
        auto* lineRect = line->GetComponent<engine::RectTransform>();
        lineRect->anchorMin = {0, 1};
        lineRect->anchorMax = {1, 1};
        if (i % 2 == 1) AddImage(line, "", "FFFFFF10")->raycastTarget = false;
        engine::Text* label = Label("Label", line, {-width / 2 + 205, 0}, {400, kRowHeight}, row.label, 20, "ECEFF1");
        label->alignment = engine::TextAnchor::MiddleLeft;
        RowView rv;
        if (row.isBool) {
            engine::GameObject* box = Node("Toggle", line, {width / 2 - 80, 0}, {90, kRowHeight - 6});
            engine::Image* face = AddImage(box, "toggle", "546E7A", true);
            auto* toggle = box->AddComponent<engine::Toggle>();
            toggle->targetGraphic = engine::Ref<engine::Graphic>(face);
            engine::GameObject* on = Stretched("On", box);
            engine::Image* onImage = AddImage(on, "toggle", "43A047", true);
            onImage->raycastTarget = false;
            Label("Text", on, {0, 0}, {90, kRowHeight - 6}, "on", 18, "FFFFFF")->raycastTarget = false;
            toggle->graphic = engine::Ref<engine::Graphic>(onImage);
            toggle->SetIsOnWithoutNotify(row.get() != 0);
            // The closure keeps the index and looks the row up when it runs. It needs no Refresh,
            // as the toggle already shows the new state.
            toggle->onValueChanged.AddListener([view, i](bool on) {
                view->rows[i].set(on ? 1 : 0);
                if (view->onChanged) view->onChanged();
            });
            rv.toggle = engine::Ref<engine::Toggle>(toggle);
        } else {
            MakeButton("Minus", line, {width / 2 - 170, 0}, {44, kRowHeight - 6}, "-", "546E7A",
                       [view, i] { view->Step(i, -1); });
            engine::GameObject* value = Node("Value", line, {width / 2 - 95, 0}, {100, kRowHeight - 4});
            AddImage(value, "", "37474F");
            auto* wheel = value->AddComponent<InspectorValue>();
            wheel->view = engine::Ref<ConditionsInspectorView>(view);
            wheel->row = i;
            engine::Text* text = Label("Text", value, {0, 0}, {100, kRowHeight - 4}, "", 20, "FFFFFF");
            text->raycastTarget = false;
            rv.value = engine::Ref<engine::Text>(text);
            MakeButton("Plus", line, {width / 2 - 22, 0}, {44, kRowHeight - 6}, "+", "546E7A",
                       [view, i] { view->Step(i, +1); });
        }
        // Pushed for flags and numbers alike, with one of the two refs set, so that views[i]
        // belongs to rows[i].
        view->views.push_back(rv);
    }
    view->Refresh();
    return view;
}

// Toggles are set without notice, otherwise showing a value would count as an edit and raise
// onChanged.
void ConditionsInspectorView::Refresh() {
    for (size_t i = 0; i < rows.size() && i < views.size(); ++i) {
        if (engine::Text* text = views[i].value.get_if()) text->text = std::to_string(rows[i].get());
        if (engine::Toggle* toggle = views[i].toggle.get_if()) toggle->SetIsOnWithoutNotify(rows[i].get() != 0);
    }
}

void ConditionsInspectorView::Step(size_t index, int delta) {
    if (index >= rows.size() || delta == 0) return;
    const EditWinningConditions::Row& row = rows[index];
    if (row.isBool) {
        row.set(row.get() != 0 ? 0 : 1);
    } else {
        if (engine::Input::GetKey("LeftShift") || engine::Input::GetKey("RightShift")) delta *= 10;
        // With bounds 1 to 999, a value of 5 stepped by -1 with Shift held becomes -5 and is
        // clamped to 1.
        row.set(std::clamp(row.get() + delta, row.min, row.max));
    }
    Refresh();
    if (onChanged) onChanged();
}

int ConditionsInspectorView::Find(const std::string& label) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].label == label) return static_cast<int>(i);
    return -1;
}

// Just the sign of the wheel movement counts, so a large scrollDelta still gives one step; 0
// becomes a delta of 0, which Step ignores.
void InspectorValue::OnScroll(const engine::PointerEventData& data) {
    if (ConditionsInspectorView* v = view.get_if())
        v->Step(row, data.scrollDelta > 0 ? 1 : data.scrollDelta < 0 ? -1 : 0);
}
