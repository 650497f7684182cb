#include "platform/NativeInterface.h"

#include <cstdlib>

#include "engine/core/Resources.h"

namespace Larkspire {
namespace {

struct State {
    std::optional<NativeInterface::Settings> settings;
    std::string currentLocaleID;
};

State& Current() {
    static State state;
    return state;
}

const NativeInterface::Settings& Loaded() {
    auto& state = Current();
    if (!state.settings) {
        NativeInterface::Settings s;
        // The defaults are the desktop's answers: a missing file is not worth a warning.
        auto json = engine::Resources::Exists("settings/NativeInterface.json")
                        ? engine::Resources::LoadSettings("NativeInterface")
                        : nlohmann::ordered_json::object();
        auto text = [&](const char* key, std::string& field) {
            if (auto it = json.find(key); it != json.end() && it->is_string()) field = it->get<std::string>();
        };
        text("countryCode", s.countryCode);
        text("bundleIdentifier", s.bundleIdentifier);
        text("bundleVersion", s.bundleVersion);
        text("systemLanguage", s.systemLanguage);
        state.settings = s;
    }
    return *state.settings;
}

// ISO 639-1 codes of the languages the game tells apart, and a few common neighbours.
std::string LanguageName(std::string code) {
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Entry {
        const char* code;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {"en", "English"},   {"sv", "Swedish"},   {"da", "Danish"},  {"nb", "Norwegian"},
        {"nn", "Norwegian"}, {"no", "Norwegian"}, {"de", "German"},  {"fr", "French"},
        {"es", "Spanish"},   {"it", "Italian"},   {"nl", "Dutch"},   {"fi", "Finnish"},
        {"ko", "Korean"},    {"ja", "Japanese"},  {"zh", "Chinese"}, {"pt", "Portuguese"}};
    for (const auto& e : kNames)
        if (code == e.code) return e.name;
    return "";
}

}  // namespace

std::string NativeInterface::GetSystemLanguage() {
    const std::string& configured = Loaded().systemLanguage;
    if (!configured.empty()) {
        std::string name = LanguageName(configured);
        return name.empty() ? configured : name;
    }
    const char* lang = std::getenv("LANG");
    std::string code = lang ? lang : "";
    code = code.substr(0, code.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    std::string name = LanguageName(code);
    return name.empty() ? "Unknown" : name;
}

std::string NativeInterface::GetCurrentLocaleID() {
    auto& state = Current();
    if (state.currentLocaleID.empty()) state.currentLocaleID = Loaded().countryCode;
    return state.currentLocaleID;
}

std::string NativeInterface::GetBundleVersion() {
    return Loaded().bundleVersion;
}

std::string NativeInterface::GetBundleIdentifier() {
    return Loaded().bundleIdentifier;
}

void NativeInterface::SystemAlert(const std::string&, const std::string&, const std::string&,
                                  const std::optional<std::string>&, std::function<void(bool)>) {}

void NativeInterface::Configure(std::optional<Settings> settings) {
    Current().settings = std::move(settings);
    Current().currentLocaleID.clear();
}

}  // namespace Larkspire
