#pragma once
// Layout hooks a component may take part in the layout pass with.
// - ILayoutElement: the sizes it asks of the layout group around it (negative: no say). A
//   component that implements it says so with ComponentRole::LayoutElement; among an object's
//   elements the highest LayoutPriority with a say wins, before a text's or a sprite's size.
// - ILayoutController: sets its object's or its children's rects in the layout pass, x first.
// - CanvasElement: told before the layout pass (PreLayout) and after it (PostLayout) while
//   registered with UiSystem::RegisterForRebuild; a forced rebuild runs both too.
#include "engine/ui/UiSystem.h"

namespace engine {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float LayoutMinWidth() const { return -1; }
    virtual float LayoutPreferredWidth() const { return -1; }
    virtual float LayoutFlexibleWidth() const { return -1; }
    virtual float LayoutMinHeight() const { return -1; }
    virtual float LayoutPreferredHeight() const { return -1; }
    virtual float LayoutFlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 1; }
};

class ILayoutController : public LayoutController {
  public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    void SetLayout(RectTransform&) override {
        SetLayoutHorizontal();
        SetLayoutVertical();
    }
};

}  // namespace engine
