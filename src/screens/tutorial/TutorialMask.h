#pragma once
// The pooled sprite mask the lessons lay over each uncovered cell or object, so that the curtain
// shows a hole there. Its mask affects only the curtain's sorting range, so the board under it
// draws as it stands.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/SpriteMask.h"
#include "modules/pool/LSRecycler.h"

class TutorialMask : public LSRecycler {
  public:
    enum class TYPE : int { BASIC = 0, CIRCLE = 1, OVAL = 2 };
    // The pool's template name.
    static constexpr const char* kTemplate = "TutorialMask";
    // The curtain's place in the draw order; the masks' custom range covers exactly it.
    static constexpr const char* kCurtainLayer = "GameBoard";
    static constexpr int kCurtainOrder = 10;

    engine::Ref<engine::SpriteMask> mask;

    // Registers the pool template once (an object with this component and its mask).
    static void RegisterTemplate();

    void Awake() override;
    // The shape of the type: "default_board" (cutoff 0), "mask_13_1" or "mask_13_2" (0.2). Any
    // other value leaves the mask as it is.
    void SetMask(TYPE type);

    std::string TypeName() const override { return "TutorialMask"; }
};
