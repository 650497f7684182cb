/*
 * Turns the consent templates into live components whose members and handlers are connected.
 * RegisterTypes gives UiTemplates one builder per component type; each builder adds its component
 * and then asks, key by key, for the objects the template names. Ensure runs that registration
 * before it loads a file, since the file refers to those types. The connecting lambdas hold
 * engine::Ref values and test them on each call instead of keeping raw pointers.
 */
#include "platform/consent/ConsentTemplates.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplates.h"
#include "platform/consent/ConsentEU.h"
#include "platform/consent/ConsentKR.h"
#include "platform/consent/ConsentTargetingAds.h"
#include "platform/consent/ConsentWorld.h"
#include "platform/consent/LSConsent.h"

using engine::GameObject;
using engine::UiTemplates;
using Members = engine::UiTemplates::Members;

namespace {

// Gives an empty Ref when there is no owner, and the helpers below then skip the work that needs
// the component.
template <typename T>
engine::Ref<T> Add(GameObject* owner) {
    return engine::Ref<T>(owner ? owner->AddComponent<T>() : nullptr);
}

// A component member: the component of that type on the object at the path.
template <typename T, typename C>
void ComponentAt(Members& m, const char* key, engine::Ref<T> self, engine::Ref<C> T::*member) {
    // The member is written inside the callback, once the path has been turned into an object. If
    // the object or its component is missing, the member becomes an empty Ref, which the panel
    // code checks for before use.
    m.Path(key, [self, member](GameObject* o) {
        if (T* s = self.get_if()) (s->*member) = engine::Ref<C>(o ? o->GetComponent<C>() : nullptr);
    });
}

// The button at the path runs the handler when clicked.
template <typename T>
void Click(Members& m, const char* key, engine::Ref<T> self, void (T::*handler)()) {
    m.Path(key, [self, handler](GameObject* o) {
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        // The panel keeps no reference to the button; the listener is the whole connection. A
        // missing button therefore leaves the handler unreached and nothing else changed.
        button->onClick.AddListener([self, handler] {
            if (T* s = self.get_if()) (s->*handler)();
        });
    });
}

// The toggle at the path fills the member and runs the handler on every change.
template <typename T>
void Switch(Members& m, const char* key, engine::Ref<T> self, engine::Ref<engine::Toggle> T::*member,
            void (T::*handler)()) {
    m.Path(key, [self, member, handler](GameObject* o) {
        T* s = self.get_if();
        auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
        // Without the toggle the member keeps its empty default, which IsOn reads as off.
        if (!s || !toggle) return;
        // Stored before the listener is added, because the handler reads the toggle back through
        // this member.
        s->*member = engine::Ref<engine::Toggle>(toggle);
        // The new value is dropped: these handlers work out the button's look from the current
        // state of the panel's toggles.
        toggle->onValueChanged.AddListener([self, handler](bool) {
            if (T* p = self.get_if()) (p->*handler)();
        });
    });
}

// The start button: its click runs the handler, its image takes the two looks.
template <typename T>
void StartButton(Members& m, engine::Ref<T> self, void (T::*handler)()) {
    // The click and the image have separate keys, so the clickable object and the one that changes
    // its sprite may differ.
    Click(m, "startButton", self, handler);
    m.Path("startButtonImage", [self](GameObject* o) {
        if (T* s = self.get_if())
            s->startButtonImage = engine::Ref<engine::Image>(o ? o->GetComponent<engine::Image>() : nullptr);
    });
    const auto* sprites = m.Raw("buttonSprites");
    if (!sprites) {
        m.Problem("\"buttonSprites\" is missing (want [inactive, active])");
        return;
    }
    // Two entries are needed because ShowButtonLook uses index 0 for inactive and 1 for active.
    // Further entries are accepted but not shown.
    bool ok = sprites->is_array() && sprites->size() >= 2;
    // The whole list is checked before a sprite is added, so one entry that is not a string leaves
    // buttonSprites untouched.
    if (ok)
        for (const auto& name : *sprites) ok = ok && name.is_string();
    if (!ok) {
        m.Problem("\"buttonSprites\" is not a list of at least two sprite names");
        return;
    }
    // Each name adds exactly one entry, keeping the sprites at the positions the two looks expect.
    if (T* s = self.get_if())
        for (const auto& name : *sprites)
            s->buttonSprites.push_back(engine::Sprites::FindOrPlaceholder(name.get<std::string>()));
}

// The portrait-like orientations have no layout of their own.
constexpr std::array<const char*, 3> kPortraitLike = {"PortraitUpsideDown", "Unknown", "AutoRotation"};
constexpr std::array<const char*, 2> kPanelPrefixes = {ConsentKR::kResourcePrefix,
                                                       ConsentEU::kResourcePrefix};

}  // namespace

void ConsentTemplates::RegisterTypes() {
    // Ensure calls this for each template it doesn't know yet; the flag makes every call after the
    // first return without registering the types again.
    static bool registered = false;
    if (registered) return;
    registered = true;

    UiTemplates::RegisterComponentType("LSConsent",
                                       [](GameObject* owner, Members&) { Add<LSConsent>(owner); });
    UiTemplates::RegisterComponentType("EventSystem",
                                       [](GameObject* owner, Members&) { Add<engine::EventSystem>(owner); });
    UiTemplates::RegisterComponentType("ConsentKR", [](GameObject* owner, Members& m) {
        auto self = Add<ConsentKR>(owner);
        using P = ConsentKR;
        Switch<P>(m, "termsOfServiceToggle", self, &P::termsOfServiceToggle, &P::OnClickTermsOfServiceToggle);
        Switch<P>(m, "protectionPolicyToggle", self, &P::protectionPolicyToggle,
                  &P::OnClickProtectionPolicyToggle);
        ComponentAt<P>(m, "termsOfServicesLabel", self, &P::termsOfServicesLabel);
        StartButton<P>(m, self, &P::OnClickStartPlayingButton);
    });
    UiTemplates::RegisterComponentType("ConsentEU", [](GameObject* owner, Members& m) {
        auto self = Add<ConsentEU>(owner);
        using P = ConsentEU;
        Switch<P>(m, "termsOfServiceToggle", self, &P::termsOfServiceToggle,
                  &P::OnValueChangeTermsOfServiceToggle);
        Switch<P>(m, "targetingAdsToggle", self, &P::targetingAdsToggle, &P::OnValueChangeTargetingAdsToggle);
        ComponentAt<P>(m, "termsOfServiceCompanyLabel", self, &P::termsOfServiceCompanyLabel);
        ComponentAt<P>(m, "personalCompanyLabel", self, &P::personalCompanyLabel);
        StartButton<P>(m, self, &P::OnClickStartPlayingButton);
        Click<P>(m, "termsOfServiceLink", self, &P::OnClickTermsOfSercvicesLink);
        Click<P>(m, "privacyPolicyLink", self, &P::OnClickPrivacyPolicyLink);
        Click<P>(m, "advertisingPartnersLink", self, &P::OnClickAdvertisingNetworksAndTheirPartnersLink);
    });
    UiTemplates::RegisterComponentType("ConsentWorld", [](GameObject* owner, Members& m) {
        auto self = Add<ConsentWorld>(owner);
        using P = ConsentWorld;
        Switch<P>(m, "termsOfServiceToggle", self, &P::termsOfServiceToggle,
                  &P::OnValueChangeTermsOfServiceToggle);
        ComponentAt<P>(m, "termsOfServiceLabel", self, &P::termsOfServiceLabel);
        StartButton<P>(m, self, &P::OnClickStartPlayingButton);
        Click<P>(m, "termsOfServiceLink", self, &P::OnClickTermsOfSercvicesLink);
        Click<P>(m, "privacyPolicyLink", self, &P::OnClickPrivacyPolicyLink);
        Click<P>(m, "advertisingPartnersLink", self, &P::OnClickAdvertisingNetworksAndTheirPartnersLink);
    });
    UiTemplates::RegisterComponentType("ConsentTargetingAds", [](GameObject* owner, Members& m) {
        auto self = Add<ConsentTargetingAds>(owner);
        using P = ConsentTargetingAds;
        // Connected by hand because Switch takes handlers without a parameter, while this one
        // needs the new value in order to store it.
        m.Path("targetingAdsToggle", [self](GameObject* o) {
            P* s = self.get_if();
            auto* toggle = o ? o->GetComponent<engine::Toggle>() : nullptr;
            if (!s || !toggle) return;
            s->targetingAdsToggle = engine::Ref<engine::Toggle>(toggle);
            toggle->onValueChanged.AddListener([self](bool isOn) {
                if (P* p = self.get_if()) p->OnClickTargetingAdsToggle(isOn);
            });
        });
        ComponentAt<P>(m, "termsOfServiceLabel", self, &P::termsOfServiceLabel);
        Click<P>(m, "saveButton", self, &P::OnClickSaveButton);
        Click<P>(m, "advertisingPartnersLink", self, &P::OnClickAdvertisingNetworksAndTheirPartnersLink);
        Click<P>(m, "hereLink", self, &P::OnClickHereLink);
    });
}

bool ConsentTemplates::Ensure(std::string_view name) {
    if (engine::Templates::Has(name)) return true;
    RegisterTypes();
    const std::string file = "ui/" + std::string(name) + ".json";
    if (!engine::Resources::Exists(file)) {
        for (const char* prefix : kPanelPrefixes)
            for (const char* orientation : kPortraitLike)
                if (name == std::string(prefix) + orientation) {
                    // For example, "ConsentEU_Unknown" without a file leads to
                    // "ConsentEU_Portrait".
                    const std::string portrait = std::string(prefix) + "Portrait";
                    // The recursion goes one level deep, since "Portrait" is not among the
                    // portrait-like names. If the portrait panel can't be had, the requested name
                    // stays unregistered.
                    if (!Ensure(portrait)) return false;
                    // The portrait name is captured by value because the lambda outlives this
                    // call. Each use of the requested name then makes a new portrait panel.
                    engine::Templates::Register(name, [portrait](engine::Transform* parent) {
                        return engine::Templates::Instantiate(portrait, parent);
                    });
                    return true;
                }
    }
    return UiTemplates::Load(name);
}

void ConsentTemplates::EnsureEventSystem() {
    // An existing dispatcher is kept, so calling this before every panel adds no second one.
    if (engine::EventSystem::current()) return;
    if (Ensure(LSConsent::kEventSystemResource))
        engine::Templates::Instantiate(LSConsent::kEventSystemResource);
}
