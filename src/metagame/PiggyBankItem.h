#pragma once
// The piggy bank widget of the clear popup, first cut: it shows or hides itself, writes the bank's
// progress into its label when it has one, and its coin-gain animation only calls back a frame
// later. The bank's own work gives it art and motion.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class PiggyBankItem : public engine::Component {
  public:
    engine::Ref<engine::Text> label;  // may be none

    void SetActive(bool active);
    // "{banked}/900" in the label.
    void SetStatus();
    // Calls back on the next frame.
    void GainAnimation(engine::Vector3 startPos, std::function<void()> callback);

    std::string TypeName() const override { return "PiggyBankItem"; }
};
