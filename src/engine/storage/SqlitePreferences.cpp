#include "engine/storage/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps what is bound (no affinity turning the
// text "12" into a number); the type column still tells a float NaN (stored as NULL) from others.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT key, type, value FROM preferences";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";

enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

// One stored row as a value, or false when the row is not one this store writes.
bool ReadValue(sqlite3_stmt* stmt, PreferenceValue& out) {
    const int storage = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int64(stmt, 1)) {
        case kInt: {
            if (storage != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(v);
            return true;
        }
        case kFloat: {
            if (storage == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
            const double v = sqlite3_column_double(stmt, 2);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
            out = static_cast<float>(v);
            return true;
        }
        case kString:
            if (storage != SQLITE_TEXT) return false;
            out = ColumnText(stmt, 2);
            return true;
        default:
            return false;
    }
}

// An empty or missing file is a new database; anything else must start with SQLite's header.
bool LooksLikeDatabase(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return true;
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes
    char head[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head)) return false;
    return std::equal(head, head + sizeof head, kMagic);
}

bool PathTaken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(std::filesystem::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePreferences::~SqlitePreferences() {
    Disconnect();
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::filesystem::path& file) {
    // Absolute, so SQLite never reads a name as a "file:" URI and a later change of folder is harmless.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(ec ? file : absolute));
    store->Connect();
    return store;
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::OpenInDataFolder() {
    return Open(DataFolder::Path() / kFileName);
}

int SqlitePreferences::GetInt(const std::string& key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

float SqlitePreferences::GetFloat(const std::string& key, float defaultValue) const {
    return values_.GetFloat(key, defaultValue);
}

std::string SqlitePreferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void SqlitePreferences::SetInt(const std::string& key, int value) {
    values_.SetInt(key, value);
    pending_.insert(key);
}

void SqlitePreferences::SetFloat(const std::string& key, float value) {
    values_.SetFloat(key, value);
    pending_.insert(key);
}

void SqlitePreferences::SetString(const std::string& key, const std::string& value) {
    values_.SetString(key, value);
    pending_.insert(key);
}

bool SqlitePreferences::HasKey(const std::string& key) const {
    return values_.HasKey(key);
}

void SqlitePreferences::DeleteKey(const std::string& key) {
    // Pending even when absent here: the file may hold the key if it could not be read at open.
    values_.DeleteKey(key);
    pending_.insert(key);
}

bool SqlitePreferences::Save() {
    if (pending_.empty()) return true;
    std::string why = "the file is not open";
    // A file damaged behind our back is found here: reconnecting moves it aside and rewrites
    // everything in memory, so one retry is enough.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_ && !Connect()) break;
        const Outcome outcome = WritePending(why);
        if (outcome == Outcome::Ok) {
            pending_.clear();
            return true;
        }
        if (outcome == Outcome::Failed) break;
        Disconnect();
    }
    Log::Error("Preferences: saving " + std::to_string(pending_.size()) + " change(s) to " + file_.string() +
               " failed (" + why + "); they are kept for the next save");
    return false;
}

bool SqlitePreferences::Connect() {
    std::string why;
    Outcome outcome = TryConnect(why);
    if (outcome == Outcome::Damaged) {
        std::filesystem::path bad;
        std::string moveError;
        if (!MoveAside(bad, moveError)) {
            Log::Error("Preferences: " + file_.string() + " is damaged (" + why +
                       ") and could not be moved aside (" + moveError +
                       "); changes stay in memory until a save succeeds");
            return false;
        }
        Log::Error("Preferences: " + file_.string() + " is damaged (" + why + "); moved it to " +
                   bad.string() + " and started a new file");
        // The new file must receive everything in memory, not only the changes since the last save.
        values_.ForEachKey([this](const std::string& key) { pending_.insert(key); });
        outcome = TryConnect(why);
    }
    if (outcome != Outcome::Ok) {
        Log::Error("Preferences: cannot open " + file_.string() + " (" + why +
                   "); changes stay in memory until a save succeeds");
        return false;
    }
    return true;
}

SqlitePreferences::Outcome SqlitePreferences::TryConnect(std::string& why) {
    // Told apart before SQLite opens it: SQLite would otherwise treat side files beside a foreign
    // file as its own (a "-wal" is opened, and removed on close).
    if (!LooksLikeDatabase(file_)) {
        why = "file is not a database";
        return Outcome::Damaged;
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        Disconnect();
        return IsDamage(code) ? Outcome::Damaged : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 1000);

    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return fail(check.PrepareResult());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
            // The first finding is enough to name the damage; it may span lines.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
            why = "integrity check: " + verdict;
            Disconnect();
            return Outcome::Damaged;
        }
    }
    // A rollback journal keeps the store one file between saves; WAL would leave a side file whose
    // frames belong to this database and must never meet a replacement file.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // Statements that do not compile here mean a table of another shape: not a file this store wrote.
    for (const char* sql : {kUpsert, kDelete}) {
        Statement probe(db_, sql);
        if (probe.PrepareResult() != SQLITE_OK) {
            why = std::string("unexpected table layout: ") + sqlite3_errmsg(db_);
            Disconnect();
            return Outcome::Damaged;
        }
    }
    Statement select(db_, kSelect);
    if (select.PrepareResult() != SQLITE_OK) {
        why = std::string("unexpected table layout: ") + sqlite3_errmsg(db_);
        Disconnect();
        return Outcome::Damaged;
    }
    // Rows are merged only once all are read, so a file found damaged half-way leaves memory as it was.
    std::vector<std::pair<std::string, PreferenceValue>> rows;
    std::size_t skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        PreferenceValue value;
        if (sqlite3_column_type(select.get(), 0) == SQLITE_TEXT && ReadValue(select.get(), value))
            rows.emplace_back(ColumnText(select.get(), 0), std::move(value));
        else
            ++skipped;
    }
    if (rc != SQLITE_DONE) return fail(rc);

    // Keys changed while the file was unavailable keep their in-memory state.
    for (auto& [key, value] : rows)
        if (!pending_.contains(key)) values_.Put(key, std::move(value));
    if (skipped > 0)
        Log::Warning("Preferences: skipped " + std::to_string(skipped) + " unreadable entr" +
                     (skipped == 1 ? "y" : "ies") + " in " + file_.string());
    return Outcome::Ok;
}

SqlitePreferences::Outcome SqlitePreferences::WritePending(std::string& why) {
    int failed = SQLITE_OK;
    auto note = [&](int rc) {
        if (failed == SQLITE_OK) {
            failed = rc;
            why = sqlite3_errmsg(db_);
        }
    };
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) note(rc);
    if (failed == SQLITE_OK) {
        Statement upsert(db_, kUpsert);
        Statement erase(db_, kDelete);
        if (upsert.PrepareResult() != SQLITE_OK) note(upsert.PrepareResult());
        if (erase.PrepareResult() != SQLITE_OK) note(erase.PrepareResult());
        for (auto it = pending_.begin(); failed == SQLITE_OK && it != pending_.end(); ++it) {
            const std::string& key = *it;
            const PreferenceValue* value = values_.Find(key);
            sqlite3_stmt* stmt = value ? upsert.get() : erase.get();
            sqlite3_reset(stmt);
            rc = BindText(stmt, 1, key);
            if (rc == SQLITE_OK && value) {
                if (const int* i = std::get_if<int>(value)) {
                    sqlite3_bind_int(stmt, 2, kInt);
                    rc = sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    sqlite3_bind_int(stmt, 2, kFloat);
                    // SQLite stores a NaN as NULL anyway; say so outright.
                    rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
                } else {
                    sqlite3_bind_int(stmt, 2, kString);
                    rc = BindText(stmt, 3, std::get<std::string>(*value));
                }
            }
            if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE) note(rc);
        }
    }
    if (failed == SQLITE_OK) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) note(rc);
    }
    if (failed == SQLITE_OK) return Outcome::Ok;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsDamage(failed) ? Outcome::Damaged : Outcome::Failed;
}

bool SqlitePreferences::MoveAside(std::filesystem::path& bad, std::string& why) {
    bad = WithSuffix(file_, ".bad");
    for (int n = 1; PathTaken(bad); ++n) bad = WithSuffix(file_, ".bad." + std::to_string(n));
    std::error_code ec;
    std::filesystem::rename(file_, bad, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A journal left beside the damaged file belongs to it; replayed onto the new file it would
    // damage that one too.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file_, side);
        if (!PathTaken(from)) continue;
        std::filesystem::rename(from, WithSuffix(bad, side), ec);
        if (ec) Log::Warning("Preferences: cannot move " + from.string() + " aside (" + ec.message() + ")");
    }
    return true;
}

void SqlitePreferences::Disconnect() {
    // close_v2: a statement still in scope finalizes later and the connection closes with it.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace engine
