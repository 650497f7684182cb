/*
 * Keeps the one process-wide Social behind a mutex and looks up method names and form fields.
 */
#include "sdk/social/Social.h"

#include <mutex>

#include "sdk/social/LocalSocial.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Social> social;
};

Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

const char* SocialMethodName(SocialMethod method) {
    switch (method) {
        case SocialMethod::GET:
            return "GET";
        case SocialMethod::POST:
            return "POST";
        case SocialMethod::DELETE:
            return "DELETE";
    }
    return "GET";
}

std::optional<std::string> SocialForm::Field(const std::string& name) const {
    // The first match wins, so a name added twice yields its earlier value.
    for (auto& [key, value] : fields)
        if (key == name) return value;
    return std::nullopt;
}

std::shared_ptr<Social> Social::Current() {
    std::lock_guard lock(State().mutex);
    // Install(nullptr) also leads here: the next call builds a new LocalSocial, so a caller gets a
    // usable object either way.
    if (!State().social) State().social = std::make_shared<LocalSocial>();
    return State().social;
}

void Social::Install(std::shared_ptr<Social> social) {
    std::lock_guard lock(State().mutex);
    State().social = std::move(social);
}

}  // namespace sdk
