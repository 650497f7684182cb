#pragma once
// The lava cake: a fixed one-cell plate that wears down once per pass of the match step and, at its
// third wear, turns a few nearby normal pieces into the level's spreader piece.
#include <functional>
#include <string>

#include "board/Panel.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "obstacles/CakePlatePanel.h"

namespace engine {
class Animator;
}

// The view in the LAVACAKE slot; it also keeps the cake's wear count and hit allowance.
class LavaCake : public Panel {
  public:
    engine::Ref<engine::Animator> animator;
    bool canDestroy = true;

    int Durability() const { return durability; }
    void Durability(int value);
    void SetSprite();

    void Init() override;
    void UpdatePanel(const std::any& info) override;

    std::string TypeName() const override { return "LavaCake"; }

  private:
    int durability = 3;
};

class LavaCakePlatePanel : public CakePlatePanel {
  public:
    static constexpr int INIT_DURABILITY = 3;

    // The editor's record of a cell; play never reads it.
    // Which picture of the cake a cell shows; only the level editor reads it.
    struct Info {
        int Index = 0;  // "Index"
        static Info Parse(const std::string& text);
        std::string ToText() const;
    };

    void SetAvailableDestroy(BoardPanel* bp);
    BoardPanel* GetRootLavaCake(BoardPanel* bp) { return bp; }
    // Every hit on the cell arrives here; onComplete runs once, when the hit has played.
    virtual void DestroyPanel(BoardPanel* bp, std::function<void()> onComplete);
    void DestroySpreaderPanel(BoardPanel* bp, std::function<void()> onComplete);
    engine::Routine PerformPower(BoardPanel* bp, std::function<void()> onComplete);

    // action(i) for begin..end in a random order without repeats, until it answers false.
    static void ExecuteForEachRandomIndex(int beginIndex, int endIndex,
                                          const std::function<bool(int)>& action);

    std::string TypeName() const override { return "LavaCakePlatePanel"; }
};
