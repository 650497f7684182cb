#pragma once
// The view of "DailyWheelPopup", built in code on the 768 x 1366 reference layout like the other
// game popups: the wheel of eight reward slots under a pointer, "Stop", "Close" and the reward view.
namespace engine {
class Transform;
}
class DailyWheelPopupHandler;

class DailyWheelPopupView {
  public:
    static DailyWheelPopupHandler* Build(engine::Transform& parent);
};
