/*
 * Tests how the SQLite-backed store treats its file: what survives a crash, a failed save, damage
 * or a file that cannot be opened. Reads and writes go to memory, and Save carries the pending
 * changes to disk, so the tests compare the store's answers with those of a reopened store or raw
 * SQL. Crash tests fork a child that works on the file and dies, then inspect the file from the
 * parent. Failures are checked through the captured log and PendingCount, not through return
 * values.
 */
#include "engine/storage/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not a failure.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(size_t size) {
    // The fixed seed makes calls with the same size return the same bytes, so a test can call it
    // again to compare with what it wrote.
    std::mt19937 rng(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Runs SQL on the file through a connection of its own; answers the first column of the first row.
std::string RawSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string first;
    char* error = nullptr;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            // Later rows leave the first text alone; returning 0 lets the query run on, as any
            // other value would abort it with an error.
            if (text.empty() && columns > 0 && values[0]) text = values[0];
            return 0;
        },
        &first, &error);
    // An SQL failure comes back as text, so a comparison with "ok" or "1" fails and shows SQLite's
    // reason.
    if (error) first = std::string("error: ") + error;
    sqlite3_free(error);
    sqlite3_close(db);
    return first;
}

// A process-wide SQLite file layer that kills this process with SIGKILL just before its Nth write,
// sync, truncate or delete. It opens files through the default layer and swaps in a copy of their
// method table with those calls wrapped; used only in forked children.
class CrashAtStep {
  public:
    static void Install() {
        // Copying the default layer keeps its other calls and its file object size, so only the
        // calls replaced here differ. The final 1 makes the copy the default, so Install must run
        // before the store opens its file.
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "crash-at-step";
        vfs_.xOpen = Open;
        vfs_.xDelete = Delete;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Counts from the next wrapped call: Arm(3) lets two through and kills before the third. Zero,
    // the starting value, kills nothing.
    static void Arm(int step) { countdown_ = step; }

  private:
    struct Methods {
        sqlite3_io_methods wrapped;  // first, so a file's method pointer leads back to its original
        const sqlite3_io_methods* original;
    };
    static void Step() {
        if (countdown_ > 0 && --countdown_ == 0) raise(SIGKILL);
    }
    static const sqlite3_io_methods* Original(sqlite3_file* f) {
        // Valid only for files opened through Open below, which points pMethods at the first
        // member of a Methods.
        return reinterpret_cast<const Methods*>(f->pMethods)->original;
    }
    static int Write(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
        Step();
        return Original(f)->xWrite(f, data, size, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        Step();
        return Original(f)->xTruncate(f, size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        Step();
        return Original(f)->xSync(f, flags);
    }
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        const int rc = real_->xOpen(real_, name, f, flags, outFlags);
        // A null pMethods means the open left no file to work on, so there is nothing to wrap.
        if (f->pMethods) {
            // SQLite keeps using this table for as long as the file is open, so it needs a fixed
            // address: the vector may move its unique_ptrs as it grows, but not the tables they
            // own.
            auto& m = methods_.emplace_back(std::make_unique<Methods>(Methods{*f->pMethods, f->pMethods}));
            m->wrapped.xWrite = Write;
            m->wrapped.xTruncate = Truncate;
            m->wrapped.xSync = Sync;
            f->pMethods = &m->wrapped;
        }
        return rc;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        Step();
        return real_->xDelete(real_, name, syncDir);
    }

    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs vfs_{};
    static inline int countdown_ = 0;
    static inline std::vector<std::unique_ptr<Methods>> methods_;
};

class SqlitePreferencesTest : public ::testing::Test {
  protected:
    std::unique_ptr<SqlitePreferences> Open() { return SqlitePreferences::Open(file_); }

    // The one error expected when a damaged file is moved to `bad`; the reason in brackets is SQLite's.
    void ExpectMovedAside(const std::filesystem::path& bad) {
        const auto errors = log_.Messages(LogType::Error);
        // Exactly one error, so the log must be empty before the damage is met; a failed ASSERT
        // here leaves only this helper and the calling test goes on.
        ASSERT_EQ(errors.size(), 1u);
        const std::string head = "Preferences: " + file_.string() + " is damaged (";
        const std::string tail = "); moved it to " + bad.string() + " and started a new file";
        EXPECT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(tail)) << errors[0];
    }

    LogCapture log_;
    support::TempDir dir_;
    std::filesystem::path file_ = dir_ / "preferences.db";
};

TEST_F(SqlitePreferencesTest, OnlySavedWritesSurviveAReopen) {
    {
        auto store = Open();
        store->SetInt("saved", 1);
        store->SetString("deleted later", "x");
        store->Save();
        store->SetInt("saved", 2);
        store->SetInt("unsaved", 3);
        store->DeleteKey("deleted later");
        // Three keys changed since the save: one overwritten, one new and one deleted, each
        // counted once.
        EXPECT_EQ(store->PendingCount(), 3u);
    }  // dropped without a save, as in a crash
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("saved"), 1);
        EXPECT_FALSE(store->HasKey("unsaved"));
        EXPECT_EQ(store->GetString("deleted later"), "x");
        store->DeleteKey("deleted later");
        store->SetInt("saved", 2);
        store->Save();
        EXPECT_EQ(store->PendingCount(), 0u);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("saved"), 2);
    EXPECT_FALSE(store->HasKey("deleted later"));
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

// A child process writes, saves, writes more and is killed with SIGKILL before it saves again.
TEST_F(SqlitePreferencesTest, KilledProcessLeavesExactlyTheSavedWrites) {
    // The child sends one byte once its unsaved writes are made, so the parent does not kill it
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        auto store = Open();
        store->SetInt("coins", 120);
        store->SetFloat("volume", 0.75f);
        store->SetString("name", "it's me; --");
        store->SetString("doomed", "still here");
        store->Save();
        store->SetInt("coins", 999);
        store->SetInt("unsaved", 1);
        store->DeleteKey("doomed");
        if (write(ready[1], "k", 1) != 1) _exit(1);
        // Stays alive until the kill, so the store's destructor does not run.
        for (;;) pause();
    }
    // With this copy open, read would wait forever if the child died early; closed, read returns 0
    // and the check on got fails.
    close(ready[1]);
    char byte = 0;
    const ssize_t got = read(ready[0], &byte, 1);
    close(ready[0]);
    // Kill and wait come before the check on got, so no child is left behind when that check
    // fails.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child did not get as far as its unsaved writes";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The raw connection is the first to open the file after the kill, so SQLite does any rollback
    // here before the store reads it.
    EXPECT_EQ(RawSql(file_, "PRAGMA integrity_check"), "ok");
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("name"), "it's me; --");
    EXPECT_EQ(store->GetString("doomed"), "still here");
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

// Crashes a save at each of its disk steps in turn (every write, sync, truncate and delete of the
// database and its journal): after each crash the file holds the save before or this whole save.
TEST_F(SqlitePreferencesTest, KillAtAnyStepOfASaveLeavesOneWholeSave) {
    constexpr int kKeys = 300;
    auto write = [](PreferencesStore& store, int generation) {
        // Key k holds generation * 1000 + k, such as 1007 or 2007 for key7; k stays below 300, so
        // dividing by 1000 gives back the generation. The blob is all 'b' in generation 1 and all
        // 'c' in generation 2.
        for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation * 1000 + k);
        store.SetString("blob", std::string(20000, static_cast<char>('a' + generation)));
    };
    int crashes = 0;
    for (int killAt = 1; killAt < 1000; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        // Each round starts with no database and no leftover journal, as a crashed round may leave
        // both.
        std::filesystem::remove(file_);
        std::filesystem::remove(dir_ / "preferences.db-journal");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Installed in the child only, so the parent's checks use the ordinary file layer.
            CrashAtStep::Install();
            auto store = Open();
            write(*store, 1);
            store->SetString("gone", "in generation 1 only");
            store->Save();
            // Armed after the first save, so generation 1 is on disk whole and the count covers
            // only the second save's steps.
            CrashAtStep::Arm(killAt);
            write(*store, 2);
            store->DeleteKey("gone");
            store->Save();
            // _exit skips the exit handlers and buffered output inherited from the test runner;
            // status 1 reports a save that left changes pending.
            _exit(store->PendingCount() == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool finished = WIFEXITED(status);
        if (finished) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }

        EXPECT_EQ(RawSql(file_, "PRAGMA integrity_check"), "ok");
        auto store = Open();
        // A missing key0 reads as 0 and gives generation 0, which the check rejects.
        const int generation = store->GetInt("key0") / 1000;
        ASSERT_TRUE(generation == 1 || generation == 2) << store->GetInt("key0");
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(store->GetInt("key" + std::to_string(k)), generation * 1000 + k);
        EXPECT_TRUE(store->GetString("blob") == std::string(20000, static_cast<char>('a' + generation)));
        // "gone" exists only in generation 1, so this catches a save whose deletion landed apart
        // from its writes.
        EXPECT_EQ(store->HasKey("gone"), generation == 1);
        if (finished) {
            // The save had fewer steps than killAt, so it ran to its end and no later step is left
            // to try.
            EXPECT_EQ(generation, 2);
            break;
        }
        ++crashes;
    }
    EXPECT_GT(crashes, 5) << "a save takes several disk steps";
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

// Each row leaves a file the store cannot use; it must be kept byte for byte as "<name>.bad".
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

TEST_F(SqlitePreferencesTest, DamagedFileIsMovedAsideAndANewOneStarted) {
    const std::vector<DamageCase> cases = {
        {"random bytes", [](const auto& f) { WriteBytes(f, Garbage(8192)); }},
        {"text file", [](const auto& f) { WriteBytes(f, "coins=120\nvolume=0.75\n"); }},
        {"damaged pages",
         [](const auto& f) {
             {
                 auto store = SqlitePreferences::Open(f);
                 // 500 values of 100 bytes make at least 50000 bytes, well past the first 4096
                 // that the damage leaves intact; the header still reads as SQLite, so the damage
                 // has to be found further in.
                 for (int i = 0; i < 500; ++i)
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                 store->Save();
             }
             std::string bytes = ReadBytes(f);
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(f, bytes);
         }},
        {"database of another shape",
         [](const auto& f) { RawSql(f, "CREATE TABLE preferences(name TEXT, score REAL)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        file_ = dir / "preferences.db";
        c.damage(file_);
        // Taken before the store opens, since opening moves the file.
        const std::string original = ReadBytes(file_);
        log_.Clear();

        {
            auto store = Open();
            ExpectMovedAside(dir / "preferences.db.bad");
            EXPECT_EQ(ReadBytes(dir / "preferences.db.bad"), original);
            EXPECT_FALSE(store->HasKey("key0"));
            store->SetInt("fresh", 1);
            store->Save();
        }
        auto store = Open();
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_EQ(log_.Count(LogType::Error), 1u) << "the new file opens cleanly";
    }
}

TEST_F(SqlitePreferencesTest, MovingAsideKeepsEarlierBadFilesAndTakesSideFilesAlong) {
    // With .bad and .bad.1 taken, the next free name is .bad.2, and the side file keeps its -wal
    // ending after it.
    WriteBytes(dir_ / "preferences.db.bad", "first");
    WriteBytes(dir_ / "preferences.db.bad.1", "second");
    WriteBytes(file_, Garbage(4096));
    WriteBytes(dir_ / "preferences.db-wal", "its log");
    Open();
    EXPECT_EQ(log_.Messages(LogType::Error).at(0),
              "Preferences: " + file_.string() + " is damaged (file is not a database); moved it to " +
                  (dir_ / "preferences.db.bad.2").string() + " and started a new file");
    EXPECT_EQ(ReadBytes(dir_ / "preferences.db.bad"), "first");
    EXPECT_EQ(ReadBytes(dir_ / "preferences.db.bad.1"), "second");
    EXPECT_EQ(ReadBytes(dir_ / "preferences.db.bad.2"), Garbage(4096));
    // A side file belongs to its database: replayed onto the new one it would damage that too.
    EXPECT_EQ(ReadBytes(dir_ / "preferences.db.bad.2-wal"), "its log");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "preferences.db-wal"));
}

// Damaged behind the open store's back: reads go on from memory, and the next save moves the file
// aside and writes everything, not only the unsaved change.
TEST_F(SqlitePreferencesTest, FileDamagedWhileOpenIsRewrittenWhole) {
    auto store = Open();
    store->SetInt("coins", 120);
    store->SetString("name", "ada");
    store->Save();
    WriteBytes(file_, Garbage(8192));
    EXPECT_EQ(store->GetInt("coins"), 120);

    // level is the only pending key here, so coins and name can reach the new file only from
    // memory.
    store->SetInt("level", 7);
    store->Save();
    ExpectMovedAside(dir_ / "preferences.db.bad");
    EXPECT_EQ(store->PendingCount(), 0u);
    store.reset();

    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetString("name"), "ada");
    EXPECT_EQ(store->GetInt("level"), 7);
    EXPECT_EQ(log_.Count(LogType::Error), 1u);
}

TEST_F(SqlitePreferencesTest, FailedSaveKeepsItsChangesForTheNextSave) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Save();
    // A folder where the rollback journal must go makes the write fail, even for root.
    const auto journal = dir_ / "preferences.db-journal";
    std::filesystem::create_directory(journal);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->Save();

    const auto errors = log_.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Preferences: saving 2 change(s) to " + file_.string() + " failed (", 0), 0u)
        << errors[0];
    EXPECT_TRUE(errors[0].ends_with("); they are kept for the next save")) << errors[0];
    // The failed save clears nothing: memory already shows the set and the delete, and both still
    // count as pending.
    EXPECT_EQ(store->PendingCount(), 2u);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_FALSE(store->HasKey("a"));

    // Removed before the query, because the folder can also keep the database from being read. Row
    // "a" must still be there, since the delete did not reach the file.
    std::filesystem::remove(journal);
    EXPECT_EQ(RawSql(file_, "SELECT count(*) FROM preferences WHERE key = 'a'"), "1")
        << "nothing half-written";
    store->Save();
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(log_.Count(LogType::Error), 1u);
    store = Open();
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_FALSE(store->HasKey("a"));
}

TEST_F(SqlitePreferencesTest, UnopenableFileWorksFromMemoryUntilASaveSucceeds) {
    file_ = dir_ / "not yet" / "preferences.db";
    auto store = Open();
    EXPECT_TRUE(log_.ContainsSubstring("Preferences: cannot open " + file_.string() + " ("));
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetInt("coins"), 5);
    store->Save();
    EXPECT_TRUE(log_.ContainsSubstring("Preferences: saving 1 change(s) to " + file_.string() + " failed ("));
    EXPECT_EQ(store->PendingCount(), 1u);

    // The store does not make the missing folder itself; once it exists, Save opens the file and
    // writes what was kept.
    std::filesystem::create_directory(dir_ / "not yet");
    const size_t errors = log_.Count(LogType::Error);
    store->Save();
    EXPECT_EQ(log_.Count(LogType::Error), errors);
    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 5);
}

// Once a file that could not be read at open can be, its keys join memory; the writes made
// meanwhile win over what it holds.
TEST_F(SqlitePreferencesTest, FileUnreadableAtOpenJoinsLaterAndLocalWritesWin) {
    {
        auto store = Open();
        store->SetInt("coins", 1);
        store->SetInt("level", 4);
        store->SetString("name", "ada");
        store->Save();
    }
    const auto journal = dir_ / "preferences.db-journal";
    std::filesystem::create_directory(journal);
    auto store = Open();
    EXPECT_TRUE(log_.ContainsSubstring("Preferences: cannot open " + file_.string() + " ("));
    EXPECT_FALSE(store->HasKey("level"));
    store->SetInt("coins", 2);
    // Memory holds no "name" at this point, yet the delete must be remembered, or joining the file
    // would bring "ada" back. coins stays 2 over the file's 1, and level comes in as 4.
    store->DeleteKey("name");

    std::filesystem::remove(journal);
    const size_t errors = log_.Count(LogType::Error);
    store->Save();
    EXPECT_EQ(log_.Count(LogType::Error), errors);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_FALSE(store->HasKey("name"));
    store = Open();
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_FALSE(store->HasKey("name"));
}

// Rows this store would never write (edited by hand, or by a broken build) are skipped, not fatal.
TEST_F(SqlitePreferencesTest, UnreadableRowsAreSkippedWithAWarning) {
    // Creates the table so that the raw INSERT has somewhere to go.
    Open()->Save();
    // Each row gives key, type and value. 5000000000 exceeds the largest 32-bit int, 2147483647,
    // so it is skipped along with the text, the unknown type and the blob: four rows. An integer
    // in a float row is accepted and reads as 3.
    RawSql(file_,
           "INSERT INTO preferences VALUES"
           "('int as text', 0, 'seven'), ('int too big', 0, 5000000000), ('unknown type', 9, 1),"
           "('string as blob', 2, x'00ff'), ('float as int', 1, 3), ('good', 2, 'ok')");
    auto store = Open();
    EXPECT_TRUE(
        log_.Contains(LogType::Warning, "Preferences: skipped 4 unreadable entries in " + file_.string()));
    EXPECT_FALSE(store->HasKey("int as text"));
    EXPECT_FALSE(store->HasKey("int too big"));
    EXPECT_EQ(store->GetFloat("float as int"), 3.f);
    EXPECT_EQ(store->GetString("good"), "ok");
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace engine
