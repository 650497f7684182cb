/*
 * Keeps typed values in one hash map of variants. The typed setters all store through Put(), and
 * the typed getters share the Get() template, which is defined here because only they use it.
 */
#include "engine/storage/MemoryPreferences.h"

namespace engine {

template <typename T>
T MemoryPreferences::Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when another type is stored: after SetInt("a", 3), GetFloat("a", 1.5f)
    // answers 1.5 with no conversion.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const {
    return Get(key, defaultValue);
}

float MemoryPreferences::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}

std::string MemoryPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

void MemoryPreferences::SetInt(const std::string& key, int value) {
    Put(key, value);
}
void MemoryPreferences::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void MemoryPreferences::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool MemoryPreferences::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void MemoryPreferences::DeleteKey(const std::string& key) {
    values_.erase(key);
}

// The pointer survives inserts of other keys, even a rehash, but not deletion of its own key.
const PreferenceValue* MemoryPreferences::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferences::Put(const std::string& key, PreferenceValue value) {
    values_.insert_or_assign(key, std::move(value));
}

}  // namespace engine
