#pragma once
// The glass under a cell (slot SHADE): a stack of layers, one cracked by each destruction of the piece
// above it, or by a hit the cell has nothing else to take. Each layer is worth 100 to the hit that
// cracks it; the last one cracked in play counts one item of the glass goal.
#include <string>

#include "board/HitTargets.h"
#include "engine/core/Ref.h"

class Shaded : public ShadeHitLayer {
  public:
    static constexpr int kLayerScore = 100;
    static constexpr int kShownLayers = 3;
    static inline const std::string kMissionKey = "ELIMINATE_GLASS";

    // param: the cell entry's parameters; its strength is the layers minus one.
    Shaded(Board* owner, const std::string& param);

    engine::GameObject* GO() const override { return backlayers.get_if(); }
    void GO(engine::GameObject* go) override { backlayers = go ? go->ref() : nullptr; }
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    // No glass left, no view.
    void RemoveAll() override;
    int ShadedDurability() const override { return backlayersDurability; }

    // Takes the entry's strength as it stands and redraws.
    void Reset(const std::string& param);
    // Shows "Shaded1".."Shaded3" for one to three layers; more layers show none until cracked down.
    void UpdateShaded();
    // Cracks one layer; answers 100, also when no glass was left.
    int Destroy() override;

  private:
    void Remove();

    int backlayersDurability = -1;
    engine::Ref<engine::GameObject> backlayers;
};
