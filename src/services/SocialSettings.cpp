/*
 * Reads the social limits once into a process-wide optional that Get fills when empty and Set
 * replaces or clears.
 */
#include "services/SocialSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

std::optional<SocialSettings>& Loaded() {
    static std::optional<SocialSettings> settings;
    return settings;
}

SocialSettings Read() {
    SocialSettings s;
    const auto json = engine::Resources::LoadSettings("Social");
    // A missing key keeps the default silently; a value that is no number or not above zero keeps
    // it with a warning. A waitLimitSeconds of 0 or "45" therefore leaves 30.
    auto positive = [&](const char* key, auto& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (it->is_number() && it->template get<double>() > 0)
            field = it->template get<std::remove_reference_t<decltype(field)>>();
        else
            engine::Log::Warning(std::string("Social settings: \"") + key +
                                 "\" should be a positive number; default kept");
    };
    positive("waitLimitSeconds", s.waitLimitSeconds);
    positive("pictureTimeoutSeconds", s.pictureTimeoutSeconds);
    return s;
}

}  // namespace

const SocialSettings& SocialSettings::Get() {
    if (!Loaded()) Loaded() = Read();
    return *Loaded();
}

// Changes the object that Get() returned by reference, so don't hold that reference across this
// call.
void SocialSettings::Set(std::optional<SocialSettings> settings) {
    Loaded() = std::move(settings);
}
