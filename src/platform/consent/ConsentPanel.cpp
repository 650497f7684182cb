/*
 * Gives the consent panels their common behaviour, with missing controls tolerated throughout.
 * Derived panels call the protected helpers from Initialize and from their handlers. Labels pass
 * through FillLabel, which keeps the unformatted text in a string owned by the derived panel and
 * lets FormatLabel build the visible one.
 */
#include "platform/consent/ConsentPanel.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/input/InputBlocker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modules/locator/Facades.h"
#include "platform/NativeInterface.h"

void ConsentPanel::Awake() {
    // Added after the template's own components, so the panel's controls exist when the blocker
    // starts to let the pointer through to them.
    auto* blocker = gameObject().AddComponent<engine::InputBlocker>();
    blocker->modal = true;
    blocker->priority = kBlockerPriority;
}

void ConsentPanel::Show() {
    gameObject().SetActive(true);
}

void ConsentPanel::Hide() {
    gameObject().SetActive(false);
}

void ConsentPanel::ShowButtonLook(bool active) {
    const size_t index = active ? 1 : 0;
    engine::Image* image = startButtonImage.get_if();
    if (!image) return;
    // With fewer than two sprites the missing look is skipped and the image stays as it was.
    if (index < buttonSprites.size()) image->SetSprite(buttonSprites[index]);
}

void ConsentPanel::FillLabel(const engine::Ref<engine::Text>& label, std::string& format,
                             const std::vector<std::string>& args) {
    engine::Text* text = label.get_if();
    if (!text) return;
    // Taken from the label the first time only: after formatting, the label no longer holds its
    // placeholders, so a second Initialize could not fill them.
    if (format.empty()) format = text->text;
    text->text = FormatLabel(format, args);
}

void ConsentPanel::OpenLink(const std::string& url) {
    Larkspire::NativeInterface::OpenURL(url);
}

bool ConsentPanel::IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* t = toggle.get_if();
    // A missing toggle counts as off, so an agreement that depends on it can't be given.
    return t && t->isOn();
}

void ConsentPanel::SwitchOff(const engine::Ref<engine::Toggle>& toggle) {
    if (engine::Toggle* t = toggle.get_if()) t->SetIsOnWithoutNotify(false);
}

std::string ConsentPanel::FormatLabel(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // At most three digits are read, which keeps the index at 999 or below. In "{1000}"
            // the fourth digit stands where the closing brace is wanted, so the text is copied as
            // written.
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && j - i <= 3)
                index = index * 10 + static_cast<size_t>(format[j++] - '0');
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                // Moves to the closing brace, and the loop's own step passes it. The inserted
                // argument is not scanned, so braces inside it stay.
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}
