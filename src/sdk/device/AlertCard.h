#pragma once
// The desktop's native alert: a modal card "SystemAlert" above every canvas and the screen lock,
// with the title, the message and the buttons "Positive" and "Negative" (no "Negative" when its
// label is empty). Return presses the positive button and Escape cancels; while it is open no
// other object gets the pointer or the keys. The answer is the pressed button's label, or none
// for a cancel; it comes once, on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace sdk {

class AlertCard : public engine::Component {
  public:
    using Answer = std::function<void(const std::optional<std::string>& label)>;
    static constexpr const char* kName = "SystemAlert";
    // Above the screen lock's canvas (32767) and its blocker.
    static constexpr int kSortingOrder = 40000;
    static constexpr int kBlockerPriority = 100;

    // Opens the card in the running engine; an open card is answered as cancelled first.
    static void Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                     const std::string& negativeButton, Answer answer);
    static bool IsOpen();
    // The open card, for tests and scripts.
    static AlertCard* Current();

    // Answers and closes (the buttons and keys come here).
    void Press(bool positive);
    void Cancel();

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }

  private:
    void Close(const std::optional<std::string>& label);

    std::string title_, message_, positive_, negative_;
    Answer answer_;
    static inline engine::Ref<AlertCard> open_;
};

}  // namespace sdk
