#pragma once
// The scene "SystemAlertDemo": a locked screen with a popup-like panel under the device's alert
// (Platform::SystemAlert, two buttons); each answer is logged as "SystemAlertDemo: true|false" and
// asks again, so scripts can click "SystemAlert/Positive" or "SystemAlert/Negative" in turn.
namespace SystemAlertDemo {

constexpr const char* kSceneName = "SystemAlertDemo";
void Register();

}  // namespace SystemAlertDemo
