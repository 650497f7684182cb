/*
 * Tracks how many groups are enabled, counting each once even if enabled repeatedly.
 */
#include "engine/render/SortingGroup.h"

namespace engine {

void SortingGroup::OnEnable() {
    if (!counted_) ++enabledCount_;
    counted_ = true;
}

void SortingGroup::OnDisable() {
    if (counted_) --enabledCount_;
    counted_ = false;
}

}  // namespace engine
