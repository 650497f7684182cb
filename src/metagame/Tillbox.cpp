#include "metagame/Tillbox.h"

#include "platform/StandIn.h"

namespace Larkspire::Store {

namespace {
bool rich = false;
}

bool Tillbox::IsRich() {
    StandIn::Call("Tillbox::IsRich", {}, rich);
    return rich;
}

void Tillbox::SetRich(bool value) {
    rich = value;
}

void Tillbox::OpenStore(const std::optional<std::string>& storeParam, bool reviewPage) {
    StandIn::Call("Tillbox::OpenStore",
                  {storeParam ? engine::Value(*storeParam) : engine::Value(), reviewPage});
}

}  // namespace Larkspire::Store
