#pragma once
// The overlay "LevelOverlay": the bar over the lobby with the lives (count, infinite icon, time to
// the next life or "MAX"), the coin counter, the lives button and the store button. Other screens
// refresh its coin counter through UpdateCoin.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/OverlayHandler.h"

namespace engine {
class GameObject;
class Graphic;
class Text;
}  // namespace engine
class CoinInfo;

class LevelOverlayHandler : public OverlayHandler {
  public:
    static constexpr float kBalloonSeconds = 2;
    static constexpr float kBalloonFadeSeconds = 0.5f;

    engine::Ref<::CoinInfo> coinInfo;
    engine::Ref<engine::Text> textHeartTime, textHeartCount;
    engine::Ref<engine::GameObject> infiniteHeartIcon, heartTextBox;
    engine::Ref<engine::Text> heartTextBoxDesc;
    engine::Ref<engine::GameObject> fullTextBox;
    std::vector<engine::Ref<engine::Graphic>> fadeTargets;
    // The shown overlay's coin counter; none while the overlay is not shown.
    static inline engine::Ref<::CoinInfo> CoinInfo;
    std::optional<engine::RoutineHandle> showBoxRoutine;
    std::function<void()> onClickStore;

    // "{0}:{1}": minutes and seconds of the span, no leading zeros ("4:5").
    static std::string ShortSpan(double seconds);
    // "{0:D2}:{1:D2}" and "{0:D2}:{1:D2}:{2:D2}".
    static std::string TwoDigits(int a, int b);
    static std::string TwoDigits(int a, int b, int c);

    void OnWillEnter(const engine::Value& param) override;
    void OnDidLeave() override;
    static void UpdateCoin();
    void onChangeHeart(bool isInfinity);
    void onChangeHeartTime(bool isInfinity, int hour, int min, int sec);
    void OnClickAddHeart();
    void OnClickStore();
    void HideTextBox();
    engine::Routine CoShowTextBox();

    std::string TypeName() const override { return "LevelOverlayHandler"; }

  private:
    static int HeartCount();
    // The count as the counter writes it: "∞" for an infinite one.
    static std::string HeartCountText();
    engine::Subscription heartChanged, timeChanged;
};
