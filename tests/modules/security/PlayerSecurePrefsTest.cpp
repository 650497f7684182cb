/*
 * Checks a key-value store that lives in memory, writes itself to one encrypted file on Save and
 * falls back to the plain preferences for what it lacks. Initialize takes the key from the
 * settings and loads the file, so calling it again stands for a restart and drops whatever was not
 * saved. An unreadable file is moved aside under a ".bad" name and the store starts empty. Without
 * a valid key the file is left alone and values last only for the session.
 */
#include "modules/security/PlayerSecurePrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"
#include "modules/security/Crypto.h"
#include "modules/security/StringExtension.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using OrvModule::Security::Crypto;
namespace sec = OrvModule::Security;
using OrvModule::Security::Serializer;

// The name the store derives from the product name "floe", checked in the first test. A change of
// product name would lead to another file.
constexpr const char* kFile = "7C96D84B.psp";

// The fixture bears the same name as the store it tests, so the store has to be written with the
// sec prefix throughout.
class PlayerSecurePrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before Initialize, which reads the file from this folder.
        engine::DataFolder::SetPath(dir_ / "data");
        engine::Preferences::Install(nullptr);
        sec::PlayerSecurePrefs::Initialize();
    }
    void TearDown() override {
        engine::Preferences::Install(nullptr);
        engine::DataFolder::Reset();
    }
    fs::path File() const { return dir_ / "data" / kFile; }
    fs::path Bad() const { return dir_ / "data" / (std::string(kFile) + ".bad"); }
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a restart reads it.
    void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    // A file in the game's own layers around the given JSON, with the key of the settings.
    static std::string Sealed(const std::string& json) {
        // The JSON is Base64-encoded first and then encrypted, and the encrypted result is itself
        // Base64 text. It uses whichever key is set at the time of the call, so a test can seal
        // with another key by setting that first.
        return Crypto::EncryptWithAES(engine::Base64::Encode(json));
    }
    void Restart() { sec::PlayerSecurePrefs::Initialize(); }

    support::TempDir dir_{"floe-psp"};
};

TEST_F(PlayerSecurePrefs, FileNameIsTheProductNameHash) {
    EXPECT_EQ(OrvModule::Security::Extension::StringExtension::Hashing("abc"), 193485963u);
    // 193485963 is B885C8B in hexadecimal, and the name pads it with a zero to eight digits.
    EXPECT_EQ(sec::PlayerSecurePrefs::FileName("abc"), "0B885C8B.psp");
    EXPECT_EQ(sec::PlayerSecurePrefs::FileName("floe"), "7C96D84B.psp");
}

TEST_F(PlayerSecurePrefs, InMemoryUntilSavedAndFallsBackToThePlainStore) {
    EXPECT_EQ(sec::PlayerSecurePrefs::FilePath(), File());
    engine::Preferences::SetString("k", "plain");
    EXPECT_EQ(sec::PlayerSecurePrefs::GetString("k", "d"), "plain");
    EXPECT_EQ(sec::PlayerSecurePrefs::GetString("absent", "d"), "d");

    sec::PlayerSecurePrefs::SetInt("k", 5);
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("k"), 5);
    EXPECT_FALSE(fs::exists(File()));

    engine::LogCapture log;
    // The key now holds an int here, so the string request warns and goes to the plain store,
    // whose "plain" wins over the default "x".
    EXPECT_EQ(sec::PlayerSecurePrefs::GetString("k", "x"), "plain");
    EXPECT_TRUE(log.Contains(LogType::Warning, "k is not saved string!!"));
    // The plain store has only a string under this key, so the caller's default is what remains.
    EXPECT_EQ(sec::PlayerSecurePrefs::GetFloat("k", 2.f), 2.f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "k is not saved float!!"));

    // A stored value equal to the default asked for defers to the plain store (as it always did).
    engine::Preferences::SetInt("zero", 7);
    sec::PlayerSecurePrefs::SetInt("zero", 0);
    // The default is 0 and the stored value is 0, so the plain store's 7 is returned. With -1 as
    // the default the stored 0 differs from it and is returned itself.
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("zero"), 7);
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("zero", -1), 0);
}

TEST_F(PlayerSecurePrefs, OnePairPerKeyAndSaveRestoresPairsInOrder) {
    sec::PlayerSecurePrefs::SetString("b", "text");
    sec::PlayerSecurePrefs::SetString("a", "first");
    // Replaces the pair of the same key in its place, type included: the list stays at three pairs
    // and "a" stays second.
    sec::PlayerSecurePrefs::SetInt("a", 1);
    sec::PlayerSecurePrefs::SetFloat("c", 0.1f);
    ASSERT_EQ(sec::PlayerSecurePrefs::Current().prefList.size(), 3u);
    ASSERT_TRUE(sec::PlayerSecurePrefs::Save());
    Restart();
    const auto& list = sec::PlayerSecurePrefs::Current().prefList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Key(), "b");
    EXPECT_EQ(list[1].Key(), "a");
    EXPECT_EQ(list[2].Key(), "c");
    EXPECT_EQ(sec::PlayerSecurePrefs::GetString("b"), "text");
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("a"), 1);
    EXPECT_EQ(sec::PlayerSecurePrefs::GetFloat("c"), 0.1f);

    // The file is one line of Base64, and none of its layers shows the values.
    auto text = engine::Files::ReadAll(File());
    ASSERT_TRUE(text);
    EXPECT_TRUE(engine::Base64::Decode(*text));
    EXPECT_EQ(text->find("text"), std::string::npos);
}

TEST_F(PlayerSecurePrefs, DeleteKeySavesOnlyWhenAPairWent) {
    sec::PlayerSecurePrefs::SetInt("a", 1);
    EXPECT_TRUE(sec::PlayerSecurePrefs::DeleteKey("missing"));
    // The unsaved "a" is in memory, yet no file appears: deleting an absent key succeeds without
    // saving.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(sec::PlayerSecurePrefs::DeleteKey("a"));
    // Deleting the last pair writes a file with an empty list, whereas DeleteAll removes the file
    // altogether.
    ASSERT_TRUE(fs::exists(File()));
    Restart();
    EXPECT_TRUE(sec::PlayerSecurePrefs::Current().prefList.empty());

    sec::PlayerSecurePrefs::SetInt("a", 1);
    ASSERT_TRUE(sec::PlayerSecurePrefs::Save());
    EXPECT_TRUE(sec::PlayerSecurePrefs::DeleteAll());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(sec::PlayerSecurePrefs::Current().prefList.empty());
    EXPECT_TRUE(sec::PlayerSecurePrefs::DeleteAll());  // no file is no error
}

TEST_F(PlayerSecurePrefs, ValuesRoundTripExactly) {
    // Values at the edges of the type, where a decimal text could lose bits. 16777217 has no exact
    // float, so the literal already rounds to 16777216.
    const float floats[] = {0.1f,
                            -0.f,
                            1.f,
                            16777217.f,
                            3.4028235e38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            -123456.789f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The keys follow the array's order, so f8, f9 and f10 in the JSON checks below are the two
    // infinities and NaN. Inserting a value earlier shifts them.
    for (size_t i = 0; i < std::size(floats); ++i)
        sec::PlayerSecurePrefs::SetFloat("f" + std::to_string(i), floats[i]);
    sec::PlayerSecurePrefs::SetInt("min", std::numeric_limits<int32_t>::min());
    sec::PlayerSecurePrefs::SetInt("max", std::numeric_limits<int32_t>::max());
    // Key and value both carry characters that JSON must escape, along with UTF-8 sequences of
    // three and four bytes.
    sec::PlayerSecurePrefs::SetString("quote \"\\\n\xE2\x82\xAC", "line\nbreak \"quoted\" \xF0\x9F\x90\xA7");
    ASSERT_TRUE(sec::PlayerSecurePrefs::Save());
    Restart();
    for (size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        // The default 42 is not among the values, so a lost one shows up. With a default of 0 the
        // stored -0 would compare equal to it and be looked up in the plain store.
        float back = sec::PlayerSecurePrefs::GetFloat("f" + std::to_string(i), 42.f);
        // Compares bits because NaN is not equal to itself and -0 equals 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i]));
    }
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(sec::PlayerSecurePrefs::GetString("quote \"\\\n\xE2\x82\xAC"),
              "line\nbreak \"quoted\" \xF0\x9F\x90\xA7");

    std::string json = Serializer::ToJson(sec::PlayerSecurePrefs::Current());
    // JSON has no number for NaN or the infinities, so they are written as strings while the type
    // still says float.
    EXPECT_NE(json.find(R"({"key":"f10","type":"float","value":"NaN"})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"({"key":"f8","type":"float","value":"Infinity"})"), std::string::npos);
    EXPECT_NE(json.find(R"({"key":"f9","type":"float","value":"-Infinity"})"), std::string::npos);
}

TEST_F(PlayerSecurePrefs, CorruptFilesAreMovedAsideAndTheListStartsEmpty) {
    std::string tooMany = "[";
    // The bound is inclusive, which gives 10,001 pairs, one above the limit.
    for (int i = 0; i <= 10000; ++i)
        tooMany +=
            (i ? "," : "") + std::string(R"({"key":"k)") + std::to_string(i) + R"(","type":"int","value":1})";
    tooMany += "]";
    struct Case {
        const char* name;
        std::string file;
        std::string reason;
    };
    // One case per check, from the outer layer inwards, with the reason expected in the log. Pairs
    // are numbered from 0. The broken JSON is 8 bytes long, so the error at byte 9 lies just past
    // its end, and 2147483648 is one more than an int holds.
    const Case cases[] = {
        {"not Base64", "this is not base64!", "not Base64"},
        {"wrong key", "", "does not decrypt with the key"},
        {"inner layer not Base64", Crypto::EncryptWithAES("%%%%"), "decrypted text is not Base64"},
        {"not JSON", Sealed("[{\"key\":"), "not JSON at byte 9"},
        {"not a list", Sealed(R"({"key":"a"})"), "not a list of pairs"},
        {"unknown type", Sealed(R"([{"key":"a","type":"double","value":1.5}])"),
         "pair 0: unknown type \"double\""},
        {"missing member", Sealed(R"([{"key":"a","type":"int"}])"), "pair 0: missing \"value\""},
        {"unknown member", Sealed(R"([{"key":"a","type":"int","value":1,"$type":"System.Object"}])"),
         "pair 0: unknown member \"$type\""},
        {"value of another type", Sealed(R"([{"key":"a","type":"int","value":"1"}])"),
         "pair 0: \"value\" is not an int"},
        {"int overflow",
         Sealed(R"([{"key":"a","type":"int","value":1},{"key":"b","type":"int","value":2147483648}])"),
         "pair 1: int out of range"},
        {"10,001 pairs", Sealed(tooMany), "more than 10000 pairs"},
        {"deep nesting", Sealed(std::string(100000, '[') + std::string(100000, ']')),
         "pair 0: not an object"},
        {"2 MiB", std::string(2 << 20, 'A'), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.file;
        // An empty text marks the one case that cannot be built in the table, where everything is
        // sealed with the key of the settings.
        if (file.empty()) {  // sealed with another key
            ASSERT_TRUE(Crypto::SetKeyIV("another key 16ch"));
            file = Sealed(R"([{"key":"a","type":"int","value":1}])");
            Restart();  // back to the key of the settings
        }
        // Removes the file moved aside by the case before, so the comparison below sees only this
        // one's.
        fs::remove(Bad());
        WriteFile(file);
        engine::LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("PlayerSecurePrefs: ") + kFile +
                                                     " unreadable (" + c.reason + "), moved aside to " +
                                                     kFile + ".bad"))
            << (log.Entries().empty() ? "" : log.Entries()[0].message);
        EXPECT_TRUE(sec::PlayerSecurePrefs::Current().prefList.empty());
        EXPECT_FALSE(fs::exists(File()));
        // The file is kept byte for byte, so its content is not lost with the move.
        EXPECT_EQ(engine::Files::ReadAll(Bad()), file);
        // The run goes on with a working store.
        sec::PlayerSecurePrefs::SetInt("after", 3);
        EXPECT_TRUE(sec::PlayerSecurePrefs::Save());
        fs::remove(File());
    }
}

TEST_F(PlayerSecurePrefs, FailedSaveKeepsTheOldFileAndSaysSo) {
    sec::PlayerSecurePrefs::SetInt("a", 1);
    ASSERT_TRUE(sec::PlayerSecurePrefs::Save());
    auto before = engine::Files::ReadAll(File());
    // Saving goes through a ".tmp" file beside the real one. A folder of that name makes the write
    // fail before the old file is touched.
    fs::create_directory(dir_ / "data" / (std::string(kFile) + ".tmp"));  // blocks the temporary file

    engine::LogCapture log;
    sec::PlayerSecurePrefs::SetInt("a", 2);
    EXPECT_FALSE(sec::PlayerSecurePrefs::Save());
    EXPECT_FALSE(sec::PlayerSecurePrefs::DeleteKey("a"));
    // One error from Save and one from DeleteKey, which has to save after removing the pair and
    // passes the failure on.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.ContainsSubstring(std::string("PlayerSecurePrefs: ") + kFile + " could not be saved ("));
    EXPECT_EQ(engine::Files::ReadAll(File()), before);
    Restart();
    // Memory had moved on to 2 and then to no pair at all, but the restart brings back the last
    // state that was saved.
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("a"), 1);

    fs::remove(File());
    fs::create_directory(File());  // a folder where the file should be cannot be deleted
    log.Clear();
    EXPECT_FALSE(sec::PlayerSecurePrefs::DeleteAll());
    EXPECT_TRUE(
        log.ContainsSubstring(std::string("PlayerSecurePrefs: ") + kFile + " could not be deleted ("));
}

TEST_F(PlayerSecurePrefs, WithoutAValidKeyNoFileIsReadMovedOrWritten) {
    const std::string badKey = "0123456789abcdefX";  // 17 characters
    fs::create_directories(dir_ / "data" / "settings");
    // Initialize reads its key from this settings file, so the restart below ends up without a
    // usable one.
    std::ofstream(dir_ / "data" / "settings" / "PlayerSecurePrefs.json")
        << R"({"keyIV":")" << badKey << R"("})";
    WriteFile("whatever was here");

    engine::LogCapture log;
    Restart();
    sec::PlayerSecurePrefs::SetInt("a", 1);
    EXPECT_EQ(sec::PlayerSecurePrefs::GetInt("a"), 1);  // the session still works in memory
    EXPECT_FALSE(sec::PlayerSecurePrefs::Save());
    EXPECT_FALSE(sec::PlayerSecurePrefs::DeleteKey("a"));
    // The single error covers the restart and both refused calls: Save and DeleteKey return false
    // without adding another.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(engine::Files::ReadAll(File()), "whatever was here");
    EXPECT_FALSE(fs::exists(Bad()));
    // No message may show the rejected key. Looking for its first eight characters also catches a
    // shortened form.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find(badKey.substr(0, 8)), std::string::npos);

    // Empty, too short, the right length with a control character, and one with a character
    // outside ASCII. The last is split into two literals because c is a hex digit and would be
    // read as part of the escape before it.
    for (const char* key : {"", "short", "sixteen chars \x01!",
                            "\xC3\xA9"
                            "cccccccccccccc"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Crypto::SetKeyIV(std::string(key)));
        EXPECT_FALSE(Crypto::HasKey());
    }
}

}  // namespace
