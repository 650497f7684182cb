#pragma once
// The snapping scroll view's change event: the new item's index and its rectangle.
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace OrvModule {

class ChangeItemEvent : public engine::UiEvent<int, engine::RectTransform*> {};

}  // namespace OrvModule
