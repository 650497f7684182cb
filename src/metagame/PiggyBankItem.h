#pragma once
// The piggy bank's widget, in the clear popup and on the level map: the bank's label and fill,
// and an animator (controller "PiggyBank") whose "on", "off" and "coinGet" states show it, hide
// it and take a clear's coins in. The coin-gain state calls back through its events "get" (the
// collect sound) and "end" (redraw, then the kept callback).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class PiggyBankItem : public engine::Component {
  public:
    static constexpr float kBounceScale = 0.93f;
    static constexpr float kBounceTime = 0.1f;

    // Views; each may be none.
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progress;         // a filled image
    engine::Ref<engine::GameObject> targetTr;    // bounced by GainEffect
    engine::Ref<engine::GameObject> coinDestTr;  // read by nothing

    PiggyBankItem();

    // The label and the fill from the bank.
    void SetStatus();
    // Plays "on" or "off" when the widget has an animator.
    void SetActive(bool isActive);
    // The animator's events: "get" plays the collect sound, "end" redraws and runs the kept
    // callback; others are ignored.
    void HandleAnimation(const std::string& eventName);
    // Plays "coinGet" and keeps `callback` for its end (startPos is not used). Without a running
    // animator nothing would ever end it, so it ends at once.
    void GainAnimation(engine::Vector3 startPos, std::function<void()> callback);
    // targetTr to 0.93 and back over 0.1 s each.
    void GainEffect();

    std::string TypeName() const override { return "PiggyBankItem"; }

  private:
    std::function<void()> animCallback;
};
