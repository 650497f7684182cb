#pragma once
// The simulated store's purchase sheet: a modal card "StoreSheet" above every canvas and the
// screen lock, like the system alert, with the entry's name, its price text and the buttons "Buy"
// and "Cancel". Return buys, Escape cancels; while it is open no other object gets the pointer or
// the keys. The answer (bought or not) comes once, on the main thread.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sdk {

class StoreSheet : public engine::Component {
  public:
    using Answer = std::function<void(bool buy)>;
    static constexpr const char* kName = "StoreSheet";
    // Above the screen lock's canvas (32767) and its blocker; below the system alert.
    static constexpr int kSortingOrder = 39000;
    static constexpr int kBlockerPriority = 90;

    // Opens the sheet in the running engine; without an engine the answer is a cancel, at once.
    static void Show(const std::string& name, const std::string& priceText, Answer answer);
    static bool IsOpen();
    static StoreSheet* Current();

    void Press(bool buy);

    const std::string& name() const { return name_; }
    const std::string& priceText() const { return priceText_; }
    std::string TypeName() const override { return "StoreSheet"; }

  private:
    std::string name_, priceText_;
    Answer answer_;
    static inline engine::Ref<StoreSheet> open_;
};

}  // namespace sdk
