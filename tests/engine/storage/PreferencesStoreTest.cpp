// The contract every preferences store keeps, checked on the memory store, the SQLite store, and
// the SQLite store read back from its file after a save and a reopen.
#include "engine/storage/PreferencesStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using namespace std::string_literals;

// Sqlite keeps answering from the store that took the writes; SqliteReopened answers from what
// reached the file, so a value that is right only in memory fails there alone.
enum class Backend { Memory, Sqlite, SqliteReopened };

class PreferencesStoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::Memory)
            store_ = std::make_unique<MemoryPreferences>();
        else
            store_ = SqlitePreferences::Open(file_);
    }
    // Runs after each test, so even a case that reads back correctly fails if the store logged an
    // error on the way.
    void TearDown() override { EXPECT_EQ(log_.Count(LogType::Error), 0u) << "no store error expected"; }

    PreferencesStore& Store() { return *store_; }

    // On the reopened backend, the reads that follow come from a fresh open of the saved file.
    void Settle() {
        if (GetParam() != Backend::SqliteReopened) return;
        // Save has to come first, since a store dropped without it loses its pending writes; reset
        // then destroys the old store before the same file is opened again.
        store_->Save();
        store_.reset();
        store_ = SqlitePreferences::Open(file_);
    }

    // Declaration order matters: file_ is built from dir_, and store_, being last, is destroyed
    // first, while its folder and the log capture still exist.
    LogCapture log_;
    support::TempDir dir_;
    std::filesystem::path file_ = dir_ / "preferences.db";
    std::unique_ptr<PreferencesStore> store_;
};

TEST_P(PreferencesStoreTest, AbsentKeyAnswersDefaults) {
    EXPECT_FALSE(Store().HasKey("missing"));
    EXPECT_EQ(Store().GetInt("missing"), 0);
    EXPECT_EQ(Store().GetInt("missing", -7), -7);
    EXPECT_EQ(Store().GetFloat("missing"), 0.f);
    EXPECT_EQ(Store().GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Store().GetString("missing"), "");
    EXPECT_EQ(Store().GetString("missing", "fallback"), "fallback");
}

// Each row writes one key; every getter answers the value only for the type last written.
struct TypedCase {
    const char* name;
    std::function<void(PreferencesStore&)> write;
    int wantInt;
    float wantFloat;
    std::string wantString;
};

TEST_P(PreferencesStoreTest, ReadAnswersOnlyTheTypeLastWritten) {
    // These defaults differ from every value the rows write and from 0 and "", so a result shows
    // whether the getter found a value or fell back.
    const int di = -1;
    const float df = -1.f;
    const std::string ds = "default";
    // The string "7" must not be parsed by GetInt, which answers -1, and after float 1 then int 1
    // GetFloat answers -1 although the numbers are equal. The empty string counts as stored, so
    // GetString gives "" and not "default".
    const std::vector<TypedCase> cases = {
        {"int", [](PreferencesStore& s) { s.SetInt("k", 7); }, 7, df, ds},
        {"float", [](PreferencesStore& s) { s.SetFloat("k", 2.5f); }, di, 2.5f, ds},
        {"string", [](PreferencesStore& s) { s.SetString("k", "7"); }, di, df, "7"},
        {"empty string", [](PreferencesStore& s) { s.SetString("k", ""); }, di, df, ""},
        {"int then string",
         [](PreferencesStore& s) {
             s.SetInt("k", 3);
             s.SetString("k", "x");
         },
         di, df, "x"},
        {"string then float",
         [](PreferencesStore& s) {
             s.SetString("k", "x");
             s.SetFloat("k", 3.f);
         },
         di, 3.f, ds},
        {"float then int",
         [](PreferencesStore& s) {
             s.SetFloat("k", 1.f);
             s.SetInt("k", 1);
         },
         1, df, ds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's value, so a write that did nothing would show up in HasKey.
        Store().DeleteKey("k");
        c.write(Store());
        Settle();
        EXPECT_TRUE(Store().HasKey("k"));
        EXPECT_EQ(Store().GetInt("k", di), c.wantInt);
        EXPECT_EQ(Store().GetFloat("k", df), c.wantFloat);
        EXPECT_EQ(Store().GetString("k", ds), c.wantString);
    }
}

TEST_P(PreferencesStoreTest, DeleteKeyRemovesOnlyThatKey) {
    Store().SetInt("gone", 1);
    Store().SetInt("kept", 2);
    Store().DeleteKey("gone");
    // Deleting an absent key must pass quietly; TearDown would catch a logged error.
    Store().DeleteKey("never-there");
    Settle();
    EXPECT_FALSE(Store().HasKey("gone"));
    EXPECT_EQ(Store().GetInt("gone", -1), -1);
    EXPECT_FALSE(Store().HasKey("never-there"));
    EXPECT_EQ(Store().GetInt("kept"), 2);

    // The key comes back with another type than the deleted int, so neither the deletion nor the
    // old type may stick to it.
    Store().SetString("gone", "back");
    Settle();
    EXPECT_EQ(Store().GetString("gone"), "back");
}

TEST_P(PreferencesStoreTest, ValuesRoundTripExactly) {
    const std::vector<int> ints = {INT_MIN, INT_MAX, 0, -1, 1};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       FLT_MAX,
                                       -FLT_MAX,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.f};
    // "12" must stay text and not turn into a number, and the s suffix keeps the bytes after the
    // NUL.
    const std::vector<std::string> strings = {"", "nul\0inside"s, "héllo ✓ 日本", "12", " ", "{\"a\":[1,2]}"};
    for (size_t i = 0; i < ints.size(); ++i) Store().SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) Store().SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) Store().SetString("s" + std::to_string(i), strings[i]);
    Store().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Settle();
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Store().GetInt("i" + std::to_string(i), 42), ints[i]);
    // Compares bits because -0.0f == 0.0f would hide a lost sign; the fallback 42 is not among the
    // values, so a missing key cannot pass.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(Store().GetFloat("f" + std::to_string(i), 42.f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << floats[i];
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(Store().GetString("s" + std::to_string(i), "x"), strings[i]);
    // NaN equals nothing, itself included, and SQLite stores a bound NaN as NULL, so this asks
    // only whether a NaN comes back.
    EXPECT_TRUE(std::isnan(Store().GetFloat("nan", 1.f)));
}

// Keys come from the network too: every one of these is data, never SQL or a pattern.
TEST_P(PreferencesStoreTest, AnyKeyIsJustData) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "a;b",
        "'; DROP TABLE preferences; --",
        "x'); DELETE FROM preferences; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "?1",
        ":key",
        "",
        "nul\0inside"s,
        "nul"s,
        "ключ ✓",
        std::string(100000, 'k'),
    };
    Store().SetInt("guard", 99);
    // Each key gets its own number. If a store cut keys at the NUL, "nul\0inside" (index 11) and
    // "nul" (index 12) would share one entry and the first would read back "value 12".
    for (size_t i = 0; i < keys.size(); ++i) Store().SetString(keys[i], "value " + std::to_string(i));
    Settle();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].substr(0, 40));
        EXPECT_TRUE(Store().HasKey(keys[i]));
        EXPECT_EQ(Store().GetString(keys[i]), "value " + std::to_string(i));
    }
    EXPECT_EQ(Store().GetInt("guard"), 99);
    // "a;b" must not be cut at the semicolon into a key "a".
    EXPECT_FALSE(Store().HasKey("a"));

    Store().DeleteKey("x'); DELETE FROM preferences; --");
    // As a LIKE pattern "%" would match every key, so "_", "it's" and the guard must outlive this.
    Store().DeleteKey("%");
    Settle();
    EXPECT_FALSE(Store().HasKey("%"));
    EXPECT_TRUE(Store().HasKey("_"));
    EXPECT_TRUE(Store().HasKey("it's"));
    EXPECT_EQ(Store().GetInt("guard"), 99);
}

TEST_P(PreferencesStoreTest, VeryLongValueRoundTrips) {
    std::string value;
    value.reserve(8 << 20);
    // Grows to at least 8 MiB (8 << 20 = 8388608 bytes); the NUL set below would shorten the value
    // if it were handled as a C string.
    for (size_t i = 0; value.size() < (8u << 20); ++i) value += "record " + std::to_string(i) + " ✓\n";
    value[12345] = '\0';
    Store().SetString("QUEST_PROGRESS", value);
    Settle();
    // A plain bool keeps a failure from printing both long strings.
    EXPECT_TRUE(Store().GetString("QUEST_PROGRESS") == value);
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferencesStoreTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Backend::Memory:
                                     return "Memory";
                                 case Backend::Sqlite:
                                     return "Sqlite";
                                 case Backend::SqliteReopened:
                                     return "SqliteReopened";
                             }
                             return "Unknown";
                         });

}  // namespace
}  // namespace engine
