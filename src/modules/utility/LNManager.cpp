/*
 * Loads the message plan from the settings asset and turns it into cancel and schedule events.
 * Instance loads on first use; Register and RegisterInOrder both go through Plan, which raises
 * OnUnregister first and then OnRegister once per message and day, so listeners have to be
 * attached before the call. The enabled flag and the position in the text rotation live in the
 * preferences. Planning does not consult the enabled flag but sets it afterwards.
 */
#include "modules/utility/LNManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/UniformRandom.h"
#include "engine/core/Utf.h"
#include "engine/storage/Preferences.h"

namespace OrvModule::Utility {
namespace {

std::unique_ptr<LNManager>& Loaded() {
    static std::unique_ptr<LNManager> instance;
    return instance;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void StoreEnabled() {
    engine::Preferences::SetInt(LNManager::kEnabledKey, 1);
    engine::Preferences::Save();
}

}  // namespace

bool LNManager::IsEnabled() {
    if (!engine::Preferences::HasKey(kEnabledKey)) {
        StoreEnabled();
        return true;
    }
    return engine::Preferences::GetInt(kEnabledKey) == 1;
}

void LNManager::IsEnabled(bool value) {
    engine::Preferences::SetInt(kEnabledKey, value ? 1 : 0);
    engine::Preferences::Save();
}

LNManager::RegisterEvent& LNManager::OnRegister() {
    static RegisterEvent event;
    return event;
}

LNManager::UnregisterEvent& LNManager::OnUnregister() {
    static UnregisterEvent event;
    return event;
}

// Reload destroys the previous manager, so a reference taken here must not be kept across it.
LNManager& LNManager::Instance() {
    if (!Loaded()) Reload();
    return *Loaded();
}

void LNManager::Reload() {
    // Filled aside and published only at the end, so Loaded never holds a half-read manager.
    auto manager = std::make_unique<LNManager>();
    auto json = engine::Resources::LoadSettings(settingsAssetName);
    try {
        if (auto it = json.find("registerDays"); it != json.end())
            manager->_registerDays = it->get<int32_t>();
        if (auto it = json.find("messages"); it != json.end())
            for (const auto& m : *it)
                manager->_messages.emplace_back(m.value("key", ""), m.value("hour", 0), m.value("minute", 0),
                                                m.value("title", ""),
                                                m.value("descriptions", std::vector<std::string>{}));
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error(std::string("LNManager: settings/") + settingsAssetName + ".json is malformed (" +
                           e.what() + "); no notifications");
        // Messages read before the error are dropped too: the fresh manager has no messages and
        // the default 30 days.
        manager = std::make_unique<LNManager>();
    }
    Loaded() = std::move(manager);
}

void LNManager::Register() {
    Plan(false);
    StoreEnabled();
}

void LNManager::RegisterInOrder() {
    Plan(true);
    StoreEnabled();
}

void LNManager::Unregister() {
    OnUnregister().Raise();
}

void LNManager::Plan(bool inOrder) {
    using namespace std::chrono;
    // Cancelling comes first; raised after the loop, it would cancel the notifications just
    // planned.
    OnUnregister().Raise();
    engine::SystemTime now = engine::Time::LocalNow();
    // now is already local time, so flooring to days gives local midnight, to which the message's
    // hour and minute are added.
    engine::SystemTime today = floor<days>(now);
    // The in-order start is this value wrapped into the text count: 5 with three texts starts at
    // index 2. Adding count before the second remainder keeps a negative stored value in range.
    int32_t last = engine::Preferences::GetInt(kLastPushMessageKey);
    for (const auto& message : _messages) {
        const auto& texts = message.Descriptions();
        // Besides having nothing to show, an empty list would make the remainders by count below
        // divide by zero.
        if (texts.empty()) continue;
        auto count = static_cast<int32_t>(texts.size());
        engine::SystemTime date = today + hours(message.Hour()) + minutes(message.Minute());
        // At 19:00 a message for 18:40 moves to tomorrow in both modes; at 17:00 it stays today
        // unless planned in order.
        if (inOrder || date < now) date += days(1);
        // Kept as it always was: the random start never picks the last text.
        int32_t index = inOrder ? (last % count + count) % count : engine::UniformRandom::Range(0, count - 1);
        // The id suffix counts down while the date goes up: with 30 days, "Daily30" is the
        // earliest notification and "Daily1" the last. Zero or fewer days raise nothing.
        for (int32_t n = _registerDays; n >= 1; --n) {
            std::string text =
                inOrder ? Unescape(texts[static_cast<size_t>(index)]) : texts[static_cast<size_t>(index)];
            OnRegister().Raise(message.Key() + std::to_string(n), message.Title(), text, date);
            index = (index + 1) % count;
            date += days(1);
        }
    }
    // The stored start moves by one per call, not per day planned, and runs 0 to 6 before
    // returning to 0. All messages share it.
    if (inOrder) {
        engine::Preferences::SetInt(kLastPushMessageKey,
                                    last >= 6 ? 0 : last + 1);  // last + 1 > 6, without overflow
        engine::Preferences::Save();
    }
}

std::string LNManager::Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case 'e':
                out += '\x1B';
                break;
            case '0':
                out += '\0';
                break;
            case 'u': {
                char16_t unit = 0;
                // i stands on the 'u' here, so all four digits must lie within the text.
                bool ok = i + 4 < text.size();
                for (size_t k = 1; ok && k <= 4; ++k) {
                    int d = HexDigit(text[i + k]);
                    ok = d >= 0;
                    // Each digit shifts the earlier ones up four bits: "00e9" builds 0xE9.
                    unit = static_cast<char16_t>(unit << 4 | d);
                }
                auto utf8 = ok ? engine::Utf::ToUtf8(std::u16string(1, unit)) : std::nullopt;
                if (utf8) {
                    out += *utf8;
                    // Leaves i on the last digit; the loop's own increment steps past it.
                    i += 4;
                } else {
                    out += c;
                }
                break;
            }
            default:
                out += c;
                break;  // \\ \" \' and any other character stand for themselves
        }
    }
    return out;
}

}  // namespace OrvModule::Utility
