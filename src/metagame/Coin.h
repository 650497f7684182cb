#pragma once
// The world-space coin counter of the anniversary track: the wallet's "coin" balance beside a
// coin icon and a plus button, and a three-coin flight of pooled MoveCoin objects that lands on
// the icon. Like CoinInfo it does not follow the wallet: whoever changes coins calls UpdateCoin.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine

class Coin : public engine::Component {
  public:
    static constexpr const char* STORE_POPUP = "StorePopup";
    static constexpr int kFlightCoins = 3;
    static constexpr float kCoinStagger = 0.1f;
    static constexpr float kSettle = 0.5f;  // after the icon's pulse

    // Views; each may be none.
    engine::Ref<engine::TextMesh> coinText;
    engine::Ref<engine::GameObject> coinIcon;
    engine::Ref<engine::GameObject> plusButton;
    engine::Ref<engine::Camera> cam;
    // Raised when the store popup opened by the plus button closes; nothing subscribes.
    engine::Event<> coinUpdated;
    int beforeCoin = -1;  // read by nothing
    float upTime = 0.5f;  // read by nothing

    // A counter as the track places it: icon, number and plus button, drawn in `camera`'s world.
    static Coin* Create(engine::Transform* parent, engine::Camera* camera);

    // Takes any flying coins away and redraws the number (the argument is not used).
    void UpdateCoin(bool isAnimation = false);
    // Three coins fly from the screen position targetPos to the icon, the icon pulses, then the
    // number is redrawn when isDisplay and callback runs.
    void GainAnimation(engine::Vector3 targetPos, float scale, bool isDisplay,
                       std::function<void()> callback = nullptr);
    // A sequence of scale steps from a scale of 1: step i reaches scales[i] over durations[i].
    // Unequal lists assert and use the shorter; no object asserts and answers an empty sequence.
    engine::SequencePtr ScaleUpDown(engine::GameObject* obj, const std::vector<float>& durations,
                                    const std::vector<float>& scales);
    // Gives back to the pool every object of that template that is in use.
    void CleanBox(const std::string& itemName);
    void EnablePlusButton();
    void DisablePlusButton();
    // Asks the older director for "StorePopup"; its close would raise coinUpdated.
    void OnClickPlus();

    // The number as shown: group separators, "∞" for an infinite balance.
    static std::string CountText(int count);
    // The text's world size by its length in characters.
    static float FontSizeFor(const std::string& text);

    void Start() override;
    std::string TypeName() const override { return "Coin"; }

  private:
    engine::Subscription plusClick_;
    engine::Routine CoGain(engine::Vector3 from, float scale, bool isDisplay, std::function<void()> callback);
};
