/*
 * Runs the consent flow around one component and a set of static values. Begin and
 * ShowOptOutAdsSetting lock the screen, store the callback and obtain the component through
 * Instance. ShowPanel then makes or reuses a panel and subscribes to its event. When that event
 * comes, PanelDone hides the panel and FinishConsent unlocks the screen and calls back. There is
 * one stored callback and one subscription, so a new request replaces the callback of the one
 * before.
 */
#include "platform/consent/LSConsent.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/CanvasScaler.h"
#include "modules/core/ScreenLock.h"
#include "modules/locator/Facades.h"
#include "platform/consent/ConsentEU.h"
#include "platform/consent/ConsentKR.h"
#include "platform/consent/ConsentTargetingAds.h"
#include "platform/consent/ConsentTemplates.h"
#include "platform/consent/ConsentWorld.h"

namespace Locator = OrvModule::DependencyResolver;
using OrvModule::Core::ScreenLock;

namespace {

const char* OrientationName(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait:
            return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case engine::ScreenOrientation::AutoRotation:
            return "AutoRotation";
        case engine::ScreenOrientation::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace

std::string LSConsent::PanelResource(const std::string& prefix, engine::ScreenOrientation orientation) {
    const std::string name = OrientationName(orientation);
    // Both landscape names contain "Land" and share one panel: LandscapeLeft with "ConsentKR_"
    // gives "ConsentKR_Landscape". PortraitUpsideDown keeps its full name, and
    // ConsentTemplates::Ensure finds the portrait panel for it when it has no file.
    return prefix + (name.find("Land") != std::string::npos ? std::string("Landscape") : name);
}

bool LSConsent::IsTOSAgreed() {
    return Locator::Platform::IsTOSAgreed();
}

bool LSConsent::IsTargetingAdsAgreed() {
    return Locator::Platform::IsTargetingAdsAgreed();
}

bool LSConsent::IsEU() {
    return Locator::Platform::IsEU();
}

void LSConsent::SetAsking(bool ask) {
    asking_ = ask;
}

bool LSConsent::Asking() {
    return asking_;
}

// Clears the static values but destroys no object, so a component still in the scene is found
// again by the next Instance call.
void LSConsent::Reset() {
    _instance = nullptr;
    settingLoaded_ = false;
    _settingInstance = LSConsentSetting{};
    _callback = nullptr;
    asking_ = true;
    orientation_ = engine::ScreenOrientation::Portrait;
}

const LSConsentSetting& LSConsent::Setting() {
    return _settingInstance;
}

LSConsent* LSConsent::Instance() {
    if (LSConsent* known = _instance.get_if()) return known;
    LSConsent* found = engine::Engine::Get().FindObjectOfType<LSConsent>();
    // The template is used only when the scene holds no component, which avoids a second canvas.
    if (!found && ConsentTemplates::Ensure(kResourceName)) {
        engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(kResourceName);
        found = made ? made->GetComponent<LSConsent>() : nullptr;
        if (made && !found) {
            engine::Log::Error("LSConsent : the \"LSConsent\" template has no LSConsent");
            // An object without the component is useless to the flow, so it is removed rather than
            // left in the scene.
            engine::GameObject::Destroy(made.get());
        }
    }
    // Stored even when null; the next call then searches and tries the template again.
    _instance = found;
    if (!settingLoaded_) {
        // Settings are loaded once, whether or not a component was found, and before Instance
        // returns, so they are in place when MakePanel passes them to a panel.
        settingLoaded_ = true;
        _settingInstance = LSConsentSetting::Load();
        Locator::Debugger::Assert(_settingInstance.DidFillEverything(), "LSConsent : Fill everything!");
    }
    return found;
}

void LSConsent::Begin(std::function<void()> callback) {
    // Returns before the lock, so this path has nothing to unlock and leaves the stored callback
    // alone.
    if (!asking_) {
        if (callback) callback();
        return;
    }
    ScreenLock::Lock();
    _callback = std::move(callback);
    ConsentTemplates::EnsureEventSystem();
    // Read once per Begin and used to choose the resource name of the Korean or consent-country
    // panel.
    orientation_ = engine::Screen::orientation();

    LSConsent* self = Instance();
    if (IsTOSAgreed()) {
        if (self) {
            self->FinishConsent();
        } else {
            // Agreed already: a missing canvas is no reason to hold the game.
            ScreenLock::Unlock();
            if (auto cb = _callback) cb();
        }
        return;
    }
    // Without its canvas there is no way to agree, and no way past without agreeing: the screen
    // stays locked (the template's error is in the log).
    if (!self) return;
    // Matches "KR" anywhere in the locale, as in "ko_KR". It is tested before IsEU, so a Korean
    // locale gets the Korean panel whatever the country test says.
    if (Locator::NativeInterface::GetCurrentLocaleID().find("KR") != std::string::npos)
        self->ShowPanel(self->consentKR, PanelResource(ConsentKR::kResourcePrefix, orientation_),
                        &ConsentKR::OnDidClickStartPlaying);
    else if (IsEU())
        self->ShowPanel(self->consentEU, PanelResource(ConsentEU::kResourcePrefix, orientation_),
                        &ConsentEU::OnDidClickStartPlaying);
    else
        self->ShowPanel(self->consentWorld, kWorldResource, &ConsentWorld::OnDidClickStartPlaying);
}

void LSConsent::ShowOptOutAdsSetting(std::function<void()> callback) {
    ScreenLock::Lock();
    _callback = std::move(callback);
    LSConsent* self = Instance();
    if (!self) {
        // Nothing to show: the choice stays as stored and the screen must not stay locked.
        ScreenLock::Unlock();
        if (auto cb = _callback) cb();
        return;
    }
    // Nothing to show: the screen must not stay locked.
    if (!self->ShowPanel(self->consentTargetingAds, kTargetingAdsResource,
                         &ConsentTargetingAds::OnDidClickSave))
        self->FinishConsent();
}

void LSConsent::FinishConsent() {
    // Unlocked before the callback runs, so a lock taken by the callback is not released by this
    // call.
    ScreenLock::Unlock();
    // Kept, as the flow keeps it; called through a copy, since the callback may begin anew.
    if (auto cb = _callback) cb();
}

void LSConsent::OnEnable() {
    if (auto* scaler = gameObject().GetComponent<engine::CanvasScaler>())
        scaler->referenceResolution =
            engine::Screen::orientation() == engine::ScreenOrientation::LandscapeLeft
                ? engine::Vector2{1136, 640}
                : engine::Vector2{640, 1136};
}

template <typename Panel>
Panel* LSConsent::MakePanel(const std::string& resource) {
    if (!ConsentTemplates::Ensure(resource)) return nullptr;
    // Made under this object's transform, which places the panel on the consent canvas.
    engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(resource, &transform());
    Panel* panel = made ? made->GetComponent<Panel>() : nullptr;
    if (!panel) {
        engine::Log::Error("LSConsent : the \"" + resource + "\" template has no panel of its kind");
        if (made) engine::GameObject::Destroy(made.get());
        return nullptr;
    }
    // Runs when the panel is made, not each time it is shown; a reused panel keeps its labels and
    // links.
    panel->Initialize(_settingInstance);
    return panel;
}

template <typename Panel>
bool LSConsent::ShowPanel(engine::Ref<Panel>& slot, const std::string& resource,
                          engine::Event<> Panel::*done) {
    // The resource name matters only while the slot is empty. A panel made earlier is shown again
    // with the layout it already has.
    if (!slot) slot = MakePanel<Panel>(resource);
    Panel* panel = slot.get_if();
    if (!panel) return false;
    // Subscribed before Show, so the event is already handled when the player can first click. The
    // panel is held as a ConsentPanel, which lets one PanelDone serve every panel type.
    panelDone_ =
        (panel->*done).Subscribe([self = engine::Ref<LSConsent>(this), p = engine::Ref<ConsentPanel>(panel)] {
            if (LSConsent* s = self.get_if()) s->PanelDone(p);
        });
    panel->Show();
    return true;
}

void LSConsent::PanelDone(const engine::Ref<ConsentPanel>& panel) {
    // Reset before FinishConsent, because the callback may show another panel and store its
    // subscription in this same member; resetting afterwards would drop the new one.
    panelDone_.Reset();
    if (ConsentPanel* p = panel.get_if()) p->Hide();
    FinishConsent();
}
