#pragma once
// The game's preferences: one SQLite file. Reads and writes work on an in-memory copy loaded at
// open; Save() writes the keys changed since the last successful save in one transaction (rollback
// journal), so a crash or a kill loses only the unsaved writes and never leaves a half-written file.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/PreferencesStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferences : public PreferencesStore {
  public:
    static constexpr const char* kFileName = "preferences.db";

    // Never fails: a damaged file is logged and moved aside ("<name>.bad", then ".bad.1" ...) and a
    // new one started; a file that cannot be opened is logged and the store works from memory,
    // retrying the file at each Save.
    static std::unique_ptr<SqlitePreferences> Open(const std::filesystem::path& file);
    static std::unique_ptr<SqlitePreferences> OpenInDataFolder();  // DataFolder::Path() / kFileName

    // Closes without saving: unsaved writes are dropped, as in a crash.
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // A failed write is logged, answers false and its changes are kept for the next Save.
    bool Save() override;

    const std::filesystem::path& File() const { return file_; }
    std::size_t PendingCount() const { return pending_.size(); }

  private:
    enum class Outcome { Ok, Damaged, Failed };

    explicit SqlitePreferences(std::filesystem::path file);
    bool Connect();
    Outcome TryConnect(std::string& why);
    Outcome WritePending(std::string& why);
    bool MoveAside(std::filesystem::path& bad, std::string& why);
    void Disconnect();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    MemoryPreferences values_;
    std::set<std::string> pending_;  // keys set or deleted since the last successful save
};

}  // namespace engine
