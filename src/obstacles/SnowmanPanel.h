#pragma once
// The snowman: a solid panel without a piece, worn away one layer per hit. Removing it counts the
// ELIMINATE_INCREASER goal. Two values are shared by all snowmen for the growth step: whether a
// snowman was made this move by other means, and how many snowman hits the move saw.
#include <string>

#include "obstacles/SolidLayerPanel.h"

class SnowmanPanel : public SolidLayerPanel {
  public:
    static constexpr const char* kGoalKey = "ELIMINATE_INCREASER";
    static constexpr int kGoalScore = 40;

    static bool IsCreatedThisTurn() { return isCreatedThisTurn; }
    static void IsCreatedThisTurn(bool value) { isCreatedThisTurn = value; }
    static int DestroyedCount() { return destroyedCount; }
    static void DestroyedCount(int value) { destroyedCount = value; }
    static void ResetDestroyedCount() { destroyedCount = 0; }

    void OnHit(BoardPanel*) override { ++destroyedCount; }
    void OnPanelCreate(BoardPanel*) override {}
    // The last layer is gone: the goal.
    void OnPanelDestroy(BoardPanel* bp) override;

    std::string TypeName() const override { return "SnowmanPanel"; }

  private:
    static inline bool isCreatedThisTurn = false;
    static inline int destroyedCount = 0;
};
