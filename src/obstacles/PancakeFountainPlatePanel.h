#pragma once
// The pancake fountain: a 2 x 2 panel whose hits all go to its bottom-left (root) cell. The root
// takes one powered hit (sound, score, dust, a short hold) after each re-arming and absorbs every
// further hit until the next one: the level's start, a player move, and each settled board the drop
// step hands to the match step.
#include <functional>
#include <string>

#include "board/Panel.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/pool/LSRecycler.h"
#include "obstacles/CakePlatePanel.h"

namespace engine {
class Transform;
}

// The pooled object that draws the fountain over its four cells.
class PancakeFountain : public LSRecycler {
  public:
    static constexpr const char* kTemplate = "PancakeFountain";

    engine::Ref<engine::GameObject> createPos;  // where the fountain's effect is shown

    void Awake() override;
    engine::Transform* GetCreatePos();

    std::string TypeName() const override { return "PancakeFountain"; }
};

class PancakeFountainPlatePanel : public CakePlatePanel {
  public:
    // The cell's place: 0 the root, 1 right of it, 2 above it, 3 above and right ("i").
    struct Info {
        int Index = 0;  // "i": 0 lower left, 1 lower right, 2 upper left, 3 upper right
        // A missing or malformed member keeps the default.
        static Info Parse(const std::string& text);
        std::string ToText() const;
    };

    bool IsGroupDestroyable(BoardPanel*) override { return true; }
    std::any ConvertToPanelInfo(const std::string& data) override;

    static Info InfoOf(const BoardPanel* bp);
    // The root cell's layer; none (asserted) when the cell it points to is missing.
    static BoardPanel* GetRootPancakeFountainPlate(BoardPanel* bp);
    void SetAvailableDestroy(BoardPanel* bp);

    // The powered hit on the root's layer. It runs here rather than on the root's view, which is
    // rebuilt whenever a hit on the root cell completes; the hit it holds must still end.
    engine::Routine PerformPower(BoardPanel* bp, engine::Vector3 effectAt, std::function<void()> onComplete);

    std::string TypeName() const override { return "PancakeFountainPlatePanel"; }
};

class PancakeFountainPlate : public Panel {
  public:
    engine::Ref<PancakeFountain> pancakeFountain;  // the root's only
    bool canDestroy = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetAvailableDestroy() { canDestroy = true; }
    void UpdatePanel(const std::any& info) override;
    int DestroyGroupPanel(BoardPanel* bp, std::function<void()> onComplete) override;
    void Destroy(BoardPanel* bp, std::function<void()> onComplete);

    std::string TypeName() const override { return "PancakeFountainPlate"; }

  private:
    void ReleaseFountain();
    engine::Subscription readySubscription;
    engine::Subscription moveSubscription;
};
