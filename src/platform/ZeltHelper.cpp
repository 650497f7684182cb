/*
 * Forwards static log calls to a single logger that a registered factory builds the first time it
 * is needed. Factory, logger and component pointer share one function-local slot, and each
 * forwarding call does nothing when no logger can be made, so the factory has to be registered
 * first. The component adds the life cycle: Awake initialises the logger, Start opens the session,
 * and pause and quit are passed on. Init comes only from Awake, so a logger created by an earlier
 * static call is not initialised until then.
 */
#include "platform/ZeltHelper.h"

#include "platform/Debugger.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

// The slot owns the logger, which therefore outlives the component. instance is a plain pointer
// without ownership, set in Awake and cleared in OnDestroy.
struct Slot {
    ZeltHelper::Factory factory;
    std::unique_ptr<ILogger> logger;
    ZeltHelper* instance = nullptr;
};

Slot& S() {
    static Slot slot;
    return slot;
}

}  // namespace

ZeltHelper::Factory& ZeltHelper::CreateInstance() {
    return S().factory;
}

ZeltHelper* ZeltHelper::Instance() {
    return S().instance;
}

ILogger* ZeltHelper::Logger() {
    auto& s = S();
    // Once made, the logger is kept, so a factory registered later has no effect until Reset. A
    // factory that returns null is asked again at the next call.
    if (!s.logger && s.factory) s.logger = s.factory();
    return s.logger.get();
}

void ZeltHelper::logEvent(const std::string& eventName, const std::vector<engine::Value>& ps) {
    if (ILogger* logger = Logger()) logger->LogEvent(eventName, ps);
}

void ZeltHelper::logItemUse(const std::string& item, int count, int total, const std::string& where,
                            float unitPrice) {
    if (ILogger* logger = Logger()) logger->LogItemUse(item, count, total, where, unitPrice);
}

void ZeltHelper::logItemBuy(const std::string& item, int count, int total, const std::string& where,
                            float unitPrice) {
    if (ILogger* logger = Logger()) logger->LogItemBuy(item, count, total, where, unitPrice);
}

void ZeltHelper::logItemEarn(const std::string& item, int count, int total, const std::string& where,
                             float unitPrice) {
    if (ILogger* logger = Logger()) logger->LogItemEarn(item, count, total, where, unitPrice);
}

void ZeltHelper::startStageEvent(const std::string& stage) {
    if (ILogger* logger = Logger()) logger->StartStageEvent(stage);
}

void ZeltHelper::endStageEvent(bool state, int starCount, float narrowness) {
    if (ILogger* logger = Logger()) logger->EndStageEvent(state, starCount, narrowness);
}

// An empty text covers two cases: there is no logger, or the logger's stage name is itself empty.
std::string ZeltHelper::StageName() {
    ILogger* logger = Logger();
    return logger ? logger->StageName() : std::string();
}

void ZeltHelper::AdRevision(const std::string& revision) {
    if (ILogger* logger = Logger()) logger->AdRevision(revision);
}

std::string ZeltHelper::Version() {
    ILogger* logger = Logger();
    return logger ? logger->Version() : std::string();
}

void ZeltHelper::Version(const std::string& version) {
    if (ILogger* logger = Logger()) logger->Version(version);
}

void ZeltHelper::Prefix(const std::string& prefix) {
    if (ILogger* logger = Logger()) logger->Prefix(prefix);
}

std::string ZeltHelper::Prefix() {
    ILogger* logger = Logger();
    return logger ? logger->Prefix() : std::string();
}

void ZeltHelper::Awake() {
    LarkspireDebugger::Assert(static_cast<bool>(S().factory),
                              "ZeltHelper's CreateloggerInstance event is null");
    if (ILogger* logger = Logger()) logger->Init();
    S().instance = this;
}

void ZeltHelper::Start() {
    LarkspireDebugger::Log("ZeltHelper.Start");
    if (ILogger* logger = Logger()) logger->OnStartSession();
}

void ZeltHelper::OnDestroy() {
    // A newer component may have put itself in the slot in its own Awake; the comparison keeps an
    // older one from clearing that pointer.
    if (S().instance == this) S().instance = nullptr;
}

void ZeltHelper::OnApplicationPause(bool pause) {
    if (ILogger* logger = Logger()) logger->OnApplicationPause(pause);
}

void ZeltHelper::OnApplicationQuit() {
    if (ILogger* logger = Logger()) logger->OnEndSession();
}

// Leaves instance alone, since that pointer follows the component's life and not the logger's.
void ZeltHelper::Reset() {
    S().logger.reset();
    S().factory = nullptr;
}
