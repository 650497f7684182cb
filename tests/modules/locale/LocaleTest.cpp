/*
 * Checks how Locale picks a language and loads its texts from two CSV tables, platformCommonText
 * and StringTable. The first row of a table holds the keys and each later row one language. A test
 * writes its tables with Table and then calls Device, which sets the system language and reloads,
 * so the tables have to be written first. The fixture has the same name as the tested class, which
 * is why the latter is written ::Locale.
 */
#include "modules/locale/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/NativeInterface.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;

// Tables of our own under a temporary assets folder, and a device set to a language.
class Locale : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* lang = std::getenv("LANG");
        // The value is copied because the pointer from getenv may no longer be valid once setenv
        // changes LANG.
        if (lang) savedLang_ = lang;
        engine::Resources::SetRoot(dir_ / "assets");
    }
    void TearDown() override {
        if (savedLang_)
            setenv("LANG", savedLang_->c_str(), 1);
        else
            unsetenv("LANG");
        // The reload comes last, so that Locale is filled again from the restored settings and
        // root and keeps nothing of this test's tables.
        Larkspire::NativeInterface::Configure(std::nullopt);
        engine::Resources::ResetRoot();
        ::Locale::Reload();
    }
    void Table(const std::string& name, const std::string& text) {
        fs::create_directories(dir_ / "assets" / "text");
        // Binary mode keeps the text byte for byte, without translated line ends.
        std::ofstream(dir_ / "assets" / "text" / (name + ".csv"), std::ios::binary) << text;
    }
    void Device(const std::string& systemLanguage) {
        Larkspire::NativeInterface::Settings settings;
        settings.systemLanguage = systemLanguage;
        Larkspire::NativeInterface::Configure(settings);
        ::Locale::Reload();
    }

    support::TempDir dir_{"floe-locale"};
    std::optional<std::string> savedLang_;
};

TEST_F(Locale, MapsTheSystemLanguageToFiveLocales) {
    const std::pair<const char*, const char*> settings[] = {
        {"Swedish", "SE"}, {"Danish", "DK"}, {"Norwegian", "NO"}, {"German", "DE"},
        {"English", "EN"}, {"French", "EN"}, {"nb", "NO"},        {"Klingon", "EN"}};
    for (auto [language, name] : settings) {
        SCOPED_TRACE(language);
        Device(language);
        EXPECT_EQ(::Locale::name(), name);
    }
    // Without a setting the device answers from LANG.
    const std::pair<const char*, LocaleType> langs[] = {{"nb_NO.UTF-8", LocaleType::NO},
                                                        {"sv_SE", LocaleType::SE},
                                                        {"de_DE.UTF-8@euro", LocaleType::DE},
                                                        {"fr_FR.UTF-8", LocaleType::EN},
                                                        {"C", LocaleType::EN}};
    for (auto [lang, type] : langs) {
        SCOPED_TRACE(lang);
        setenv("LANG", lang, 1);
        // LANG has to be set before this call, because the reload inside it reads the language.
        Device("");
        EXPECT_EQ(::Locale::current(), type);
    }
}

TEST_F(Locale, ReadsTheRowOfTheLanguageFromBothTables) {
    Table("platformCommonText", "KEY,OK,CANCEL\nEN,OK,Cancel\nSE,OK,Avbryt\n");
    Table("StringTable", "KEY,HELLO,MULTI\nEN,Hello,\"two\\nlines\"\nSE,Hej,\"två\\nrader\"\n");
    // The capture has to exist before Device, or messages from loading the tables would be missed.
    engine::LogCapture log;
    Device("Swedish");
    EXPECT_EQ(::Locale::GetString("CANCEL"), "Avbryt");
    EXPECT_EQ(::Locale::GetString("HELLO"), "Hej");
    EXPECT_EQ(::Locale::GetString("MULTI"), "två\nrader");
    // An unknown key comes back as its own text, without a report.
    EXPECT_EQ(::Locale::GetString("NOT_A_KEY"), "NOT_A_KEY");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Locale, ShortRowsMissingTablesAndMissingLanguages) {
    Table("platformCommonText", "KEY,A,B\nEN,x\n");
    engine::LogCapture log;
    Device("English");
    EXPECT_EQ(::Locale::GetString("A"), "x");
    EXPECT_EQ(::Locale::GetString("B"), "B");
    EXPECT_TRUE(log.Contains(LogType::Error, "Miss match Locale String Table : B"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "stringTable [StringTable] not found"));

    // No row of the language: the last row read stands; an empty line ends the table.
    Table("platformCommonText", "KEY,A\nEN,english\nSE,swedish\n\nDE,german\n");
    Device("German");
    // Reading stops at the empty line, so DE is not reached and the SE row, read last, supplies
    // the text.
    EXPECT_EQ(::Locale::GetString("A"), "swedish");
}

TEST_F(Locale, RepeatedKeysKeepTheFirstAndExtraFieldsAreDropped) {
    Table("platformCommonText", "KEY,A,A,B\nEN,first,second,b\n");
    Table("StringTable", "KEY,B,C\nEN,other b,c,extra,more\n");
    engine::LogCapture log;
    Device("English");
    EXPECT_EQ(::Locale::GetString("A"), "first");
    // B is in both tables, and the text from platformCommonText stands because that table is read
    // first.
    EXPECT_EQ(::Locale::GetString("B"), "b");
    EXPECT_EQ(::Locale::GetString("C"), "c");
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "stringTable [platformCommonText] repeats the key A; the first text is kept"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "stringTable [StringTable] repeats the key B; the first text is kept"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "stringTable [StringTable] row EN has 2 field(s) beyond its keys; dropped"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(Locale, TheShippedTablesHaveEveryLanguage) {
    // Undoes the fixture's SetRoot so that the shipped tables are read instead of the temporary
    // folder.
    engine::Resources::ResetRoot();
    for (const char* language : {"English", "Swedish", "Danish", "Norwegian", "German"}) {
        SCOPED_TRACE(language);
        engine::LogCapture log;
        Device(language);
        EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0u);
        // A missing key would come back unchanged, so a different text proves that the key exists.
        EXPECT_NE(::Locale::GetString("COMMON_CANCEL"), "COMMON_CANCEL");
        EXPECT_NE(::Locale::GetString("NO_NETWORK").find('\n'), std::string::npos);
    }
}

}  // namespace
