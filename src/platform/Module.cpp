/*
 * Creates one object from a template, marks it to survive scene loads and keeps a reference to it
 * in a static. Init has to succeed before Holder gives anything but an empty reference.
 */
#include "platform/Module.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "platform/Debugger.h"

namespace Larkspire {
namespace {

engine::Ref<engine::GameObject>& HolderRef() {
    static engine::Ref<engine::GameObject> holder;
    return holder;
}

}  // namespace

void Module::Init() {
    if (HolderRef()) {
        engine::Log::Warning("Multiple Module cctor() called");
        return;
    }
    if (!engine::Templates::Has(ModuleCntx)) {
        engine::Log::Error(std::string("Module.Init : no object template named ") + ModuleCntx +
                           " among the resources");
        return;
    }
    engine::Ref<engine::GameObject> holder = engine::Templates::Instantiate(ModuleCntx);
    if (!holder) return;  // the template's factory failed; Instantiate logged it
    holder->SetName(kHolderName);
    holder->transform().SetPosition({0, 0, 0});
    engine::Engine::Get().DontDestroyOnLoad(holder.get_if());
    // Stored last, so a failed attempt leaves the slot empty and a later Init can try again. It
    // also means that creation hooks run by Instantiate still find Holder() empty.
    HolderRef() = holder;
}

engine::Ref<engine::GameObject> Module::Holder() {
    Diagnostics::Debugger::Assert(static_cast<bool>(HolderRef()),
                                  "Module.Holder : the holder does not exist");
    return HolderRef();
}

void Module::Reset() {
    // get_if gives null when nothing was made or the object is already gone, so Reset can be
    // repeated.
    if (engine::GameObject* holder = HolderRef().get_if()) engine::GameObject::DestroyImmediate(holder);
    HolderRef() = {};
}

}  // namespace Larkspire
