/*
 * Hands the sprite names of a crack stage to the particle effect as its frames.
 */
#include "specials/ShadeEffect.h"

#include <string>

#include "platform/Debugger.h"

void ShadeEffect::SetImage(int index) {
    bool known = index >= 0 && index < static_cast<int>(datas.size());
    Larkspire::Diagnostics::Debugger::Assert(
        known, "ShadeEffect.SetImage : no crack stage " + std::to_string(index));
    // Tested again after the Assert, so an index outside datas does not reach the lookup.
    if (!known || !effect) return;
    effect->SetFrames(datas[static_cast<size_t>(index)].sprites);
}
