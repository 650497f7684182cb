#pragma once
// The device facade, desktop first cut: what the game asks of the device that this machine can
// answer. Country, bundle identifier and version come from assets/settings/NativeInterface.json,
// defaulting to the values the device bridge answers off Android ("KR", "com.larkspire.unknown",
// "1.0"), the system language from "systemLanguage" or LANG; alerts and shares do nothing and never call
// back.
#include <functional>
#include <optional>
#include <string>

namespace Larkspire {

class NativeInterface {
  public:
    struct Settings {
        std::string countryCode = "KR";
        std::string bundleIdentifier = "com.larkspire.unknown";
        std::string bundleVersion = "1.0";
        // The device's language as the system names it ("Norwegian") or as a code ("nb"); empty:
        // taken from LANG.
        std::string systemLanguage;
    };

    static bool IsMusicPlaying() { return false; }
    // Cached once it is not empty.
    static std::string GetCurrentLocaleID();
    static std::string GetBundleVersion();
    static std::string GetBundleIdentifier();
    static bool IsTablet() { return false; }
    // The system language's English name ("English", "Swedish", "Norwegian"...): "systemLanguage"
    // of the settings, else the language part of LANG ("nb_NO.UTF-8" -> "Norwegian"), else
    // "English"; a language not in our table answers "Unknown".
    static std::string GetSystemLanguage();
    static void SystemAlert(const std::string& title, const std::string& message,
                            const std::string& positiveButton,
                            const std::optional<std::string>& negativeButton,
                            std::function<void(bool)> callback);

    // Replaces the settings (tests and the game's command line); none reads the asset again.
    static void Configure(std::optional<Settings> settings);
};

}  // namespace Larkspire
