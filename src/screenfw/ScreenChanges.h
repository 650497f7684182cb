#pragma once
// Whether any page or popup change runs, for the headless driver's waits: a scripted wait or
// click holds until none does. Installed by the managers when their first change starts.
#include "engine/core/Routine.h"

namespace ScreenChanges {

bool AnyRunning();
void InstallScriptCheck();

// The two locks a page or popup change holds while it runs: the back key's and the screen lock.
void RaiseLocks();
void LowerLocks();
// A change's transition or animation routine; a throw inside it is logged under `where`, so the
// change goes on and releases its locks.
engine::Routine Await(engine::Routine routine, const char* where);

}  // namespace ScreenChanges
