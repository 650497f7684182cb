/*
 * Registers one hook for the time before the first scene loads, which in turn registers the log
 * factories, the holder template and the Firebase listeners. The holder itself is not made by the
 * hook; it is built from the template later, when Platform's start-up asks for it.
 */
#include "platform/PlatformStartup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Templates.h"
#include "metagame/TillboxContext.h"
#include "platform/Module.h"
#include "platform/PlatformContext.h"
#include "platform/ZeltHelper.h"
#include "platform/ZeltHelperInstance.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "services/FirebaseInitializer.h"

namespace Larkspire {

void PlatformStartup::RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "PlatformStartup", BeforeSceneLoad);
}

void PlatformStartup::BeforeSceneLoad() {
    ZeltHelperInstance::RegisterFactory();
    ZeltLightInstance::RegisterFactory();
    RegisterModuleContextTemplate();
    FirebaseInitializer::Subscribe();
    FirebaseAnalyticsHelper::Subscribe();
}

void PlatformStartup::RegisterModuleContextTemplate() {
    // The settings files are read when this function runs to build a holder, so PlatformContext
    // and TillboxContext get their fields at construction, before they are attached.
    engine::Templates::Register(Module::ModuleCntx, [](engine::Transform* parent) {
        auto holder = engine::GameObject::Create(Module::ModuleCntx, parent);
        holder->AddComponent<PlatformContext>(engine::Resources::LoadSettings("PlatformContext"));
        holder->AddComponent<ZeltHelper>();
        holder->AddComponent<FirebaseAnalyticsHelper>();
        holder->AddComponent<TillboxContext>(engine::Resources::LoadSettings(TillboxContext::kSettingsName));
        return holder;
    });
}

}  // namespace Larkspire
