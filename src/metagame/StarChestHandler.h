#pragma once
// The star chest: stars newly won on levels past the first fifteen fill it; at 20 it opens and is
// claimed in "ClaimPopup", which takes 20 off. The component is the chest icon on the level map
// (a count text and a fill), pulsing "OPEN" while full; the count lives in one preference.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class StarChestHandler : public engine::Component {
  public:
    static constexpr const char* KEY = "STAR_COLLECT_COUNT_KEY";
    static constexpr int TotalCount = 20;
    static constexpr int START_LEVEL_INDEX = 14;

    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::Image> progress;

    // More than 14 levels cleared.
    static bool CanShowIcon();
    // The stars collected toward the chest; 0 when none were.
    static int GetCurrentCount();
    // Adds `amount` and saves the preferences.
    static void ChangeStarCount(int amount);
    // Stores the count without saving, for a caller whose own save carries it (the claim).
    static void WriteStarCount(int count);
    // count / 20 kept within 0..1.
    static float Fill(int count);
    // "07/20": the count and 20, two digits at least.
    static std::string CountText(int count);

    // Draws the icon: the fill, and the count or "OPEN" with its endless pulse once full.
    void SetInfo();
    // Full: the claim popup (then redraws and refreshes the overlay's coins); else the progress popup.
    void OnClickStarChest();

    std::string TypeName() const override { return "StarChestHandler"; }
};
