/*
 * Sets up a long list whose rows are recycled, and reports its state as JSON lines. Build creates
 * the camera, viewport, content and an inactive pool, then attaches a ScrollDemoList that plugs
 * three callbacks into the scroll view: one supplies a cell, one dresses it for its row, one takes
 * it back. The list must be wired before its Start asks the view to fill itself. StateLine reaches
 * the same list through a file-level reference, so callers can read the state without holding the
 * component.
 */
#include "screens/demo/ScrollDemo.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "screens/OptimizedScrollRect.h"

namespace ScrollDemo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

// A string that does not parse gives magenta, so a mistyped colour stands out on screen.
Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color::magenta);
}

// The heights repeat every three rows: 180, 180, 260, or 620 units per group. The uneven rows make
// the view cope with cells of different sizes.
float RowHeight(int i) {
    return i % 3 == 2 ? 260.f : 180.f;
}

// The index must not be negative, as i % 6 would then point before the table. Row 7 takes entry 1,
// the same colour as row 1.
Color RowColor(int i) {
    static const char* kColors[] = {"C62828", "EF6C00", "F9A825", "2E7D32", "1565C0", "6A1B9A"};
    return Hex(kColors[i % 6]);
}

// Two decimals (four for the normalized position), and never "-0".
double Rounded(float v, double scale = 100) {
    // Adding 0.0 turns a negative zero into a plain one: -0.001 times 100 is -0.1, which rounds to
    // -0 and would otherwise be printed with its sign.
    return std::round(static_cast<double>(v) * scale) / scale + 0.0;
}

// Owns the list: the pool of cells, the counts, the keys and the state lines.
class ScrollDemoList : public engine::Component {
  public:
    OptimizedScrollRect* view = nullptr;
    GameObject* pool = nullptr;
    // Here created counts the cells handed out, reused ones included, so it keeps growing while
    // the pool serves old cells. The cells in use are the difference between the two counts.
    int created = 0, released = 0;
    bool printLines = true;

    // Needs view to be set already, and pool before the first cell is asked for. The callbacks
    // capture this object, so the view must not call them after the list is destroyed.
    void Wire() {
        view->OnInstantiate = [this](int) { return Take(); };
        // A recycled cell still carries its former row's look, so name, height, colour and label
        // are all rewritten. The label is found as the first child, which relies on Take adding no
        // other child before it.
        view->OnUpdateItemInfo = [](RectTransform& cell, int i) {
            cell.gameObject().SetName("Row " + std::to_string(i));
            cell.gameObject().GetComponent<engine::LayoutElement>()->preferredHeight = RowHeight(i);
            cell.gameObject().GetComponent<engine::Image>()->SetColor(RowColor(i));
            cell.gameObject().children().front()->GetComponent<engine::Text>()->text =
                "Row " + std::to_string(i);
        };
        view->OnRelease = [this](RectTransform& cell) {
            ++released;
            // Moving the cell under the pool is what makes it available to Take again.
            cell.gameObject().SetParent(pool, false);
            cell.gameObject().SetActive(false);
        };
    }
    void Start() override { view->RefillCells(0); }
    void Update() override {
        if (engine::Input::GetKeyDown("Home")) view->SetVerticalNormalizedPosition(0);
        if (engine::Input::GetKeyDown("M")) view->SetVerticalNormalizedPosition(0.5f);
        if (engine::Input::GetKeyDown("End")) view->SetVerticalNormalizedPosition(1);
    }
    void LateUpdate() override {
        int64_t frame = engine::Time::frameCount();
        // Frame 0 counts as a tenth frame too, since 0 % 10 is 0.
        if (frame % 10 == 0) Print(frame);
    }
    void OnApplicationQuit() override { Print(engine::Time::frameCount()); }
    std::string Line(int64_t frame) const {
        nlohmann::ordered_json line;
        line["frame"] = frame;
        line["first"] = view->itemTypeStart;
        line["end"] = view->itemTypeEnd;
        // Counts every object under the content, not only those in the visible range.
        line["alive"] = view->content() ? view->content()->gameObject().children().size() : 0;
        line["created"] = created;
        line["released"] = released;
        line["threshold"] = Rounded(view->threshold);
        line["y"] = Rounded(view->content() ? view->content()->anchoredPosition.y : 0);
        line["vy"] = Rounded(view->m_Velocity.y);
        line["normalized"] =
            std::round(static_cast<double>(view->verticalNormalizedPosition()) * 10000) / 10000;
        return line.dump();
    }
    std::string TypeName() const override { return "ScrollDemoList"; }

  private:
    void Print(int64_t frame) const {
        if (!printLines) return;
        std::fputs((Line(frame) + "\n").c_str(), stdout);
        // Flushed per line so that a program reading the output through a pipe sees each state at
        // once.
        std::fflush(stdout);
    }
    // Reuses the pool's last child, or builds a new row under the pool when it is empty. Either
    // way the cell is still the pool's child on return, so the caller must move it out before
    // asking again, or the same cell would be handed out twice.
    RectTransform* Take() {
        ++created;
        if (!pool->children().empty()) {
            auto* cell = pool->children().back()->GetComponent<RectTransform>();
            return cell;
        }
        auto go = GameObject::Create("Row", pool);
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {600, 180};
        go->AddComponent<engine::Image>();
        // The update callback writes the row height into this element and expects it to be there.
        go->AddComponent<engine::LayoutElement>();
        auto label = GameObject::Create("Label", go.get());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->Stretch();
        auto* text = label->AddComponent<engine::Text>();
        text->fontSize = 88;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->SetColor(Color::white);
        // The label is no target for the pointer, so it does not get in the way of dragging the
        // list.
        text->raycastTarget = false;
        return rt;
    }
};

// The scene's list, for StateLine (none once the scene is gone).
engine::Ref<ScrollDemoList> g_list;

}  // namespace

OptimizedScrollRect* Build(bool printLines) {
    auto camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = Hex("102030");

    auto canvasObject = GameObject::Create("ScrollDemo");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};

    auto viewport = GameObject::Create("Viewport", canvasObject.get());
    auto* vrt = viewport->AddComponent<RectTransform>();
    vrt->sizeDelta = {600, 1000};
    viewport->AddComponent<engine::Image>()->SetColor(Hex("263238"));
    viewport->AddComponent<engine::RectMask2D>();

    auto contentObject = GameObject::Create("Content", viewport.get());
    auto* content = contentObject->AddComponent<RectTransform>();
    // Anchored along the viewport's top edge with the pivot at the top, so the content grows
    // downwards as rows are added.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* layout = contentObject->AddComponent<engine::VerticalLayoutGroup>();
    // With the height controlled, the layout takes each row's preferredHeight in place of the 180
    // a new cell starts with. Forced expansion is off, or spare room would stretch the rows.
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    contentObject->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;

    auto* view = viewport->AddComponent<OptimizedScrollRect>();
    view->m_Content = content;
    view->m_Horizontal = false;
    view->m_ScrollSensitivity = 40;
    view->totalCount = kRows;

    auto pool = GameObject::Create("CellPool");
    // The pool is inactive, so the cells waiting in it are neither drawn nor updated.
    pool->SetActive(false);
    auto* list = canvasObject->AddComponent<ScrollDemoList>();
    list->view = view;
    list->pool = pool.get();
    list->printLines = printLines;
    // Wired only once view and pool are in place, and before Start refills the view.
    list->Wire();
    g_list = list;
    return view;
}

std::string StateLine(int64_t frame) {
    // After the scene is gone the reference is empty, and the caller gets an empty JSON object.
    auto* list = g_list.get_if();
    return list ? list->Line(frame) : std::string("{}");
}

void Register() {
    engine::Engine::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace ScrollDemo
