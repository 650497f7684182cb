/*
 * Hands a routine to the one shared worker; without a worker it logs an error and returns an empty
 * handle.
 */
#include "screenfw/RoutineWorker.h"

#include "engine/core/Log.h"

engine::RoutineHandle RoutineWorker::DoRoutine(engine::Routine routine) {
    RoutineWorker* worker = Instance();
    if (!worker) {
        engine::Log::Error("RoutineWorker.DoRoutine : no worker, the routine does not run");
        return {};
    }
    return worker->StartRoutine(std::move(routine));
}
