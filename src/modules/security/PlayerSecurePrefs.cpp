/*
 * Keeps a list of typed key-value pairs in memory and moves it to and from one encrypted file.
 * Initialize fixes the path, sets the key and loads the file; the setters then change the list
 * alone, and Save writes the whole list through JSON, Base64 and AES. Loading undoes those layers
 * in reverse and stops at the first that fails. The list, the path and the logged-error flag sit
 * in one shared State, and Save refuses to run while the path is still empty.
 */
#include "modules/security/PlayerSecurePrefs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Base64.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"
#include "modules/security/Crypto.h"
#include "modules/security/StringExtension.h"

namespace OrvModule::Security {
namespace {

using Preference = PlayerSecurePrefs::Preference;
using Pair = Preference::PrefKeyValuePair;

// Numbers parsed straight into float, so a written float reads back bit for bit.
using FloatJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Chosen at compile time, for the warning in GetValue. The last branch takes whatever is neither
// text nor int32_t, which is float for the three types instantiated below.
template <typename T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else
        return "float";
}

// The path stays empty until Initialize sets it; Save and DeleteAll test for that.
struct State {
    Preference pref;
    std::filesystem::path path;
    bool keyErrorLogged = false;
};

// Built on first use, so callers do not depend on the order in which static objects of different
// files are set up.
State& PrefsState() {
    static State state;
    return state;
}

constexpr const char* kLog = "PlayerSecurePrefs: ";

// Without a precision, to_chars writes the shortest text that parses back to the same float, which
// fits easily in 32 bytes. 0.1f gives 0.1, and 3 gives "3", which becomes "3.0" below.
std::string FloatText(float v) {
    // JSON has no number form for these three, so they go out as quoted words that ReadPair turns
    // back into floats.
    if (std::isnan(v)) return "\"NaN\"";
    if (std::isinf(v)) return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string text(buffer, end);
    // A bare integer would read back as a JSON integer and lose the sign of -0.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Returns false so that a caller can store the reason and leave in one statement; a null reason is
// skipped.
bool Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

// Fills the pair from one list element, or returns false with a reason that names the element by
// its zero-based index. The pair must be new, since its key can be set only once.
bool ReadPair(const FloatJson& item, size_t index, Pair& pair, std::string* reason) {
    std::string at = "pair " + std::to_string(index) + ": ";
    if (!item.is_object()) return Fail(reason, at + "not an object");
    for (auto it = item.begin(); it != item.end(); ++it)
        if (it.key() != "key" && it.key() != "type" && it.key() != "value")
            return Fail(reason, at + "unknown member " + engine::json::Quote(it.key()));
    // Reading an absent member of a const JSON object through [] is not allowed, so all three are
    // confirmed before the lookups below.
    for (const char* member : {"key", "type", "value"})
        if (!item.contains(member)) return Fail(reason, at + "missing \"" + member + "\"");
    const auto& key = item["key"];
    const auto& type = item["type"];
    const auto& value = item["value"];
    if (!key.is_string()) return Fail(reason, at + "\"key\" is not a string");
    if (!type.is_string()) return Fail(reason, at + "\"type\" is not a string");
    const auto& typeName = type.get_ref<const std::string&>();
    pair.Key(key.get<std::string>());
    if (typeName == "string") {
        if (!value.is_string()) return Fail(reason, at + "\"value\" is not a string");
        pair.SetValue(value.get<std::string>());
    } else if (typeName == "int") {
        if (!value.is_number_integer()) return Fail(reason, at + "\"value\" is not an int");
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. 3000000000 fails the unsigned test, and
        // 18446744073709551615 is refused instead of wrapping to -1.
        bool inRange = value.is_number_unsigned()
                           ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                           : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                 value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!inRange) return Fail(reason, at + "int out of range");
        pair.SetValue(static_cast<int32_t>(value.get<int64_t>()));
    } else if (typeName == "float") {
        // A whole number is accepted as a float too, so a value of 3 reads as 3.0f. Text passes
        // only as one of the three words FloatText writes.
        if (value.is_number_float()) {
            pair.SetValue(value.get<float>());
        } else if (value.is_number_integer()) {
            pair.SetValue(value.is_number_unsigned() ? static_cast<float>(value.get<uint64_t>())
                                                     : static_cast<float>(value.get<int64_t>()));
        } else if (value == "NaN") {
            pair.SetValue(std::numeric_limits<float>::quiet_NaN());
        } else if (value == "Infinity") {
            pair.SetValue(std::numeric_limits<float>::infinity());
        } else if (value == "-Infinity") {
            pair.SetValue(-std::numeric_limits<float>::infinity());
        } else {
            return Fail(reason, at + "\"value\" is not a float");
        }
    } else {
        return Fail(reason, at + "unknown type " + engine::json::Quote(typeName));
    }
    return true;
}

// Linear search for the first match. FromJson does not refuse repeated keys, so with duplicates
// the first pair is the one read and changed. The pointer goes into the vector and is lost once
// the list grows or shrinks.
Pair* Find(const std::string& key) {
    for (auto& pair : PrefsState().pref.prefList)
        if (pair.Key() == key) return &pair;
    return nullptr;
}

// The key errors once per run: start-up names it, later saves stay quiet.
bool RequireKey() {
    if (Crypto::HasKey()) return true;
    if (!PrefsState().keyErrorLogged) {
        engine::Log::Error(
            std::string(kLog) +
            "no valid \"keyIV\" (16 printable ASCII characters) in settings/PlayerSecurePrefs.json; "
            "the secure preferences file is not used");
        PrefsState().keyErrorLogged = true;
    }
    return false;
}

// Reads, decrypts and decodes the whole file; none with the reason of the first layer that failed.
std::optional<Preference> Load(const std::filesystem::path& path, std::string& reason) {
    // The size is checked before reading, so an oversized file is never pulled into memory.
    // Exactly 1 MiB still passes.
    auto size = engine::Files::Size(path);
    if (!size) {
        reason = "not a regular file";
        return std::nullopt;
    }
    if (*size > PlayerSecurePrefs::kMaxFileBytes) {
        reason = "larger than 1 MiB";
        return std::nullopt;
    }
    std::string readError;
    auto text = engine::Files::ReadAll(path, &readError);
    if (!text) {
        reason = "cannot be read: " + readError;
        return std::nullopt;
    }
    std::string why;
    auto inner = Crypto::DecryptWithAES(*text, &why);
    if (!inner) {
        reason = why;
        return std::nullopt;
    }
    // The decrypted text is itself Base64; this call undoes that layer and then parses the JSON.
    auto pref = Serializer::DeserializeWithBinaryFormatter(*inner, &why);
    if (!pref) {
        reason = why;
        return std::nullopt;
    }
    return pref;
}

}  // namespace

void Pair::Key(const std::string& key) {
    // A flag rather than a test for an empty key_, because the empty text is a key as well: after
    // Key("") a second write is still refused.
    if (keySet_) {
        engine::Log::Warning("key is already set! existed value : " + key_ + ", passed value : " + key);
        return;
    }
    key_ = key;
    keySet_ = true;
}

// Types are matched exactly and not converted: a pair saved as int 5 and asked for as float gives
// the warning and the default.
template <typename T>
T Pair::GetValue(const T& defaultValue) const {
    if (val_)
        if (const T* v = std::get_if<T>(&*val_)) return *v;
    engine::Log::Warning(Key() + " is not saved " + TypeName<T>() + "!!");
    return defaultValue;
}

// The template's body is in this source file alone, so the three types of the variant are
// instantiated here for other files to link against.
template std::string Pair::GetValue<std::string>(const std::string&) const;
template int32_t Pair::GetValue<int32_t>(const int32_t&) const;
template float Pair::GetValue<float>(const float&) const;

std::string Serializer::ToJson(const Preference& target) {
    std::string out = "[";
    for (const auto& pair : target.prefList) {
        // Only the opening bracket is there before the first pair, so the comma goes between pairs
        // and not in front of the first.
        if (out.size() > 1) out += ',';
        out += "{\"key\":" + engine::json::Quote(pair.Key()) + ",\"type\":";
        const auto& val = pair.Val();
        if (!val) {
            // A pair is never kept without a value; write it as an empty text rather than lose the key.
            out += "\"string\",\"value\":\"\"}";
        } else if (const auto* s = std::get_if<std::string>(&*val)) {
            out += "\"string\",\"value\":" + engine::json::Quote(*s) + "}";
        } else if (const auto* i = std::get_if<int32_t>(&*val)) {
            out += "\"int\",\"value\":" + std::to_string(*i) + "}";
        } else {
            out += "\"float\",\"value\":" + FloatText(std::get<float>(*val)) + "}";
        }
    }
    return out + "]";
}

// All or nothing: one bad pair rejects the whole list, with that pair's reason. 10000 pairs are
// accepted, 10001 are not, and an empty array gives an empty list.
std::optional<Preference> Serializer::FromJson(std::string_view json, std::string* reason) {
    FloatJson doc;
    try {
        doc = FloatJson::parse(json.begin(), json.end());
    } catch (const FloatJson::parse_error& e) {
        Fail(reason, "not JSON at byte " + std::to_string(e.byte));
        return std::nullopt;
    }
    if (!doc.is_array()) {
        Fail(reason, "not a list of pairs");
        return std::nullopt;
    }
    // Counted before the reserve below, so the limit also bounds that allocation.
    if (doc.size() > PlayerSecurePrefs::kMaxPairs) {
        Fail(reason, "more than " + std::to_string(PlayerSecurePrefs::kMaxPairs) + " pairs");
        return std::nullopt;
    }
    Preference pref;
    pref.prefList.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        Pair pair;
        if (!ReadPair(doc[i], i, pair, reason)) return std::nullopt;
        pref.prefList.push_back(std::move(pair));
    }
    return pref;
}

std::string Serializer::SerializeWithBinaryFormatter(const Preference& target) {
    return engine::Base64::Encode(ToJson(target));
}

std::optional<Preference> Serializer::DeserializeWithBinaryFormatter(std::string_view serializedText,
                                                                     std::string* reason) {
    auto bytes = engine::Base64::Decode(serializedText);
    if (!bytes) {
        Fail(reason, "decrypted text is not Base64");
        return std::nullopt;
    }
    return FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), reason);
}

std::string PlayerSecurePrefs::FileName(std::string_view productName) {
    char name[16];
    // Eight digits and the terminator take 9 of the 16 bytes. The mask makes the value fit %08X,
    // which pads with zeros: a low half of 0x1A2B gives 00001A2B.psp.
    std::snprintf(name, sizeof name, "%08X",
                  static_cast<unsigned>(Extension::StringExtension::Hashing(productName) & 0xFFFFFFFFu));
    return std::string(name) + ".psp";
}

std::filesystem::path PlayerSecurePrefs::FilePath() {
    return PrefsState().path;
}

const Preference& PlayerSecurePrefs::Current() {
    return PrefsState().pref;
}

// Starts over each time it runs: changes not yet saved are dropped and the key error may be logged
// again. The path is set before the key is checked, so FilePath answers even when no valid key
// exists.
void PlayerSecurePrefs::Initialize() {
    auto& state = PrefsState();
    state.pref = Preference{};
    state.keyErrorLogged = false;
    state.path = engine::DataFolder::Path() / FileName(engine::Application::ProductName());

    auto settings = engine::Resources::LoadSettings("PlayerSecurePrefs");
    std::optional<std::string> keyIV;
    // A missing or non-text setting leaves keyIV empty, and SetKeyIV then clears any earlier key
    // and refuses.
    if (auto it = settings.find("keyIV"); it != settings.end() && it->is_string())
        keyIV = it->get<std::string>();
    Crypto::SetKeyIV(keyIV);
    if (!RequireKey()) return;

    // No file is the normal state before the first Save: the list stays empty and nothing is
    // logged.
    if (!engine::Files::Exists(state.path)) return;
    std::string reason;
    if (auto pref = Load(state.path, reason)) {
        state.pref = std::move(*pref);
        return;
    }
    std::string name = state.path.filename().string();
    std::filesystem::path aside = state.path;
    aside += ".bad";
    // With an error_code, a failed rename is reported in the log below instead of being thrown out
    // of start-up. Once the file is moved aside, the next Save writes a new one and the unreadable
    // bytes remain under the .bad name.
    std::error_code ec;
    std::filesystem::rename(state.path, aside, ec);
    if (ec)
        engine::Log::Error(kLog + name + " unreadable (" + reason + "), could not be moved aside (" +
                           ec.message() + ")");
    else
        engine::Log::Error(kLog + name + " unreadable (" + reason + "), moved aside to " +
                           aside.filename().string());
}

void PlayerSecurePrefs::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "PlayerSecurePrefs", Initialize);
}

// A missing key gives the default quietly; a key saved with another type gives it with GetValue's
// warning.
template <typename T>
T PlayerSecurePrefs::Get(const std::string& key, const T& defaultValue) {
    const Pair* pair = Find(key);
    return pair ? pair->GetValue<T>(defaultValue) : defaultValue;
}

template <typename T>
void PlayerSecurePrefs::Set(const std::string& key, T saveValue) {
    Pair* pair = Find(key);
    // A new pair goes at the end, and the pointer is taken after the list has grown, since growing
    // may move the pairs. An existing pair keeps its place and takes the new value, even one of a
    // different type.
    if (!pair) {
        auto& list = PrefsState().pref.prefList;
        list.emplace_back();
        pair = &list.back();
        pair->Key(key);
    }
    pair->SetValue<T>(std::move(saveValue));
}

// A value equal to the default defers to the plain store, as the store always did.
std::string PlayerSecurePrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string v = Get<std::string>(key, defaultValue);
    return v == defaultValue ? engine::Preferences::GetString(key, defaultValue) : v;
}

// With 0 saved under a key, GetInt(key, 0) finds the value equal to the default and returns the
// plain store's answer, while GetInt(key, -1) returns the saved 0.
int32_t PlayerSecurePrefs::GetInt(const std::string& key, int32_t defaultValue) {
    int32_t v = Get<int32_t>(key, defaultValue);
    return v == defaultValue ? engine::Preferences::GetInt(key, defaultValue) : v;
}

float PlayerSecurePrefs::GetFloat(const std::string& key, float defaultValue) {
    float v = Get<float>(key, defaultValue);
    return v == defaultValue ? engine::Preferences::GetFloat(key, defaultValue) : v;
}

void PlayerSecurePrefs::SetString(const std::string& key, const std::string& saveValue) {
    Set<std::string>(key, saveValue);
}

void PlayerSecurePrefs::SetInt(const std::string& key, int32_t saveValue) {
    Set<int32_t>(key, saveValue);
}

void PlayerSecurePrefs::SetFloat(const std::string& key, float saveValue) {
    Set<float>(key, saveValue);
}

bool PlayerSecurePrefs::Save() {
    // The key is tested before encrypting, because EncryptWithAES throws without one.
    if (!RequireKey()) return false;
    auto& state = PrefsState();
    // A key may have been set through Crypto directly, so having one does not prove that
    // Initialize has run and set the path.
    if (state.path.empty()) {
        engine::Log::Error(std::string(kLog) + "Save before Initialize; nothing written");
        return false;
    }
    std::string error;
    if (engine::Files::WriteAtomic(
            state.path, Crypto::EncryptWithAES(Serializer::SerializeWithBinaryFormatter(state.pref)), &error))
        return true;
    engine::Log::Error(kLog + state.path.filename().string() + " could not be saved (" + error + ")");
    return false;
}

// When no pair matches, the file is not touched and the result is true. Otherwise Save writes the
// whole list, so earlier unsaved changes reach the file as well.
bool PlayerSecurePrefs::DeleteKey(const std::string& key) {
    auto& list = PrefsState().pref.prefList;
    auto removed = std::erase_if(list, [&](const Pair& p) { return p.Key() == key; });
    return removed == 0 || Save();
}

// The list is emptied in every case, before the file is considered. Without a path or a key the
// call ends there with true and leaves the disk alone; after a failed delete the list is empty
// while the old file remains.
bool PlayerSecurePrefs::DeleteAll() {
    auto& state = PrefsState();
    state.pref.prefList.clear();
    if (state.path.empty() || !Crypto::HasKey()) return true;
    std::string error;
    if (engine::Files::Delete(state.path, &error)) return true;
    engine::Log::Error(kLog + state.path.filename().string() + " could not be deleted (" + error + ")");
    return false;
}

}  // namespace OrvModule::Security
