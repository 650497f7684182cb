#pragma once
// A key-value store with the calls of the preferences store, kept in one encrypted file in the
// data folder: Base64(AES-128-CBC(Base64(the pairs as JSON))). Reads fall back to the plain
// preferences store when the file holds no value for a key, or holds the default asked for.
//
// The file comes from outside, so it is read strictly (known members and types only, bounded
// sizes); a file that fails any layer is moved aside as NAME.bad and the list starts empty.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace OrvModule::Security {

class PlayerSecurePrefs {
  public:
    struct Preference {
        class PrefKeyValuePair {
          public:
            using ValueBase = std::variant<std::string, int32_t, float>;

            const std::string& Key() const { return key_; }
            // A pair's key is written once; a second write keeps the first with a warning.
            void Key(const std::string& key);
            const std::optional<ValueBase>& Val() const { return val_; }

            template <typename T>
            void SetValue(T savedValue) {
                val_ = ValueBase(std::move(savedValue));
            }
            // The value when it is a T; otherwise a warning and the default.
            template <typename T>
            T GetValue(const T& defaultValue) const;

          private:
            std::string key_;
            bool keySet_ = false;
            std::optional<ValueBase> val_;
        };
        std::vector<PrefKeyValuePair> prefList;
    };

    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxPairs = 10000;

    // Loads the file (run once at start-up). Takes the key from settings/PlayerSecurePrefs.json
    // ("keyIV"); without a valid key no file is read, moved or written.
    static void Initialize();
    // Registers Initialize to run before the first scene loads.
    static void RegisterStartupHooks();

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    // In memory only, until Save.
    static void SetString(const std::string& key, const std::string& saveValue);
    static void SetInt(const std::string& key, int32_t saveValue);
    static void SetFloat(const std::string& key, float saveValue);
    // Replaces the file atomically; false, with a log line, when it could not be written (the old
    // file then stays as it was).
    static bool Save();
    // Removes every pair with the key and saves when one went; false when that save failed.
    static bool DeleteKey(const std::string& key);
    // Deletes the file (none is fine) and empties the list; a failed delete is logged.
    static bool DeleteAll();

    // The file's name: 8 upper-case hex digits of the low 32 bits of the product name's hash + ".psp".
    static std::string FileName(std::string_view productName);
    static std::filesystem::path FilePath();
    static const Preference& Current();

  private:
    template <typename T>
    static T Get(const std::string& key, const T& defaultValue);
    template <typename T>
    static void Set(const std::string& key, T saveValue);
};

// The pairs as JSON text: [{"key":K,"type":"string"|"int"|"float","value":V}], floats exact, NaN
// and the infinities as "NaN", "Infinity", "-Infinity". Base64 of that text is the inner layer.
class Serializer {
  public:
    static std::string SerializeWithBinaryFormatter(const PlayerSecurePrefs::Preference& target);
    // None, with the reason, for anything but that shape (and at most kMaxPairs pairs, ints in 32 bits).
    static std::optional<PlayerSecurePrefs::Preference> DeserializeWithBinaryFormatter(
        std::string_view serializedText, std::string* reason = nullptr);
    // The JSON layer alone.
    static std::string ToJson(const PlayerSecurePrefs::Preference& target);
    static std::optional<PlayerSecurePrefs::Preference> FromJson(std::string_view json,
                                                                 std::string* reason = nullptr);
};

}  // namespace OrvModule::Security
