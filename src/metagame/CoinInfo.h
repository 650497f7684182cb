#pragma once
// The coin counter widget, first cut: its text shows the wallet's "coin" count when refreshed.
// The economy's own work gives it its count-up and its fly-in target.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class CoinInfo : public engine::Component {
  public:
    engine::Ref<engine::Text> text;  // may be none

    // The wallet's "coin" count, in decimal, in `text`.
    void Refresh();

    std::string TypeName() const override { return "CoinInfo"; }
};
