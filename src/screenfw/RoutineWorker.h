#pragma once
// The persistent object the page and popup changes run on: their routines outlive the screens that
// start them, and scene loads.
#include <string>

#include "engine/core/Routine.h"
#include "modules/core/SingletonComponent.h"

class RoutineWorker : public OrvModule::Core::SingletonComponent<RoutineWorker> {
  public:
    // Runs the routine on the worker at once up to its first wait, making the worker first if none is.
    static engine::RoutineHandle DoRoutine(engine::Routine routine);
    std::string TypeName() const override { return "RoutineWorker"; }
};
