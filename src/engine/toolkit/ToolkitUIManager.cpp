/*
 * Keeps one threshold source for the whole program in a function-local static, so it can be
 * installed before a manager exists. Installing a source recomputes nothing; a manager that is
 * already awake needs RefreshThresholds afterwards.
 */
#include "engine/toolkit/ToolkitUIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
ToolkitUIManager::ThresholdSource& Source() {
    static ToolkitUIManager::ThresholdSource source;
    return source;
}
}  // namespace

ToolkitUIManager* ToolkitUIManager::Instance() {
    return Engine::Get().FindObjectOfType<ToolkitUIManager>();
}

void ToolkitUIManager::SetThresholdSource(ThresholdSource source) {
    Source() = std::move(source);
}

void ToolkitUIManager::RefreshThresholds() {
    thresholds_ = Source() ? Source()() : Thresholds{};
    if (thresholds_.buttonExpandThreshold == 0) Log::Error("Toolkit UI manager: the button expand threshold is 0");
}

}  // namespace engine
