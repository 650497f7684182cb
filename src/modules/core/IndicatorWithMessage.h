#pragma once
// The one process-wide input lock's look: a blocking object in front of the main camera and, on
// an overlay canvas drawn after everything else (order 32767), an optional dark curtain, a
// message and a busy indicator. Made on first use from the template "IndicatorWithMessage" and
// kept across scene loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace OrvModule::Core {

class IndicatorWithMessage : public engine::Component {
  public:
    engine::Ref<engine::Image> curtain;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::GameObject> boxCollider;  // carries the input blocker

    static IndicatorWithMessage* Instance() { return instance.get_if(); }

    static void Initialize();
    // With the curtain: black at alpha 0.8, the message and the indicator. Without: a clear
    // curtain that still blocks, no text and no indicator (the message passed is ignored).
    static void Show(bool enableCurtain, const std::string& text);
    static void Hide();
    static std::string Text();
    static void Text(const std::string& text);

    void Awake() override;

    // The template built in code, registered when no other "IndicatorWithMessage" exists.
    static engine::Ref<engine::GameObject> BuildDefaultTemplate(engine::Transform* parent);

  private:
    void ShowInstance(bool enableCurtain, const std::string& text);
    static inline engine::Ref<IndicatorWithMessage> instance;
};

}  // namespace OrvModule::Core
