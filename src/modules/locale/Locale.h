#pragma once
// Localised texts by key from two CSV text resources (text/platformCommonText.csv, then
// text/StringTable.csv): the first record names the keys (field 0 is a label), each later record
// is one language, named in field 0 as in LocaleType. Built on first use.
#include <cstdint>
#include <string>
#include <unordered_map>

enum class LocaleType : int32_t { EN = 0, SE = 1, DK = 2, NO = 3, DE = 4, MAX_LOCALE = 5 };

class Locale {
  public:
    // The device's system language mapped to the five the game has: Swedish, Danish, Norwegian,
    // German, and English for every other. Determined once.
    static LocaleType current();
    static std::string name();
    // The text for key in the current language, or the key itself.
    static std::string GetString(const std::string& key);

    // Forgets the language and builds the tables again (tests, after changing the device).
    static void Reload();

  private:
    static bool LoadStringTable(const std::string& resName);
    static void EnsureBuilt();

    static inline LocaleType _current = LocaleType::MAX_LOCALE;
    static inline bool built = false;
    static inline std::unordered_map<std::string, std::string> stringTable;
};
