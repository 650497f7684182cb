/*
 * Detects the device's language and answers texts by key from two CSV tables merged into one map.
 * A table's first row holds the keys, and each later row starts with its language name. The first
 * lookup builds the map, and Reload detects the language and builds it again.
 */
#include "modules/locale/Locale.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "modules/core/CsvFileReader.h"
#include "platform/NativeInterface.h"

namespace {

const char* LocaleName(LocaleType type) {
    switch (type) {
        case LocaleType::EN:
            return "EN";
        case LocaleType::SE:
            return "SE";
        case LocaleType::DK:
            return "DK";
        case LocaleType::NO:
            return "NO";
        case LocaleType::DE:
            return "DE";
        case LocaleType::MAX_LOCALE:
            break;
    }
    return "MAX_LOCALE";
}

}  // namespace

LocaleType Locale::current() {
    // MAX_LOCALE means not detected yet, so the system is asked once until the next Reload. A
    // language without a branch here becomes EN.
    if (_current == LocaleType::MAX_LOCALE) {
        std::string language = Larkspire::NativeInterface::GetSystemLanguage();
        if (language == "Swedish")
            _current = LocaleType::SE;
        else if (language == "Danish")
            _current = LocaleType::DK;
        else if (language == "Norwegian")
            _current = LocaleType::NO;
        else if (language == "German")
            _current = LocaleType::DE;
        else
            _current = LocaleType::EN;
    }
    return _current;
}

std::string Locale::name() {
    return LocaleName(current());
}

// The language is reset before the tables load, since loading picks its row by it. The order of
// the tables matters too: the first text of a key is kept, so platformCommonText wins over
// StringTable.
void Locale::Reload() {
    built = true;
    _current = LocaleType::MAX_LOCALE;
    stringTable.clear();
    LoadStringTable("platformCommonText");
    LoadStringTable("StringTable");
}

void Locale::EnsureBuilt() {
    if (!built) Reload();
}

// An unknown key is answered with the key itself.
std::string Locale::GetString(const std::string& key) {
    EnsureBuilt();
    auto it = stringTable.find(key);
    return it == stringTable.end() ? key : it->second;
}

bool Locale::LoadStringTable(const std::string& resName) {
    std::string path = "text/" + resName + ".csv";
    std::optional<std::string> text;
    if (engine::Resources::Exists(path)) text = engine::Resources::ReadText(path);
    if (!text) {
        engine::Log::Warning("stringTable [" + resName + "] not found");
        return false;
    }
    std::istringstream stream(*text);
    OrvModule::Core::CsvFileReader reader(stream);
    OrvModule::Core::CsvRow row;
    reader.ReadRow(row);
    std::vector<std::string> keys(row.begin(), row.end());

    // Without a row of this language, the last row read stands (the row keeps its fields).
    std::string language = name();
    // An empty line ends the search just as the end of the text does. If no row follows the keys,
    // row still holds them and each key becomes its own text.
    while (reader.ReadRow(row))
        if (!row.empty() && row[0] == language) break;

    // Field 0 is the language name; from 1 on, field i belongs to key i.
    for (size_t i = 1; i < row.size(); ++i) {
        if (i >= keys.size()) {
            engine::Log::Warning("stringTable [" + resName + "] row " + row[0] + " has " +
                                 std::to_string(row.size() - keys.size()) +
                                 " field(s) beyond its keys; dropped");
            break;
        }
        if (!stringTable.emplace(keys[i], row[i]).second)
            engine::Log::Warning("stringTable [" + resName + "] repeats the key " + keys[i] +
                                 "; the first text is kept");
    }
    // With 5 keys and 3 fields, keys[3] is named as the first one without a text.
    if (keys.size() > row.size()) engine::Log::Error("Miss match Locale String Table : " + keys[row.size()]);
    return true;
}
