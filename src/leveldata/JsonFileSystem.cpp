/*
 * Forwards reads and writes of saved progress to one installed storage hook shared by the whole
 * program. Each operation first asks Ready, which logs the operation's name when no hook is set,
 * so the hook is never called through a null pointer.
 */
#include "leveldata/JsonFileSystem.h"

#include "engine/core/Log.h"

namespace {

std::shared_ptr<IJsonFileSystem>& Hook() {
    static std::shared_ptr<IJsonFileSystem> hook;
    return hook;
}

bool Ready(const char* operation) {
    if (Hook()) return true;
    engine::Log::Error(std::string("JsonFileSystem.") + operation + " : no file system is installed");
    return false;
}

}  // namespace

bool JsonFileSystem::HasVaileFileSystem() {
    return Hook() != nullptr;
}

// Replaces the current hook without a check; passing null removes it, and later operations then
// log an error.
void JsonFileSystem::SetFileSystem(std::shared_ptr<IJsonFileSystem> hook) {
    Hook() = std::move(hook);
}

std::string JsonFileSystem::Read(const std::string& name) {
    return Ready("Read") ? Hook()->Read(name) : std::string();
}

void JsonFileSystem::Write(const std::string& name, const std::string& text) {
    if (Ready("Write")) Hook()->Write(name, text);
}

std::string JsonFileSystem::LoadContext(const std::string& key) {
    return Ready("LoadContext") ? Hook()->LoadContext(key) : std::string();
}

void JsonFileSystem::SaveContext(const std::string& key, const std::string& text) {
    if (Ready("SaveContext")) Hook()->SaveContext(key, text);
}
