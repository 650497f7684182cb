/*
 * Passes log events and prefixes to one shared logger, which the registered factory makes the
 * first time either is used. The factory has to be assigned before that first use, and a factory
 * assigned later has no effect until Reset empties the slot.
 */
#include "platform/ZeltLight.h"

#include "platform/Debugger.h"

namespace {

struct Slot {
    ZeltLight::Factory factory;
    std::unique_ptr<ILoggerLight> logger;
};

Slot& S() {
    static Slot slot;
    return slot;
}

}  // namespace

ZeltLight::Factory& ZeltLight::CreateInstance() {
    return S().factory;
}

ILoggerLight* ZeltLight::Logger() {
    auto& s = S();
    if (!s.logger) {
        Larkspire::Diagnostics::Debugger::Assert(static_cast<bool>(s.factory),
                                                 "ZeltLight's CreateInstance event is null");
        // A factory that returns null leaves the slot empty, so the next call runs it again.
        if (s.factory) s.logger = s.factory();
    }
    return s.logger.get();
}

void ZeltLight::logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    if (ILoggerLight* logger = Logger()) logger->LogEvent(eventName, ps);
}

void ZeltLight::Prefix(const std::string& prefix) {
    if (ILoggerLight* logger = Logger()) logger->Prefix(prefix);
}

void ZeltLight::Reset() {
    S().logger.reset();
    S().factory = nullptr;
}
