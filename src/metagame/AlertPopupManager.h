#pragma once
// The quest completion toasts: a queue of completed quests, shown one after another by the mini
// popup, each one tween sequence of 3 s (down to y -100, a second's hold, back up to 100).
#include <deque>
#include <string>

#include "engine/core/Ref.h"
#include "metagame/QuestInfo.h"
#include "platform/SingletonComponent.h"

namespace engine {
class Transform;
}
class MiniPopup;

class AlertPopupManager : public SingletonComponent<AlertPopupManager> {
  public:
    static constexpr float kShownY = -100;
    static constexpr float kParkedY = 100;

    // The object "AlertPopupManager" with its mini popup "MiniPopup", parked above the screen.
    static AlertPopupManager* Create(engine::Transform& parent);

    engine::Ref<MiniPopup> miniPopup;
    std::deque<QuestInfo> alertQueue;

    void EnqueuePopup(const QuestInfo& questInfo);

    // A panel destroyed mid-toast ends its sequence with no callback: the queue is dropped here.
    void Update() override;
    std::string TypeName() const override { return "AlertPopupManager"; }

  private:
    void ShowHead();
    void OnToastEnd();
    uint64_t toastSerial = 0;
};
