#pragma once
// The one persistent holder object of the platform: a copy of the template "ModuleContext" named
// "__LarkspirePlatform__", kept across scene loads. Its components (the app context, the event
// log) are created with it, so their creation hooks run inside Module::Init.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Larkspire {

class Module {
  public:
    static constexpr const char* ModuleCntx = "ModuleContext";
    static constexpr const char* kHolderName = "__LarkspirePlatform__";

    // Makes the holder once; a second call only warns. Without the template the holder stays
    // empty with an error line and start-up goes on.
    static void Init();
    // The holder, asserted to exist (reported, not thrown); none when it was never made.
    static engine::Ref<engine::GameObject> Holder();

    // Destroys and forgets the holder (tests).
    static void Reset();
};

}  // namespace Larkspire
