/*
 * Keeps one shared listener for the device plug-in and turns its memory notices into log lines.
 * StartReporting creates and registers it once.
 */
#include "platform/MemoryReporter.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "platform/TaskManager.h"

namespace Larkspire {
namespace {

std::shared_ptr<MemoryReporter>& Registered() {
    static std::shared_ptr<MemoryReporter> reporter;
    return reporter;
}

}  // namespace

void MemoryReporter::StartReporting() {
    if (Registered()) {
        engine::Log::Warning("MemoryReporter aleady running...");
        return;
    }
    Registered() = std::make_shared<MemoryReporter>();
    sdk::DevicePlugin::Current()->setMemoryListener(Registered());
}

MemoryReporter* MemoryReporter::mr() {
    return Registered().get();
}

void MemoryReporter::onTrimMemory(int level, int64_t pss) {
    // Built before the thread change and captured by value, so the queued task does not touch this
    // object. Level 15 with 300 of 4096 gives "MemoryReporter.OnTrimMemory(15) : 300/4096mb".
    const std::string line = "MemoryReporter.OnTrimMemory(" + std::to_string(level) +
                             ") : " + std::to_string(pss) + "/" + std::to_string(SDL_GetSystemRAM()) + "mb";
    ::TaskManager::ExecuteOnMainThread([line] { engine::Log::Info(line); });
}

void MemoryReporter::Reset() {
    Registered().reset();
}

}  // namespace Larkspire
