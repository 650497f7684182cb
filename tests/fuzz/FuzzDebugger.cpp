// The fuzz build links the reader's closure only; assertions go straight to the engine log here.
#include <string>

#include "engine/core/Log.h"
#include "platform/Debugger.h"

namespace Larkspire::Diagnostics {

void Debugger::Assert(bool condition, std::string_view message) {
    if (!condition) engine::Log::Exception("[ASSERT]_" + std::string(message));
}

}  // namespace Larkspire::Diagnostics
