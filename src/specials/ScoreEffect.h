#pragma once
// A score number: floating up at a cell, or flying to the score display.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "modules/pool/LSRecycler.h"

class ScoreEffect : public LSRecycler {
  public:
    engine::TextMesh* comment = nullptr;
    // By colour index; the last entry for no colour.
    std::array<engine::Color, 7> colorTable;

    ScoreEffect();
    void Awake() override;

    // The colour for a colour index; white for any index that names no colour.
    engine::Color ColorOf(int colorIndex) const;
    // Rises 0.5 and grows to 1.2 over `dur`, fading out in the last 15%.
    void ShowEffect(int score, float dur, int colorIndex);
    // Flies to `dest` (local) in `dur`, shrinking to 0.5 from half-way; onComplete at the end.
    void ShowEffect(int score, engine::Vector3 dest, float dur, int colorIndex,
                    std::function<void()> onComplete);

    std::string TypeName() const override { return "ScoreEffect"; }
};
