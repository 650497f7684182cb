#pragma once
// The view of a cage: one image per strength, the effect its breaks show, and the tracker that
// gives taps on it to the cell. It draws over the piece it holds.
#include <functional>
#include <string>
#include <vector>

#include "board/Entity.h"
#include "board/PanelTracker.h"
#include "engine/core/Ref.h"

class Cage : public Entity {
  public:
    static constexpr int kSortingOrder = 5;

    // Element i shows for strength i + 1.
    std::vector<engine::Ref<engine::GameObject>> pieces;
    // The pooled effect of a break; none while empty.
    std::string EffectName;
    PanelTracker* PT = nullptr;

    // Makes sure of tracker and collider, and puts every sprite below it on "GameBoard" order 5.
    void Awake() override;

    // Strength 0, or one above the images, shows none.
    void SetImage(int strength);
    void SetLocalPosition(float x, float y, float z);
    // Shows the break effect for 1 s where the view stands, runs onComplete at once; answers 20.
    int DestroyCage(const std::function<void()>& onComplete);

    std::string TypeName() const override { return "Cage"; }
};
