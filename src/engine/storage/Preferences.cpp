/*
 * Forwards each static call to one process-wide store, fetched anew through Store() every time, so
 * a newly installed store serves the very next call. There is no locking here, so callers on
 * several threads must coordinate themselves.
 */
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

std::unique_ptr<PreferencesStore>& Installed() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

}  // namespace

void Preferences::Install(std::unique_ptr<PreferencesStore> store) {
    // Assigning destroys the previous store, so references obtained from Store() earlier must not
    // be used afterwards.
    Installed() = std::move(store);
}

PreferencesStore& Preferences::Store() {
    auto& store = Installed();
    // Filled on demand, which also covers Install(nullptr): the next access finds null and creates
    // an empty store.
    if (!store) store = std::make_unique<MemoryPreferences>();
    return *store;
}

int Preferences::GetInt(const std::string& key, int def) {
    return Store().GetInt(key, def);
}
float Preferences::GetFloat(const std::string& key, float def) {
    return Store().GetFloat(key, def);
}
std::string Preferences::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}
void Preferences::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
bool Preferences::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void Preferences::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
bool Preferences::Save() {
    return Store().Save();
}
void Preferences::OnApplicationPause() {
    // The result is dropped here; callers that need to know about a failed flush use Save().
    Store().Save();
}
void Preferences::OnApplicationQuit() {
    Store().Save();
}

}  // namespace engine
