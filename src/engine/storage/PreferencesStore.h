#pragma once
// A typed key-value store for the player's settings and progress. Each key holds one value of one
// type (int32, 32-bit float or UTF-8 string); a read with another type answers its default.
#include <string>

namespace engine {

class PreferencesStore {
  public:
    virtual ~PreferencesStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;

    // A write replaces the key's value and its type, and is visible to reads at once.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Makes every write so far durable; writes are not durable before it. False when the writes
    // could not be made durable (they stay pending for the next Save).
    virtual bool Save() = 0;
};

}  // namespace engine
