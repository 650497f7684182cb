#pragma once
// Where a screen object stands in its parent, whether it is a UI object (its rect's anchored
// position, which the layout pass places it by) or a plain one (its local position).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace uikit {

inline engine::Vector3 LocalPosition(const engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, object.transform().localPosition().z};
    return object.transform().localPosition();
}

inline void SetLocalPosition(engine::GameObject& object, engine::Vector3 position) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->anchoredPosition = {position.x, position.y};
    engine::Vector3 local = object.transform().localPosition();
    if (!object.GetComponent<engine::RectTransform>()) local = position;
    local.z = position.z;
    object.transform().SetLocalPosition(local);
}

}  // namespace uikit
