#pragma once
// The scrolling inspector of the editor page: one row per condition field or array element of
// EditWinningConditions, a number with "-" and "+" (the wheel over the number steps it, Shift
// by 10) or a flag toggle. Each change marks the page modified.
#include <functional>
#include <vector>

#include "editor/EditWinningConditions.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class ConditionsInspectorView : public engine::Component {
  public:
    static constexpr float kRowHeight = 34;

    engine::Ref<EditWinningConditions> conditions;
    std::function<void()> onChanged;

    // Builds the view (viewport, mask, content) at the given place under `parent`.
    static ConditionsInspectorView* Build(engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size,
                                          EditWinningConditions* conditions);

    // Shows the component's current values.
    void Refresh();
    // Steps row `index` by `delta` within its bounds (a flag: any step flips it).
    void Step(size_t index, int delta);
    size_t RowCount() const { return rows.size(); }
    const EditWinningConditions::Row& RowAt(size_t i) const { return rows[i]; }
    // The row with that label; -1 when none.
    int Find(const std::string& label) const;

    std::string TypeName() const override { return "ConditionsInspectorView"; }

  private:
    struct RowView {
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Toggle> toggle;
    };
    std::vector<EditWinningConditions::Row> rows;
    std::vector<RowView> views;
};

// The number of one inspector row: the wheel over it steps the row.
class InspectorValue : public engine::Component {
  public:
    engine::Ref<ConditionsInspectorView> view;
    size_t row = 0;

    void OnScroll(const engine::PointerEventData& data) override;
    uint32_t pointerHooks() const override { return engine::PointerHook::Scroll; }
    std::string TypeName() const override { return "InspectorValue"; }
};
