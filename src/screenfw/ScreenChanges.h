#pragma once
// Whether any page or popup change runs, for the headless driver's waits: a scripted wait or
// click holds until none does. Installed by the managers when their first change starts.
namespace ScreenChanges {

bool AnyRunning();
void InstallScriptCheck();

}  // namespace ScreenChanges
