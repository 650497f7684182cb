#pragma once
// Preferences held in memory only: the store tests use, and the map the SQLite store reads from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/storage/PreferencesStore.h"

namespace engine {

static_assert(sizeof(int) == sizeof(std::int32_t), "preference ints are 32-bit");

using PreferenceValue = std::variant<int, float, std::string>;

class MemoryPreferences : public PreferencesStore {
  public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool Save() override { return true; }  // nothing to make durable

    // Untyped access for stores layered on this map; Find answers nullptr for an absent key.
    const PreferenceValue* Find(const std::string& key) const;
    void Put(const std::string& key, PreferenceValue value);
    template <typename Fn>
    void ForEachKey(Fn&& fn) const {
        for (const auto& [key, value] : values_) fn(key);
    }
    std::size_t Size() const { return values_.size(); }

  private:
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;

    std::unordered_map<std::string, PreferenceValue> values_;
};

}  // namespace engine
