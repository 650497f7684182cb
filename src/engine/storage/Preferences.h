#pragma once
// The game's static access to the installed preferences store. Until the game installs its SQLite
// store (or a test installs its own), an empty MemoryPreferences answers.
#include <memory>
#include <string>

#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/PreferencesStore.h"

namespace engine {

class Preferences {
  public:
    // Replaces the store; the old one is dropped without a flush (Save it first to keep its writes).
    // nullptr goes back to an empty MemoryPreferences.
    static void Install(std::unique_ptr<PreferencesStore> store);
    static PreferencesStore& Store();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // False when the store could not make the writes durable.
    static bool Save();

    // A paused app may be killed without a quit, so pausing flushes as quitting does.
    static void OnApplicationPause();
    static void OnApplicationQuit();
};

}  // namespace engine
