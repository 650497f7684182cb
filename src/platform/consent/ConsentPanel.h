#pragma once
// What the four consent panels share: showing and hiding the panel's object, the start button's
// two looks, the links (the device facade opens them) and the label formats. A shown panel holds
// a modal input blocker above the screen lock's, so its own controls take the pointer while
// everything else stays locked.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

struct LSConsentSetting;

class ConsentPanel : public engine::Component {
  public:
    // Above the screen lock's blocker (0), below the system alert's (100).
    static constexpr int kBlockerPriority = 50;

    // Resets the toggles and fills the labels and links.
    virtual void Initialize(const LSConsentSetting& setting) = 0;
    virtual void Show();
    void Hide();

    void Awake() override;

    // "{0}", "{1}"... replaced by the arguments in turn; "{{" and "}}" stand for braces; a
    // placeholder past the arguments stays as written.
    static std::string FormatLabel(const std::string& format, const std::vector<std::string>& args);

    // The start button's image and its looks: 0 inactive, 1 active.
    engine::Ref<engine::Image> startButtonImage;
    std::vector<engine::SpritePtr> buttonSprites;

  protected:
    void ShowButtonLook(bool active);
    // The label's text as the template wrote it, formatted with the arguments (again from the
    // template's text on every Initialize).
    void FillLabel(const engine::Ref<engine::Text>& label, std::string& format,
                   const std::vector<std::string>& args);
    static void OpenLink(const std::string& url);
    static bool IsOn(const engine::Ref<engine::Toggle>& toggle);
    // Off without telling the toggle's listeners.
    static void SwitchOff(const engine::Ref<engine::Toggle>& toggle);
};
