#pragma once
// "ContinuePopup": after a lost level, an offer to go on for coins or for a rewarded video, the
// goals still open, and one warning before giving up. Parameter: [int CONTINUE_TYPE (FIRST or
// SECOND), the overlay's goal widgets (each its object, or its remaining count as an int)] or
// none. Result: the int of
// CONTINUE_TYPE: FIRST or SECOND (paid), FIRST_VIDEO (video watched), NONE (given up).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class MissionItemBase;

class ContinuePopupHandler : public PopupHandler {
  public:
    enum class CONTINUE_TYPE { NONE = 0, FIRST = 1, SECOND = 2, FIRST_VIDEO = 3 };
    static inline const std::string NAME = "ContinuePopup";
    static constexpr int CONTINUE_PRICE = 100;
    static constexpr const char* LAST_USED_COIN_CONTINUE = "LAST_USED_COIN_CONTINUE_KEY";
    static constexpr float kWarningFade = 0.5f;

    engine::Ref<engine::Text> textCoin;
    std::vector<engine::Ref<MissionItemBase>> missionItems;
    engine::Ref<engine::GameObject> goFirstCountinue;
    engine::Ref<engine::GameObject> goSecondContinue;
    engine::Ref<engine::GameObject> goMissions;
    engine::Ref<engine::GameObject> goWarning;
    engine::Ref<engine::GameObject> btnVideo;
    engine::Ref<engine::RectTransform> rtInfo;
    engine::Ref<engine::RectTransform> rtFirstContinueButton;

    bool showWarning = false;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;

    void OnClickClose();
    void OnClickContinue();
    void OnClickVideo();

    // No coin continue today: the stored day is missing, unreadable or at least a day back.
    static bool CanOfferVideoToday();
    // Today's local date at 00:00 in the engine's fixed culture, as the key stores it.
    static std::string TodayText();

    // Every image and text under the object, inactive ones included, to opacity 1 or 0.
    static void FadeIn(engine::GameObject* go, float duration);
    static void FadeOut(engine::GameObject* go, float duration);

    std::string TypeName() const override { return "ContinuePopupHandler"; }

  private:
    void RefreshCoin();
};
