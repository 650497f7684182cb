#include "platform/NativeInterface.h"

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
        state.settings = s;
    }
    return *state.settings;
}

}  // namespace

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
